/*
 * Decides which main window controls respond to the user, judged from the current experiment.
 * Fixed lists of control names group what belongs to one choice, and TrvApplyEnabling switches
 * whole lists on or off by name. The step list follows state.stepMode rather than the experiment,
 * so that flag has to be set beforehand, as TrvRefreshMainWindow does. TrvApplyStepLimits works on
 * ranges instead, tying the two spin buttons of a step pair together.
 */
#include "gui/main_window/main_window_enabling.h"

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window/window_controls.h"

const std::vector<std::string>& TrvStepControls() {
  static const std::vector<std::string> controls = {"sbStepTargMaxSize", "sbStepTargMinSize",
                                                    "sbStepMaxDist",     "sbStepMinDist",
                                                    "sbStepRepeats",     "sbStepToT"};
  return controls;
}

// Any axis other than 0 gives the vertical list. The lists are static, so the returned references
// stay valid for the whole run.
const std::vector<std::string>& TrvAxisControls(int axis) {
  static const std::vector<std::string> horizontal = {
      "tbHorNumHs",          "tbHorDenomHs", "bEditHorHs",  "bDefaultHorHs", "bSameHorHs",
      "bFoFuHorDefaultList", "bFoFuHorSame", "bFoFuHorRnd", "bFoFuHorEdit",  "bFoFuHorShow"};
  static const std::vector<std::string> vertical = {
      "tbVertNumHs",          "tbVertDenomHs", "bEditVertHs",  "bDefaultVertHs", "bSameVertHs",
      "bFoFuVertDefaultList", "bFoFuVertSame", "bFoFuVertRnd", "bFoFuVertEdit",  "bFoFuVertShow"};
  return axis == 0 ? horizontal : vertical;
}

// Takes a device code, not a list index; a code that is neither joystick nor keyboard gives the
// mouse list.
const std::vector<std::string>& TrvDeviceControls(int device) {
  static const std::vector<std::string> mouse = {"tbMouseNumHs", "tbMouseDenomHs",
                                                 "tbMouseGain",  "bDefaultMouseGain",
                                                 "bEditMouseHs", "bDefaultMouseHs"};
  static const std::vector<std::string> joystick = {
      "tbJoyNumHs", "tbJoyDenomHs",  "tbJoyGain",    "bDefaultJoyGain",
      "bEditJoyHs", "bDefaultJoyHs", "bCalibrateJoy"};
  static const std::vector<std::string> keyboard = {
      "tbKeyNumHs", "tbKeyDenomHs", "tbKeyGain", "bDefaultKeyGain", "bEditKeyHs", "bDefaultKeyHs"};
  return device == TrvInputDevice::kJoystick   ? joystick
         : device == TrvInputDevice::kKeyboard ? keyboard
                                               : mouse;
}

namespace {

void Enable(TrvGuiState& state, const std::vector<std::string>& names, bool sensitive) {
  for (const std::string& name : names) TrvSetSensitive(state, name, sensitive);
}

}  // namespace

void TrvApplyEnabling(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  Enable(state, TrvStepControls(), state.stepMode);
  TrvSetSensitive(state, "sbTargetSize", !state.stepMode);
  // "times" after the repeat count belongs to the series too.
  if (GtkWidget* times = TrvControl(state, "lbl_sbStepRepeats_times")) {
    gtk_widget_set_sensitive(times, state.stepMode);
  }

  const int dimension = general.GetDimension();
  // The dimension is tested bit by bit, so a value with both bits set enables both lists. A value
  // outside the range leaves both lists as they were.
  if (dimension >= TrvDimension::kHorizontal && dimension <= TrvDimension::kBoth) {
    Enable(state, TrvAxisControls(0), (dimension & TrvDimension::kHorizontal) != 0);
    Enable(state, TrvAxisControls(1), (dimension & TrvDimension::kVertical) != 0);
  }
  const int device = TrvDeviceIndexOf(general.GetInputDevice());
  if (device >= 0) {
    // Visits all devices, not just the chosen one, so that the controls of the previously chosen
    // device are switched off. A negative index skips the loop and changes nothing.
    for (int each = 0; each < kTrvDeviceCount; ++each) {
      Enable(state, TrvDeviceControls(TrvDeviceCodeOf(each)), each == device);
    }
  }
  TrvSetSensitive(state, "cbGraphicsRes", general.GetWindowed());
  TrvSetSensitive(state, "sbPreviewTime", general.GetTaskType() == TrvTask::kPursuit);
  TrvSetSensitive(state, "cbPredictorOrder", experiment->GetSystemSettings()->GetPredictorOn());
}

void TrvApplyStepLimits(TrvGuiState& state) {
  struct Pair {
    const char* maximum;
    const char* minimum;
  };
  for (const Pair& pair :
       {Pair{"sbStepTargMaxSize", "sbStepTargMinSize"}, Pair{"sbStepMaxDist", "sbStepMinDist"}}) {
    GtkWidget* maximum = TrvControl(state, pair.maximum);
    GtkWidget* minimum = TrvControl(state, pair.minimum);
    if (maximum == nullptr || minimum == nullptr) continue;
    GtkAdjustment* maxAdjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(maximum));
    GtkAdjustment* minAdjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(minimum));
    // Only the bounds that face each other move. With a maximum of 0.5 and a minimum of 0.2, the
    // minimum can rise to 0.5 and the maximum can fall to 0.2; the outer bounds stay as ShowSpins
    // set them.
    gtk_adjustment_set_upper(minAdjustment, gtk_spin_button_get_value(GTK_SPIN_BUTTON(maximum)));
    gtk_adjustment_set_lower(maxAdjustment, gtk_spin_button_get_value(GTK_SPIN_BUTTON(minimum)));
  }
}
