/*
 * Describes the experiment and time settings as a table of rows and builds the page from it. Each
 * row pairs a widget with a function that reads its value from the experiment and one that writes
 * it back, and says what to refresh afterwards. Build places the rows and adds the labels and
 * separators that are not settings, keeping pointers to the labels it must update. Show and
 * ShowMeasurementWarnings use those pointers, so Build has to run first.
 */
#include "gui/main_window/main_window_general_page.h"

#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/experiment_time.h"
#include "experiment/measurement_check.h"
#include "experiment/sample_rates.h"
#include "experiment/window_resolutions.h"
#include "gui/common/translation.h"
#include "gui/main_window/setting_rows.h"
#include "gui/main_window/shared_settings.h"
#include "numerics/number_format.h"

namespace {

using namespace trv_rows;

// Returns a reference into the experiment, valid only while that experiment keeps its general
// settings.
const TrvGeneralSettings& General(const E& e) {
  return *e.GetGeneralSettings();
}

std::vector<const char*> DimensionEntries() {
  return {_("Horizontal"), _("Vertical"), _("Horizontal & Vertical")};
}

// The position in this list is the index that the resolution row reads and writes, so the order
// has to agree with TrvWindowResolutionAt and TrvWindowResolutionIndexOf. The list is a function
// so that "Maximum" is translated when the entries are asked for, not when the table of rows is
// set up.
std::vector<const char*> ResolutionEntries() {
  return {_("Maximum"), "1280x1024", "1024x768", "800x600", "640x480", "320x240"};
}

// These values pick a container from the list that Build passes to BuildSettings, so their order
// and that list's order must stay the same.
enum Area { kExperimentArea, kTimeArea };

// {widget, kind, place {area, x, y, width, height, caption, its x, y}, look, read, write,
//  refresh after, paired with runs, enabled}
const std::vector<TrvSettingBinding>& Rows() {
  // Built on the first call and then shared by every page object, including the ones made just to
  // read the tables. Captions are therefore only marked with N_ here, which does not translate
  // them. The functions in a row keep no state: they work on the experiment they are given. The
  // full-screen row stores the opposite of its tick, since the setting behind it is whether the
  // experiment runs in a window.
  static const std::vector<TrvSettingBinding> rows = {
      {w::kExperimentName,
       Kind::kTextEntry,
       {kExperimentArea, 104, 16, 158, 21, N_("Experiment Name"), 0, 16},
       TrvEntryLook("Experiment1"),
       [](const E& e) { return TrvTextValue(General(e).GetExperimentName()); },
       [](E& e, const V& v) {
         // The file name is derived from the experiment name, so both are set together: "Pilot"
         // becomes "Pilot" plus the current file extension. Setting the name alone would leave the
         // old file name in place.
         TrvGeneralSettings& general = *e.GetGeneralSettings();
         general.SetExperimentName(v.text);
         general.SetFileName(v.text + general.GetFileExtension());
       },
       kTrvRefreshTitle,
       Runs::kNo,
       When::kAlways},
      {w::kSubjectName,
       Kind::kTextEntry,
       {kExperimentArea, 104, 40, 158, 21, N_("Subject Name"), 0, 40},
       TrvEntryLook("Anonymous"),
       [](const E& e) { return TrvTextValue(General(e).GetSubjectName()); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetSubjectName(v.text); },
       kTrvRefreshNothing,
       Runs::kNo,
       When::kAlways},
      // Runs of another task must not be averaged with, or analysed as, runs of this one.
      {w::kTask,
       Kind::kChoice,
       {kExperimentArea, 104, 96, 184, 24, N_("Tracking Task"), 0, 96},
       TrvChoiceLook(TrvTaskEntries),
       TrvReadTask,
       TrvWriteTask,
       kTrvRefreshSameSetting | kTrvRefreshTaskMode | kTrvRefreshEnabling | kTrvRefreshRunLabel |
           kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      {w::kDimension,
       Kind::kChoice,
       {kExperimentArea, 104, 120, 184, 24, N_("System Dimension"), 0, 120},
       TrvChoiceLook(DimensionEntries),
       TrvReadDimension,
       TrvWriteDimension,
       kTrvRefreshSameSetting | kTrvRefreshResultsAxis | kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      {w::kAverageRuns,
       Kind::kToggle,
       {kExperimentArea, 104, 168, 120, 24, N_("Average over Runs"), 0, 0},
       TrvCheckLook(false),
       [](const E& e) { return TrvActiveValue(General(e).GetAverageRuns()); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetAverageRuns(v.active); },
       kTrvRefreshNothing,
       Runs::kNo,
       When::kAlways},
      {w::kDevice,
       Kind::kChoice,
       {kExperimentArea, 104, 224, 184, 24, N_("Input Device"), 0, 224},
       TrvChoiceLook(TrvDeviceEntries),
       TrvReadDevice,
       TrvWriteDevice,
       kTrvRefreshSameSetting | kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kWhenChanged,
       When::kAlways},
      {w::kResolution,
       Kind::kChoice,
       {kExperimentArea, 104, 280, 184, 24, N_("Graphics Resolution\n(WxH)"), 0, 280},
       TrvChoiceLook(ResolutionEntries),
       [](const E& e) {
         // The entry is found by width alone. That is enough for the five sizes listed, whose
         // widths all differ; a second size with the same width could not be told apart here.
         return TrvIndexValue(TrvWindowResolutionIndexOf(General(e).GetWindowWidth()));
       },
       [](E& e, const V& v) {
         int width = 0;
         int height = 0;
         // An index that stands for no resolution leaves the stored window size as it was, so the
         // zeros above never reach the settings.
         if (TrvWindowResolutionAt(v.index, width, height)) {
           e.GetGeneralSettings()->SetWindowSize(width, height);
         }
       },
       kTrvRefreshStatusBar,
       Runs::kNo,
       When::kWindowed},
      {w::kFullScreen,
       Kind::kToggle,
       {kExperimentArea, 104, 304, 88, 21, N_("Full Screen"), 0, 0},
       TrvCheckLook(true),
       [](const E& e) { return TrvActiveValue(!General(e).GetWindowed()); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetWindowed(!v.active); },
       kTrvRefreshEnabling | kTrvRefreshStatusBar,
       Runs::kNo,
       When::kAlways},
      {w::kExperimentTime,
       Kind::kSpin,
       {kTimeArea, 144, 8, 88, 24, N_("Experiment Time (s)"), 0, 8},
       TrvTypedSpinLook({30, 10, kTrvLongestExperimentTime, 10, 0, true}),
       [](const E& e) { return TrvNumberValue(General(e).GetExperimentTime()); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetExperimentTime(v.number); },
       kTrvRefreshWholeWindow,
       Runs::kWhenTiming,
       When::kAlways},
      {w::kSystemFrequency,
       Kind::kChoice,
       {kTimeArea, 144, 88, 104, 24, N_("System Frequency (Hz)"), 0, 88},
       TrvChoiceLook(TrvFrequencyEntries),
       [](const E& e) { return TrvIndexValue(TrvSampleRateIndexOf(General(e).GetSampleTime())); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetSampleTime(TrvSamplePeriodAt(v.index)); },
       kTrvRefreshWholeWindow,
       Runs::kWhenTiming,
       When::kAlways},
      {w::kFrameRate,
       Kind::kChoice,
       {kTimeArea, 144, 112, 104, 24, N_("Graphics Frame Rate (Hz)"), 0, 112},
       TrvChoiceLook(TrvFrequencyEntries),
       [](const E& e) { return TrvIndexValue(TrvSampleRateIndexOf(General(e).GetFrameTime())); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetFrameTime(TrvSamplePeriodAt(v.index)); },
       kTrvRefreshNothing,
       Runs::kNo,
       When::kAlways},
      // Stored rounded to whole samples, and shown as stored; its step follows the sample time.
      {w::kPreviewTime,
       Kind::kSpin,
       {kTimeArea, 144, 136, 88, 24, N_("Preview Time (s)"), 0, 136},
       TrvSpinLook({0, 0, 2, 0.02, 3}),
       [](const E& e) { return TrvNumberValue(General(e).GetPreviewTime()); },
       [](E& e, const V& v) { e.GetGeneralSettings()->SetPreviewTime(v.number); },
       kTrvRefreshSameSetting,
       Runs::kNo,
       When::kPursuitTask},
  };
  // The table lives until the program ends, so returning a reference to it is sound.
  return rows;
}

}  // namespace

// Every control here that depends on another setting is a row with its own rule, so there are no
// extra enabling rules to pass.
TrvGeneralPage::TrvGeneralPage() : TrvMainWindowPage(Rows(), {}) {}

GtkWidget* TrvGeneralPage::Build(TrvWidgetBuilder& b) {
  GtkWidget* page = b.Named("vbox4", gtk_vbox_new(FALSE, 0));
  GtkWidget* experimentFrame = nullptr;
  GtkWidget* timeFrame = nullptr;
  // The experiment frame holds twelve rows down to y = 304; its fixed container takes its
  // height from them rather than a fixed 215 pixels, which would cut the last rows off.
  GtkWidget* experiment = b.SettingsFrame("frame1", _("Experiment"), "fixed3", &experimentFrame);
  // As with the experiment frame, the returned container takes the controls, while the outer frame
  // is what goes into the page's box.
  GtkWidget* time = b.SettingsFrame("frame2", _("Time Settings"), "fixed4", &timeFrame);
  gtk_box_pack_start(GTK_BOX(page), experimentFrame, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(page), timeFrame, FALSE, FALSE, 0);
  // The containers are in the order of Area: rows marked kExperimentArea go into the first, rows
  // marked kTimeArea into the second.
  BuildSettings(b, {experiment, time});

  // Separators and labels fill gaps that the table leaves between its rows. This one stands at y =
  // 72, after the subject name, which ends at 40 + 21 = 61, and before the task at 96. A row that
  // moves in the table may need these moved as well.
  b.HSeparator(experiment, "hseparator11", 0, 72, 288, 16);
  // The run count is shown but not edited, so it is a label, at y = 144 between the rows at 120
  // and 168. Show fills in its text.
  runCount_ = b.Label(experiment, w::kRunCount, "", 112, 144, 104, 24);
  b.Caption(experiment, runCount_, _("Current Run Number:"), 0, 144);
  b.HSeparator(experiment, "hseparator12", 0, 200, 288, 16);
  b.HSeparator(experiment, "hseparator13", 0, 256, 288, 16);

  // The text given here is a placeholder until Show writes the first value.
  samplingTime_ = b.Label(time, w::kSamplingTime, "lblSamplingTime", 144, 32, 80, 24);
  b.Caption(time, samplingTime_, _("Sampling Time (s)"), 0, 32);
  sampleCount_ = b.Label(time, w::kSampleCount, "lblSamplingCount", 144, 56, 88, 24);
  b.Caption(time, sampleCount_, _("Number of Samples"), 0, 56);
  b.Label(time, w::kDataSize, "", 376, 56, 64, 24);
  // A height of -1 asks for no fixed height, so the label can grow with the number of warnings,
  // while the width of 440 gives the wrapping below a line length to work to.
  warnings_ = b.Put(time, w::kMeasurementWarnings, gtk_label_new(""), 0, 144, 440, -1);
  gtk_misc_set_alignment(GTK_MISC(warnings_), 0.0f, 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(warnings_), TRUE);
  return page;
}

void TrvGeneralPage::Show(TrvGuiState&, const TrvExperimentSettings& experiment) {
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  // The preview moves by whole samples; its text is written again even for an unchanged
  // value, so that text typed but not yet taken shows the stored value.
  GtkSpinButton* preview = GTK_SPIN_BUTTON(Control(w::kPreviewTime));
  // One click moves the preview by one sample and a page step by ten: a sample time of 0.01 s
  // gives steps of 0.01 and 0.1. A sample time of zero or less keeps the former steps, because a
  // step of zero would stop the arrows from moving the value.
  const double step = general.GetSampleTime();
  if (step > 0.0) gtk_spin_button_set_increments(preview, step, 10.0 * step);
  gtk_spin_button_set_value(preview, general.GetPreviewTime());
  ShowSettings(experiment);
  // The run count, sampling time and sample count have no rows in the table, so ShowSettings does
  // not reach them and they are written here.
  gtk_label_set_text(GTK_LABEL(runCount_), std::to_string(general.GetRunCount()).c_str());
  gtk_label_set_text(GTK_LABEL(samplingTime_),
                     TrvFormatDouble(general.GetMeasurementTime()).c_str());
  gtk_label_set_text(GTK_LABEL(sampleCount_), std::to_string(general.GetSampleCount()).c_str());
}

// Show does not call this, so it has to be called separately when the experiment changes. The
// whole text is replaced each time, and an experiment without warnings clears what was there.
void TrvGeneralPage::ShowMeasurementWarnings(const TrvExperimentSettings& experiment) {
  std::string text;
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) {
    // The line break goes before every warning but the first, so two warnings make two lines with
    // no blank line at the start or end.
    text += (text.empty() ? "" : "\n") + warning;
  }
  gtk_label_set_text(GTK_LABEL(warnings_), text.c_str());
}
