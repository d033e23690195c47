/*
 * Builds the input page from a table of setting rows for the device, the three gains and the
 * delay, plus a hand-placed block of filter labels and buttons for each device. The gains take
 * their enabling rule from their rows and the other device controls take theirs from Rules, so
 * choosing a device greys the blocks of the other two. Show writes the rows first and then the
 * three filters, which are shown as fractions and cannot be typed in here.
 */
#include "gui/main_window/main_window_input_page.h"

#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/main_window/fraction_labels.h"
#include "gui/main_window/setting_rows.h"
#include "gui/main_window/shared_settings.h"

namespace {

using namespace trv_rows;

const TrvInputSettings& Input(const E& e) {
  return *e.GetInputSettings();
}

// Makes a gain row; the three gains differ in widget, height, caption, device rule and the setting
// they reach. The read and write parameters are plain function pointers, so the lambdas passed in
// must not capture anything. A changed gain concerns the recorded runs, hence kWhenChanged.
TrvSettingBinding Gain(const char* widget, int y, const char* caption, TrvEnabledWhen device,
                       TrvShownValue (*read)(const E&), void (*write)(E&, const V&)) {
  return {widget,
          Kind::kNumberEntry,
          {0, 152, y, 158, 21, caption, 0, y},
          TrvEntryLook("1.0"),
          read,
          write,
          kTrvRefreshNothing,
          Runs::kWhenChanged,
          device};
}

// {widget, kind, place {area, x, y, width, height, caption, its x, y}, look, read, write,
//  refresh after, paired with runs, enabled}
const std::vector<TrvSettingBinding>& Rows() {
  // The device row uses the same read and write functions as the one on the General page, so both
  // edit one setting. Its refresh flags match that row's too; a flag added to one belongs in the
  // other, or the effect of a change would depend on the page where it was made.
  static const std::vector<TrvSettingBinding> rows = {
      {w::kInputDevice,
       Kind::kChoice,
       {0, 152, 16, 160, 24, N_("Input Device"), 0, 16},
       TrvChoiceLook(TrvDeviceEntries),
       TrvReadDevice,
       TrvWriteDevice,
       kTrvRefreshSameSetting | kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      Gain(
          w::kMouseGain, 72, N_("Mouse Gain"), When::kMouse,
          [](const E& e) { return TrvNumberValue(Input(e).GetMouseGain()); },
          [](E& e, const V& v) { e.GetInputSettings()->SetMouseGain(v.number); }),
      Gain(
          w::kJoystickGain, 192, N_("Joystick Gain"), When::kJoystick,
          [](const E& e) { return TrvNumberValue(Input(e).GetJoystickGain()); },
          [](E& e, const V& v) { e.GetInputSettings()->SetJoystickGain(v.number); }),
      Gain(
          w::kKeyboardGain, 312, N_("Keyboard Gain"), When::kKeyboard,
          [](const E& e) { return TrvNumberValue(Input(e).GetKeyboardGain()); },
          [](E& e, const V& v) { e.GetInputSettings()->SetKeyboardGain(v.number); }),
      {w::kInputDelay,
       Kind::kNumberEntry,
       {0, 152, 440, 126, 21, N_("Input Time Delay (s)"), 0, 440},
       TrvEntryLook("0.0"),
       [](const E& e) { return TrvNumberValue(Input(e).GetInputDelay()); },
       [](E& e, const V& v) { e.GetInputSettings()->SetInputDelay(v.number); },
       kTrvRefreshNothing,
       Runs::kWhenChanged,
       When::kAlways},
  };
  return rows;
}

// Lists the device controls that are not setting rows. A button or filter label added to a
// device's block needs an entry here, otherwise it stays usable whichever device is chosen. The
// gain entries are missing on purpose, because their rows already carry the rule.
std::vector<TrvEnablingRule> Rules() {
  return {{w::kMouseFilterNumerator, When::kMouse},
          {w::kMouseFilterDenominator, When::kMouse},
          {w::kDefaultMouseGain, When::kMouse},
          {w::kEditMouseFilter, When::kMouse},
          {w::kDefaultMouseFilter, When::kMouse},
          {w::kJoystickFilterNumerator, When::kJoystick},
          {w::kJoystickFilterDenominator, When::kJoystick},
          {w::kDefaultJoystickGain, When::kJoystick},
          {w::kEditJoystickFilter, When::kJoystick},
          {w::kDefaultJoystickFilter, When::kJoystick},
          {w::kCalibrateJoystick, When::kJoystick},
          {w::kKeyboardFilterNumerator, When::kKeyboard},
          {w::kKeyboardFilterDenominator, When::kKeyboard},
          {w::kDefaultKeyboardGain, When::kKeyboard},
          {w::kEditKeyboardFilter, When::kKeyboard},
          {w::kDefaultKeyboardFilter, When::kKeyboard}};
}

// A device's filter as a fraction, with its Edit and Default buttons.
void Filter(TrvWidgetBuilder& b, GtkWidget* fixed, const char* numerator, const char* bar,
            const char* denominator, int y, const char* caption, const char* edit,
            const char* defaults) {
  // Both buttons sit 8 pixels below the top of the fraction: for the mouse, y = 120 puts them at
  // 128 to 152, which ends clear of the separator at 168.
  b.Fraction(fixed, numerator, bar, denominator, 152, y, caption, 0, y, 96, 32, 104, y + 8);
  b.Button(fixed, edit, 336, y + 8, 54, 24, _("Edit"));
  b.Button(fixed, defaults, 392, y + 8, 54, 24, _("Default"));
}

}  // namespace

TrvInputPage::TrvInputPage() : TrvMainWindowPage(Rows(), Rules()) {}

GtkWidget* TrvInputPage::Build(TrvWidgetBuilder& b) {
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame("frame4", _("Input Device Settings"), "fixed6", &frame);
  // The rows all use area 0, so one container is enough.
  BuildSettings(b, {fixed});
  b.HSeparator(fixed, "hseparator20", 0, 48, 496, 16);
  // The blocks repeat every 120 pixels: gains at 72, 192 and 312, filters at 120, 240 and 360. The
  // gain entry comes from the table and ends at 152 + 158 = 310, which leaves room for this button
  // at 336. Its height must be kept equal to the one given to Gain.
  b.Button(fixed, w::kDefaultMouseGain, 336, 72, 54, 24, _("Default"));
  Filter(b, fixed, w::kMouseFilterNumerator, "hseparator5", w::kMouseFilterDenominator, 120,
         _("Mouse Filter\nTransfer Function"), w::kEditMouseFilter, w::kDefaultMouseFilter);
  b.HSeparator(fixed, "hseparator21", 0, 168, 496, 16);
  b.Button(fixed, w::kDefaultJoystickGain, 336, 192, 54, 24, _("Default"));
  b.Button(fixed, w::kCalibrateJoystick, 392, 192, 96, 24, _("Calibrate Joystick"));
  Filter(b, fixed, w::kJoystickFilterNumerator, "hseparator6", w::kJoystickFilterDenominator, 240,
         _("Joystick Filter\nTransfer Function"), w::kEditJoystickFilter,
         w::kDefaultJoystickFilter);
  b.HSeparator(fixed, "hseparator22", 0, 288, 496, 16);
  b.Button(fixed, w::kDefaultKeyboardGain, 336, 312, 54, 24, _("Default"));
  Filter(b, fixed, w::kKeyboardFilterNumerator, "hseparator7", w::kKeyboardFilterDenominator, 360,
         _("Keyboard Filter\nTransfer Function"), w::kEditKeyboardFilter,
         w::kDefaultKeyboardFilter);
  // Closes the keyboard block above the delay row, which the table puts at y = 440 and which
  // applies to whichever device is used.
  b.HSeparator(fixed, "hseparator23", 0, 416, 496, 16);
  return frame;
}

void TrvInputPage::Show(TrvGuiState& state, const TrvExperimentSettings& experiment) {
  ShowSettings(experiment);
  const TrvInputSettings& input = *experiment.GetInputSettings();
  // Each filter fills two labels, numerator and denominator, and all three are written even though
  // just one device is in use, so greyed blocks show current values too.
  TrvShowTransferFunction(state, input.GetMouseFilter(), w::kMouseFilterNumerator,
                          w::kMouseFilterDenominator);
  TrvShowTransferFunction(state, input.GetJoystickFilter(), w::kJoystickFilterNumerator,
                          w::kJoystickFilterDenominator);
  TrvShowTransferFunction(state, input.GetKeyboardFilter(), w::kKeyboardFilterNumerator,
                          w::kKeyboardFilterDenominator);
}
