/*
 * Lays out the system settings from a static table of rows, plus the two transfer functions, which
 * are built and shown by hand. The table drives building, showing and what is refreshed after a
 * write; Rules gives the enabling of the controls that have no row. The four step limits form two
 * pairs whose spin buttons bound each other, so Show widens the ranges, fills in the values and
 * narrows the ranges again, in that order. Build must run before Show and ApplyStepLimits, which
 * work on the spin buttons it made.
 */
#include "gui/main_window/main_window_system_page.h"

#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/main_window/fraction_labels.h"
#include "gui/main_window/setting_rows.h"
#include "gui/main_window/shared_settings.h"

namespace {

using namespace trv_rows;

const TrvSystemSettings& System(const E& e) {
  return *e.GetSystemSettings();
}

// The trailing space of "Vertical " is this list's own spelling.
std::vector<const char*> DimensionEntries() {
  return {_("Horizontal"), _("Vertical "), _("Horizontal & Vertical")};
}

// The position in this list is the stored order: the row writes the chosen index as it is, so the
// entries must stay in the sequence 0, 1, 2.
std::vector<const char*> OrderEntries() {
  return {_("Zeroth Order"), _("First Order"), _("Second Order")};
}

// Makes the row of one predictor gain. The gains share column, size and look, so y alone places
// both the entry and its caption, and writing one asks for no further refresh.
TrvSettingBinding Gain(const char* widget, int y, const char* caption,
                       TrvShownValue (*read)(const E&), void (*write)(E&, const V&)) {
  return {widget,
          Kind::kNumberEntry,
          {0, 144, y, 80, 24, caption, 0, y},
          TrvEntryLook("1.0"),
          read,
          write,
          kTrvRefreshNothing,
          Runs::kWhenChanged,
          When::kAlways};
}

// A step-series limit, bounding its partner.
TrvSettingBinding Limit(const char* widget, int x, int y, const char* caption, int captionX,
                        const TrvSpinRange& range, TrvShownValue (*read)(const E&),
                        void (*write)(E&, const V&)) {
  // The kTrvRefreshStepLimits flag does two jobs: it has ApplyStepLimits run after a write, and it
  // is how Show finds the rows whose ranges it must widen. A limit without it would keep its
  // narrowed range while a new experiment is shown.
  return {widget,
          Kind::kSpin,
          {0, x, y, 50, 21, caption, captionX, y},
          TrvTypedSpinLook(range),
          read,
          write,
          kTrvRefreshStepLimits,
          Runs::kNo,
          When::kStepTask};
}

// {widget, kind, place {area, x, y, width, height, caption, its x, y}, look, read, write,
//  refresh after, paired with runs, enabled}
const std::vector<TrvSettingBinding>& Rows() {
  // Static because the page keeps a reference to the table and finds controls by row address, so
  // the rows must neither move nor be rebuilt. The captions are only marked with N_ here, not
  // translated. The "No Predictor" toggle is the inverse of the stored value: checked means
  // GetPredictorOn() is false.
  static const std::vector<TrvSettingBinding> rows = {
      {w::kSystemTask,
       Kind::kChoice,
       {0, 96, 16, 208, 24, N_("Tracking Task"), 0, 16},
       TrvChoiceLook(TrvTaskEntries),
       TrvReadTask,
       TrvWriteTask,
       kTrvRefreshSameSetting | kTrvRefreshTaskMode | kTrvRefreshEnabling | kTrvRefreshRunLabel |
           kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      {w::kSystemDimension,
       Kind::kChoice,
       {0, 96, 40, 208, 24, N_("System Dimension"), 0, 40},
       TrvChoiceLook(DimensionEntries),
       TrvReadDimension,
       TrvWriteDimension,
       kTrvRefreshSameSetting | kTrvRefreshResultsAxis | kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      {w::kPredictorOrder,
       Kind::kChoice,
       {0, 144, 248, 152, 24, N_("Predictor Order"), 0, 248},
       TrvChoiceLook(OrderEntries),
       [](const E& e) {
         // An order outside 0 to 2 becomes -1, GTK's index for no active entry: 1 gives "First
         // Order", 3 gives no choice. The stored order is not changed by this.
         const int order = System(e).GetPredictorOrder();
         return TrvIndexValue(order >= 0 && order <= 2 ? order : -1);
       },
       [](E& e, const V& v) { e.GetSystemSettings()->SetPredictorOrder(v.index); },
       kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kPredictorOn},
      {w::kNoPredictor,
       Kind::kToggle,
       {0, 144, 272, 88, 21, N_("No Predictor"), 0, 0},
       TrvCheckLook(true),
       [](const E& e) { return TrvActiveValue(!System(e).GetPredictorOn()); },
       [](E& e, const V& v) { e.GetSystemSettings()->SetPredictorOn(!v.active); },
       kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      Gain(
          w::kPredictorPositionGain, 304, N_("Predictor Position Gain"),
          [](const E& e) { return TrvNumberValue(System(e).GetPredictorPositionGain()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetPredictorPositionGain(v.number); }),
      Gain(
          w::kPredictorVelocityGain, 328, N_("Predictor Velocity Gain"),
          [](const E& e) { return TrvNumberValue(System(e).GetPredictorVelocityGain()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetPredictorVelocityGain(v.number); }),
      Gain(
          w::kPredictorAccelerationGain, 352, N_("Predictor Acceleration Gain"),
          [](const E& e) { return TrvNumberValue(System(e).GetPredictorAccelerationGain()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetPredictorAccelerationGain(v.number); }),
      {w::kTargetSize,
       Kind::kSpin,
       {0, 104, 408, 50, 21, N_("Target Size"), 0, 408},
       TrvTypedSpinLook({0.005, 0.005, 1, 0.005, 3}),
       [](const E& e) { return TrvNumberValue(System(e).GetTargetSize()); },
       [](E& e, const V& v) { e.GetSystemSettings()->SetTargetSize(v.number); },
       kTrvRefreshNothing,
       Runs::kNo,
       When::kNotStepTask},
      Limit(
          w::kStepMaxTargetSize, 104, 440, N_("Max Target Size"), 0, {0.2, 0.01, 1, 0.01, 2},
          [](const E& e) { return TrvNumberValue(System(e).GetStepTargetMaxSize()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetStepTargetMaxSize(v.number); }),
      Limit(
          w::kStepMinTargetSize, 280, 440, N_("Min Target Size"), 176, {0.1, 0.01, 1, 0.01, 2},
          [](const E& e) { return TrvNumberValue(System(e).GetStepTargetMinSize()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetStepTargetMinSize(v.number); }),
      Limit(
          w::kStepMaxDistance, 104, 464, N_("Max Target Distance"), 0, {1, 0.25, 1, 0.05, 2},
          [](const E& e) { return TrvNumberValue(System(e).GetStepMaxDistance()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetStepMaxDistance(v.number); }),
      Limit(
          w::kStepMinDistance, 280, 464, N_("Min Target Distance"), 176, {0.25, 0.25, 1, 0.05, 2},
          [](const E& e) { return TrvNumberValue(System(e).GetStepMinDistance()); },
          [](E& e, const V& v) { e.GetSystemSettings()->SetStepMinDistance(v.number); }),
      {w::kStepRepeats,
       Kind::kSpin,
       {0, 152, 504, 50, 21, N_("Step Response must be done"), 0, 504},
       TrvTypedSpinLook({3, 3, 30, 1, 0}),
       [](const E& e) { return TrvNumberValue(System(e).GetStepRepeats()); },
       [](E& e, const V& v) { e.GetSystemSettings()->SetStepRepeats(static_cast<int>(v.number)); },
       kTrvRefreshStatusBar,
       Runs::kNo,
       When::kStepTask},
      {w::kStepTimeOnTarget,
       Kind::kSpin,
       {0, 152, 528, 50, 21, N_("Required Time on Target (s)"), 0, 528},
       TrvTypedSpinLook({2, 1, 5, 0.5, 1}),
       [](const E& e) { return TrvNumberValue(System(e).GetStepTimeOnTarget()); },
       [](E& e, const V& v) { e.GetSystemSettings()->SetStepTimeOnTarget(v.number); },
       kTrvRefreshNothing,
       Runs::kNo,
       When::kStepTask},
  };
  return rows;
}

// Covers controls that Build makes outside the table and that therefore carry no When of their
// own. Each follows the axis of the system it stands beside, the copying buttons too: "Same as
// Vertical" belongs to the horizontal system and needs the horizontal axis.
std::vector<TrvEnablingRule> Rules() {
  return {{w::kHorizontalSystemNumerator, When::kHorizontalAxis},
          {w::kHorizontalSystemDenominator, When::kHorizontalAxis},
          {w::kEditHorizontalSystem, When::kHorizontalAxis},
          {w::kDefaultHorizontalSystem, When::kHorizontalAxis},
          {w::kHorizontalSystemAsVertical, When::kHorizontalAxis},
          {w::kVerticalSystemNumerator, When::kVerticalAxis},
          {w::kVerticalSystemDenominator, When::kVerticalAxis},
          {w::kEditVerticalSystem, When::kVerticalAxis},
          {w::kDefaultVerticalSystem, When::kVerticalAxis},
          {w::kVerticalSystemAsHorizontal, When::kVerticalAxis},
          // "times" after the repeat count belongs to the series too.
          {w::kStepRepeatsUnit, When::kStepTask}};
}

// Each system gets a fraction, which stays to be filled by Show, and three buttons; the vertical
// group sits 64 pixels below the horizontal one. Rules and Show refer to these widgets by the
// names given here, so a name must change in all places together.
void BuildSystems(TrvWidgetBuilder& b, GtkWidget* fixed) {
  b.Fraction(fixed, w::kHorizontalSystemNumerator, "hseparator3", w::kHorizontalSystemDenominator,
             152, 112, _("System Horizontal Transfer Function"), 0, 112, 128, 32, 104, 120);
  b.Button(fixed, w::kEditHorizontalSystem, 336, 120, 54, 23, _("Edit"));
  b.Button(fixed, w::kDefaultHorizontalSystem, 392, 120, 54, 23, _("Default"));
  b.Button(fixed, w::kHorizontalSystemAsVertical, 448, 120, 88, 23, _("Same as Vertical"));
  b.Fraction(fixed, w::kVerticalSystemNumerator, "hseparator4", w::kVerticalSystemDenominator, 152,
             176, _("System Vertical\nTransfer Function"), 0, 176, 128, 32, 104, 184);
  b.Button(fixed, w::kEditVerticalSystem, 336, 184, 54, 23, _("Edit"));
  b.Button(fixed, w::kDefaultVerticalSystem, 392, 184, 54, 23, _("Default"));
  b.Button(fixed, w::kVerticalSystemAsHorizontal, 448, 184, 102, 23, _("Same as Horizontal"));
}

}  // namespace

// Rows() hands over a reference to its static table, while the list from Rules() becomes the
// page's own.
TrvSystemPage::TrvSystemPage() : TrvMainWindowPage(Rows(), Rules()) {}

GtkWidget* TrvSystemPage::Build(TrvWidgetBuilder& b) {
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame("frame3", _("System Settings"), "fixed5", &frame);
  // Every row of this table names area 0, so one container is enough; a row with area 1 would need
  // a second entry in this list.
  BuildSettings(b, {fixed});
  b.HSeparator(fixed, "hseparator16", 0, 72, 568, 16);
  BuildSystems(b, fixed);
  b.HSeparator(fixed, "hseparator17", 0, 224, 568, 16);
  b.HSeparator(fixed, "hseparator19", 0, 384, 344, 16);
  // Stands right after the repeat count, whose spin button covers x from 152 to 202 on the same
  // line.
  b.Label(fixed, w::kStepRepeatsUnit, _("times"), 208, 504);
  return frame;
}

void TrvSystemPage::Show(TrvGuiState& state, const TrvExperimentSettings& experiment) {
  // The step limits are opened first, so that a stored pair is not clamped by the other.
  for (const TrvSettingBinding& row : Settings()) {
    // Only the rows made by Limit carry this flag; the ranges of the other spin buttons are never
    // narrowed here.
    if ((row.refreshAfter & kTrvRefreshStepLimits) == 0) continue;
    GtkAdjustment* limits = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(Control(row)));
    // If the maximum size still had a lower bound of 0.5 from the experiment before, a stored 0.3
    // would be shown as 0.5. With the row's own range of 0.01 to 1 back in place, 0.3 is shown as
    // it is.
    gtk_adjustment_set_lower(limits, row.look.range.lower);
    gtk_adjustment_set_upper(limits, row.look.range.upper);
  }
  ShowSettings(experiment);
  // Must follow ShowSettings, because the new bounds are taken from the values the spin buttons
  // now show.
  ApplyStepLimits();
  // The transfer functions have no row in the table, so ShowSettings does not reach them.
  const TrvSystemSettings& system = *experiment.GetSystemSettings();
  TrvShowTransferFunction(state, system.GetHorizontalSystem(), w::kHorizontalSystemNumerator,
                          w::kHorizontalSystemDenominator);
  TrvShowTransferFunction(state, system.GetVerticalSystem(), w::kVerticalSystemNumerator,
                          w::kVerticalSystemDenominator);
}

// Works from the spin buttons, not from the experiment. With a maximum size of 0.6 and a minimum
// of 0.2, the minimum can then go up to 0.6 and the maximum down to 0.2, so the two may meet but
// not cross.
void TrvSystemPage::ApplyStepLimits() {
  struct Pair {
    const char* maximum;
    const char* minimum;
  };
  // Each name needs a row in the table, since Control returns null for a name it does not find.
  for (const Pair& pair : {Pair{w::kStepMaxTargetSize, w::kStepMinTargetSize},
                           Pair{w::kStepMaxDistance, w::kStepMinDistance}}) {
    GtkSpinButton* maximum = GTK_SPIN_BUTTON(Control(pair.maximum));
    GtkSpinButton* minimum = GTK_SPIN_BUTTON(Control(pair.minimum));
    // Only the facing ends move. The lower end of the minimum and the upper end of the maximum
    // keep the table's values, 0.01 and 1 for the sizes.
    gtk_adjustment_set_upper(gtk_spin_button_get_adjustment(minimum),
                             gtk_spin_button_get_value(maximum));
    gtk_adjustment_set_lower(gtk_spin_button_get_adjustment(maximum),
                             gtk_spin_button_get_value(minimum));
  }
}
