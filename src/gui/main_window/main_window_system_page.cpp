/*
 * Lays out the system settings page from top to bottom at fixed pixel positions: task and
 * dimension, transfer functions, predictor, then targets, with separators between the groups.
 * TrvBuildSystemPage creates the frame and its inner container, and the three helpers add their
 * widgets to that same container. Positions are therefore shared by the whole page, and moving one
 * group means moving everything below it.
 */
#include "gui/common/translation.h"
#include "gui/main_window/main_window_pages.h"

namespace {

// The vertical block repeats the horizontal one 64 pixels lower: the fraction moves from y 112 to
// 176 and its buttons from 120 to 184. Each button begins 2 pixels after the one before it, for
// example 336 + 54 = 390 and the next at 392, so a wider button needs the following ones moved as
// well.
void BuildSystems(TrvWidgetBuilder& b, GtkWidget* fixed) {
  b.Fraction(fixed, "tbHorNumHs", "hseparator3", "tbHorDenomHs", 152, 112,
             _("System Horizontal Transfer Function"), 0, 112, 128, 32, 104, 120);
  b.Button(fixed, "bEditHorHs", 336, 120, 54, 23, _("Edit"));
  b.Button(fixed, "bDefaultHorHs", 392, 120, 54, 23, _("Default"));
  b.Button(fixed, "bSameHorHs", 448, 120, 88, 23, _("Same as Vertical"));
  b.Fraction(fixed, "tbVertNumHs", "hseparator4", "tbVertDenomHs", 152, 176,
             _("System Vertical\nTransfer Function"), 0, 176, 128, 32, 104, 184);
  b.Button(fixed, "bEditVertHs", 336, 184, 54, 23, _("Edit"));
  b.Button(fixed, "bDefaultVertHs", 392, 184, 54, 23, _("Default"));
  b.Button(fixed, "bSameVertHs", 448, 184, 102, 23, _("Same as Horizontal"));
}

void BuildPredictor(TrvWidgetBuilder& b, GtkWidget* fixed) {
  b.Caption(fixed,
            b.Combo(fixed, "cbPredictorOrder", 144, 248, 152, 24,
                    {_("Zeroth Order"), _("First Order"), _("Second Order")}),
            _("Predictor Order"), 0, 248);
  b.Check(fixed, "chkNoPredictor", 144, 272, 88, 21, _("No Predictor"), true);
  b.Caption(fixed, b.Entry(fixed, "tbPredPosGain", 144, 304, 80, 24, "1.0"),
            _("Predictor Position Gain"), 0, 304);
  // An entry, for all its button-like name.
  b.Caption(fixed, b.Entry(fixed, "bPredVelGain", 144, 328, 80, 24, "1.0"),
            _("Predictor Velocity Gain"), 0, 328);
  b.Caption(fixed, b.Entry(fixed, "tbPredAccGain", 144, 352, 80, 24, "1.0"),
            _("Predictor Acceleration Gain"), 0, 352);
}

void BuildTargets(TrvWidgetBuilder& b, GtkWidget* fixed) {
  // The five numbers in braces read as start value, lowest, highest, step and decimals. Here a
  // step of 0.005 needs the three decimals, or neighbouring values would look alike.
  b.Caption(fixed, b.Spin(fixed, "sbTargetSize", 104, 408, 50, 21, {0.005, 0.005, 1, 0.005, 3}),
            _("Target Size"), 0, 408);
  b.Caption(fixed, b.Spin(fixed, "sbStepTargMaxSize", 104, 440, 50, 21, {0.2, 0.01, 1, 0.01, 2}),
            _("Max Target Size"), 0, 440);
  b.Caption(fixed, b.Spin(fixed, "sbStepTargMinSize", 280, 440, 50, 21, {0.1, 0.01, 1, 0.01, 2}),
            _("Min Target Size"), 176, 440);
  b.Caption(fixed, b.Spin(fixed, "sbStepMaxDist", 104, 464, 50, 21, {1, 0.25, 1, 0.05, 2}),
            _("Max Target Distance"), 0, 464);
  b.Caption(fixed, b.Spin(fixed, "sbStepMinDist", 280, 464, 50, 21, {0.25, 0.25, 1, 0.05, 2}),
            _("Min Target Distance"), 176, 464);
  // The sentence runs around the spin button: the caption stands before it, the button covers x
  // 152 to 202, and "times" follows at 208.
  GtkWidget* repeats = b.Spin(fixed, "sbStepRepeats", 152, 504, 50, 21, {3, 3, 30, 1, 0});
  b.Caption(fixed, repeats, _("Step Response must be done"), 0, 504);
  b.Label(fixed, "lbl_sbStepRepeats_times", _("times"), 208, 504);
  b.Caption(fixed, b.Spin(fixed, "sbStepToT", 152, 528, 50, 21, {2, 1, 5, 0.5, 1}),
            _("Required Time on Target (s)"), 0, 528);
}

}  // namespace

GtkWidget* TrvBuildSystemPage(TrvWidgetBuilder& b) {
  // SettingsFrame gives back the inner container and stores the outer frame here. Children go into
  // the container, but the frame is what the caller receives.
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame("frame3", _("System Settings"), "fixed5", &frame);
  b.Caption(fixed, b.Combo(fixed, "cbSysType_2", 96, 16, 208, 24, TrvTaskEntries()),
            _("Tracking Task"), 0, 16);
  // The trailing space of "Vertical " is this list's own spelling.
  b.Caption(fixed,
            b.Combo(fixed, "cbSysDim_2", 96, 40, 208, 24,
                    {_("Horizontal"), _("Vertical "), _("Horizontal & Vertical")}),
            _("System Dimension"), 0, 40);
  b.HSeparator(fixed, "hseparator16", 0, 72, 568, 16);
  BuildSystems(b, fixed);
  b.HSeparator(fixed, "hseparator17", 0, 224, 568, 16);
  BuildPredictor(b, fixed);
  b.HSeparator(fixed, "hseparator19", 0, 384, 344, 16);
  BuildTargets(b, fixed);
  return frame;
}
