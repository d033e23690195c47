// Handlers of the experiment and time settings (the General page and the task, axis and
// device lists that the System and Input pages repeat).
#include <functional>

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/sample_rates.h"
#include "experiment/setting_codes.h"
#include "experiment/window_resolutions.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/run_label.h"
#include "gui/main_window/window_controls.h"

namespace {

TrvGeneralSettings& General(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetGeneralSettings();
}

// The other list of a pair shows the same choice, without running its own handler again.
void Follow(TrvGuiState& state, const char* other, int index) {
  TrvRefreshScope quiet(state);
  TrvSetComboIndex(state, other, index);
}

void TaskChosen(TrvGuiState& state, GtkWidget* widget, const char* other) {
  const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
  // A typed entry gives no index: nothing is chosen.
  if (index < 0 || index > 3) return;
  const int tasks[] = {TrvTask::kPursuit, TrvTask::kCompensatory, TrvTask::kDisturbance,
                       TrvTask::kStep};
  // Runs of another task must not be averaged with, or analysed as, runs of this one.
  if (!TrvAllowRunsChange(state, General(state).GetTaskType() != tasks[index])) return;
  Follow(state, other, index);
  General(state).SetTaskType(tasks[index]);
  state.stepMode = tasks[index] == TrvTask::kStep;
  TrvApplyEnabling(state);
  TrvRefreshRunLabel(state);
  TrvRefreshStatusBar(state);
}

void DimensionChosen(TrvGuiState& state, GtkWidget* widget, const char* other) {
  const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
  if (index < 0 || index > 2) return;
  const int axes[] = {TrvDimension::kHorizontal, TrvDimension::kVertical, TrvDimension::kBoth};
  if (!TrvAllowRunsChange(state, General(state).GetDimension() != axes[index])) return;
  Follow(state, other, index);
  General(state).SetDimension(axes[index]);
  state.resultsAxis = axes[index] == TrvDimension::kVertical ? 2 : 1;
  TrvApplyEnabling(state);
  TrvRefreshOutputPage(state);
  TrvRefreshStatusBar(state);
}

void DeviceChosen(TrvGuiState& state, GtkWidget* widget, const char* other) {
  const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
  const int device = TrvDeviceCodeOf(index);
  if (device == 0) return;
  if (!TrvAllowRunsChange(state, General(state).GetInputDevice() != device)) return;
  Follow(state, other, index);
  General(state).SetInputDevice(device);
  TrvApplyEnabling(state);
  TrvRefreshStatusBar(state);
}

// Sets the time base through change (which may change sampleTime or experimentTime) and
// regenerates the forcing functions for the new measurement time; when the sines would
// change while runs are stored, the user may keep them instead, and nothing changes.
void ChangeTiming(TrvGuiState& state, const std::function<void(TrvGeneralSettings&)>& change) {
  TrvExperimentSettings& experiment = *TrvCurrentExperiment(state);
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double oldTime = general.GetExperimentTime();
  const double oldPeriod = general.GetSampleTime();
  const double oldMeasurement = general.GetMeasurementTime();
  change(general);
  const bool sinesChange =
      general.GetMeasurementTime() != oldMeasurement || general.GetSampleTime() != oldPeriod;
  if (sinesChange && !TrvConfirmDiscardRuns(state)) {
    general.SetSampleTime(oldPeriod);
    general.SetExperimentTime(oldTime);
    state.changeCancelled = true;
  } else if (sinesChange) {
    // Sines stay periodic in the analysed window only when generated for it.
    experiment.GetForcingFunctionSettings()->RegenerateAll(general.GetMeasurementTime());
  }
  TrvRefreshMainWindow(state);
}

}  // namespace

void TrvConnectGeneralHandlers(TrvGuiState& state) {
  TrvConnectSetting(state, "cbSysType", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { TaskChosen(s, w, "cbSysType_2"); });
  TrvConnectSetting(state, "cbSysType_2", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { TaskChosen(s, w, "cbSysType"); });
  TrvConnectSetting(state, "cbSysDim", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { DimensionChosen(s, w, "cbSysDim_2"); });
  TrvConnectSetting(state, "cbSysDim_2", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { DimensionChosen(s, w, "cbSysDim"); });
  TrvConnectSetting(state, "cbInputDevice", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { DeviceChosen(s, w, "cbInputDevice_2"); });
  TrvConnectSetting(state, "cbInputDevice_2", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { DeviceChosen(s, w, "cbInputDevice"); });

  // value-changed: the spin button's value, not each keystroke of its text.
  TrvConnectSetting(state, "sbExperimentTime", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    const double seconds = gtk_spin_button_get_value(GTK_SPIN_BUTTON(w));
    // A refused text, or the refill after a cancelled change, shows the value again: no
    // change.
    if (!(seconds > 0.0) || seconds == General(s).GetExperimentTime()) {
      s.changeCancelled = true;
      return;
    }
    ChangeTiming(s, [seconds](TrvGeneralSettings& g) { g.SetExperimentTime(seconds); });
    TrvRefreshStatusBar(s);
  });
  TrvConnectSetting(state, "sbPreviewTime", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    const double seconds = gtk_spin_button_get_value(GTK_SPIN_BUTTON(w));
    General(s).SetPreviewTime(seconds);
    // Shows the value rounded to whole samples, as it is stored.
    if (General(s).GetPreviewTime() != seconds) {
      TrvRefreshScope quiet(s);
      gtk_spin_button_set_value(GTK_SPIN_BUTTON(w), General(s).GetPreviewTime());
    }
  });
  TrvConnectSetting(state, "cbSysFreq", "changed", [](TrvGuiState& s, GtkWidget* w) {
    const double period = TrvSamplePeriodAt(gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
    if (period <= 0.0) return;
    ChangeTiming(s, [period](TrvGeneralSettings& g) { g.SetSampleTime(period); });
  });
  TrvConnectSetting(state, "cbGraphicsFreq", "changed", [](TrvGuiState& s, GtkWidget* w) {
    const double period = TrvSamplePeriodAt(gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
    if (period > 0.0) General(s).SetFrameTime(period);
  });
  TrvConnectSetting(state, "cbGraphicsRes", "changed", [](TrvGuiState& s, GtkWidget* w) {
    int width = 0;
    int height = 0;
    if (!TrvWindowResolutionAt(gtk_combo_box_get_active(GTK_COMBO_BOX(w)), width, height)) return;
    General(s).SetWindowSize(width, height);
    TrvRefreshStatusBar(s);
  });
}
