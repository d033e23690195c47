/*
 * Builds the page for the experiment's names, task, device, display and timing, as two frames
 * stacked in a vertical box. The texts and values given here are only starting contents;
 * TrvRefreshMainWindow later fills in those of the current experiment. Lists are filled by
 * position, so the order of their entries has to agree with the index computed there.
 */
#include "experiment/experiment_time.h"
#include "gui/common/translation.h"
#include "gui/main_window/main_window_pages.h"

namespace {

void BuildExperimentFrame(TrvWidgetBuilder& b, GtkWidget* fixed) {
  b.Caption(fixed, b.Entry(fixed, "tbExperimentName", 104, 16, 158, 21, "Experiment1"),
            _("Experiment Name"), 0, 16);
  b.Caption(fixed, b.Entry(fixed, "tbSubjectName", 104, 40, 158, 21, "Anonymous"),
            _("Subject Name"), 0, 40);
  b.HSeparator(fixed, "hseparator11", 0, 72, 288, 16);
  b.Caption(fixed, b.Combo(fixed, "cbSysType", 104, 96, 184, 24, TrvTaskEntries()),
            _("Tracking Task"), 0, 96);
  // ShowGeneral selects dimension - 1 here, so reordering these entries would show the wrong
  // dimension.
  b.Caption(fixed,
            b.Combo(fixed, "cbSysDim", 104, 120, 184, 24,
                    {_("Horizontal"), _("Vertical"), _("Horizontal & Vertical")}),
            _("System Dimension"), 0, 120);
  b.Caption(fixed, b.Label(fixed, "lblRunCount", "", 112, 144, 104, 24), _("Current Run Number:"),
            0, 144);
  b.Check(fixed, "cbAverageRuns", 104, 168, 120, 24, _("Average over Runs"), false);
  b.HSeparator(fixed, "hseparator12", 0, 200, 288, 16);
  b.Caption(fixed, b.Combo(fixed, "cbInputDevice", 104, 224, 184, 24, TrvDeviceEntries()),
            _("Input Device"), 0, 224);
  b.HSeparator(fixed, "hseparator13", 0, 256, 288, 16);
  // The entry is selected by the index from TrvWindowResolutionIndexOf, so the order matters here
  // too. TrvApplyEnabling makes the list usable only in windowed mode.
  b.Caption(fixed,
            b.Combo(fixed, "cbGraphicsRes", 104, 280, 184, 24,
                    {_("Maximum"), "1280x1024", "1024x768", "800x600", "640x480", "320x240"}),
            _("Graphics Resolution\n(WxH)"), 0, 280);
  b.Check(fixed, "chkFullScreen", 104, 304, 88, 21, _("Full Screen"), true);
}

void BuildTimeFrame(TrvWidgetBuilder& b, GtkWidget* fixed) {
  b.Caption(fixed,
            b.Spin(fixed, "sbExperimentTime", 144, 8, 88, 24,
                   {30, 10, kTrvLongestExperimentTime, 10, 0, true}),
            _("Experiment Time (s)"), 0, 8);
  // This label and the next show their own names until the first refresh writes the numbers.
  b.Caption(fixed, b.Label(fixed, "lblSamplingTime", "lblSamplingTime", 144, 32, 80, 24),
            _("Sampling Time (s)"), 0, 32);
  b.Caption(fixed, b.Label(fixed, "lblSamplingCount", "lblSamplingCount", 144, 56, 88, 24),
            _("Number of Samples"), 0, 56);
  b.Label(fixed, "lblDataSize", "", 376, 56, 64, 24);
  b.Caption(fixed, b.Combo(fixed, "cbSysFreq", 144, 88, 104, 24, TrvFrequencyEntries()),
            _("System Frequency (Hz)"), 0, 88);
  b.Caption(fixed, b.Combo(fixed, "cbGraphicsFreq", 144, 112, 104, 24, TrvFrequencyEntries()),
            _("Graphics Frame Rate (Hz)"), 0, 112);
  // Its step follows the sample time (set on refresh); pursuit tasks only.
  b.Caption(fixed, b.Spin(fixed, "sbPreviewTime", 144, 136, 88, 24, {0, 0, 2, 0.02, 3}),
            _("Preview Time (s)"), 0, 136);
  // What makes the experiment as set unmeasurable, under the settings that cause it.
  GtkWidget* warnings = b.Put(fixed, "lblMeasurementWarnings", gtk_label_new(""), 0, 144, 440, -1);
  gtk_misc_set_alignment(GTK_MISC(warnings), 0.0f, 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(warnings), TRUE);
}

}  // namespace

GtkWidget* TrvBuildGeneralPage(TrvWidgetBuilder& b) {
  GtkWidget* page = b.Named("vbox4", gtk_vbox_new(FALSE, 0));
  GtkWidget* frame = nullptr;
  // The experiment frame holds twelve rows down to y = 304; its fixed container takes its
  // height from them rather than a fixed 215 pixels, which would cut the last rows off.
  BuildExperimentFrame(b, b.SettingsFrame("frame1", _("Experiment"), "fixed3", &frame));
  // The frame has to be packed before the next SettingsFrame call, which overwrites the same
  // variable with the second frame.
  gtk_box_pack_start(GTK_BOX(page), frame, FALSE, FALSE, 0);
  BuildTimeFrame(b, b.SettingsFrame("frame2", _("Time Settings"), "fixed4", &frame));
  gtk_box_pack_start(GTK_BOX(page), frame, FALSE, FALSE, 0);
  return page;
}
