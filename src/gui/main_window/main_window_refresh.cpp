#include "gui/main_window/main_window_refresh.h"

#include <memory>

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"
#include "experiment/sample_rates.h"
#include "experiment/setting_codes.h"
#include "experiment/window_resolutions.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/engine_texts.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/run_label.h"
#include "gui/main_window/setting_bindings.h"
#include "gui/main_window/window_controls.h"
#include "numerics/number_format.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"

namespace {

// Numerator and denominator texts of a coefficient table; empty texts for none.
void ShowTransferFunction(TrvGuiState& state, const TrvMatrix* table, const char* numeratorName,
                          const char* denominatorName) {
  std::string numerator;
  std::string denominator;
  if (table != nullptr && table->IsValid()) {
    TrvFunctionTF function;
    function.SetFromMatrix(*table);
    if (function.HasNumerator()) numerator = function.GetNumerator()->ToString();
    if (function.HasDenominator()) denominator = function.GetDenominator()->ToString();
  }
  TrvSetLabel(state, numeratorName, numerator);
  TrvSetLabel(state, denominatorName, denominator);
}

void ShowGeneral(TrvGuiState& state, const TrvGeneralSettings& general,
                 const TrvSystemSettings& system) {
  const int task = general.GetTaskType();
  if (task >= TrvTask::kPursuit && task <= TrvTask::kStep) {
    TrvSetComboIndex(state, "cbSysType", task - 1);
    TrvSetComboIndex(state, "cbSysType_2", task - 1);
  }
  const int dimension = general.GetDimension();
  if (dimension >= TrvDimension::kHorizontal && dimension <= TrvDimension::kBoth) {
    TrvSetComboIndex(state, "cbSysDim", dimension - 1);
    TrvSetComboIndex(state, "cbSysDim_2", dimension - 1);
  }
  const int deviceIndex = TrvDeviceIndexOf(general.GetInputDevice());
  if (deviceIndex >= 0) {
    TrvSetComboIndex(state, "cbInputDevice", deviceIndex);
    TrvSetComboIndex(state, "cbInputDevice_2", deviceIndex);
  }
  const int order = system.GetPredictorOrder();
  if (order >= 0 && order <= 2) TrvSetComboIndex(state, "cbPredictorOrder", order);
  TrvSetLabel(state, "lblRunCount", std::to_string(general.GetRunCount()));
  TrvSetComboIndex(state, "cbGraphicsFreq", TrvSampleRateIndexOf(general.GetFrameTime()));
  TrvSetComboIndex(state, "cbSysFreq", TrvSampleRateIndexOf(general.GetSampleTime()));
  TrvSetComboIndex(state, "cbGraphicsRes", TrvWindowResolutionIndexOf(general.GetWindowWidth()));
  TrvSetLabel(state, "lblSamplingTime", TrvFormatDouble(general.GetMeasurementTime()));
  TrvSetLabel(state, "lblSamplingCount", std::to_string(general.GetSampleCount()));
}

void ShowSpins(TrvGuiState& state, const TrvGeneralSettings& general,
               const TrvSystemSettings& system) {
  // The step limits are opened first, so that a stored pair is not clamped by the other.
  for (const char* name :
       {"sbStepTargMaxSize", "sbStepTargMinSize", "sbStepMaxDist", "sbStepMinDist"}) {
    GtkWidget* spin = TrvControl(state, name);
    if (spin == nullptr) continue;
    GtkAdjustment* adjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(spin));
    const bool size = std::string(name).find("Size") != std::string::npos;
    gtk_adjustment_set_lower(adjustment, size ? 0.01 : 0.25);
    gtk_adjustment_set_upper(adjustment, 1.0);
  }
  TrvSetSpinValue(state, "sbExperimentTime", general.GetExperimentTime());
  if (GtkWidget* preview = TrvControl(state, "sbPreviewTime")) {
    const double step = general.GetSampleTime();
    if (step > 0.0) gtk_spin_button_set_increments(GTK_SPIN_BUTTON(preview), step, 10.0 * step);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(preview), general.GetPreviewTime());
  }
  TrvSetSpinValue(state, "sbTargetSize", system.GetTargetSize());
  TrvSetSpinValue(state, "sbStepTargMaxSize", system.GetStepTargetMaxSize());
  TrvSetSpinValue(state, "sbStepTargMinSize", system.GetStepTargetMinSize());
  TrvSetSpinValue(state, "sbStepMaxDist", system.GetStepMaxDistance());
  TrvSetSpinValue(state, "sbStepMinDist", system.GetStepMinDistance());
  TrvSetSpinValue(state, "sbStepRepeats", system.GetStepRepeats());
  TrvSetSpinValue(state, "sbStepToT", system.GetStepTimeOnTarget());
  TrvApplyStepLimits(state);
}

// What makes the experiment as set unmeasurable, under the time settings where it is caused.
void ShowMeasurementWarnings(TrvGuiState& state, const TrvExperimentSettings& experiment) {
  GtkWidget* label = TrvControl(state, "lblMeasurementWarnings");
  if (label == nullptr) return;
  std::string text;
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) {
    text += (text.empty() ? "" : "\n") + warning;
  }
  gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

}  // namespace

void TrvRefreshMainWindow(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr || state.mainWindow == nullptr) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  const TrvSystemSettings& system = *experiment->GetSystemSettings();
  const TrvInputSettings& input = *experiment->GetInputSettings();
  {
    // What the controls emit while they are set must not write the shown (possibly
    // rounded or clamped) values back into the experiment.
    TrvRefreshScope refreshing(state);
    ShowGeneral(state, general, system);
    ShowTransferFunction(state, system.GetHorizontalSystem(), "tbHorNumHs", "tbHorDenomHs");
    ShowTransferFunction(state, system.GetVerticalSystem(), "tbVertNumHs", "tbVertDenomHs");
    TrvShowBindings(state, *experiment);
    ShowTransferFunction(state, input.GetMouseFilter(), "tbMouseNumHs", "tbMouseDenomHs");
    ShowTransferFunction(state, input.GetJoystickFilter(), "tbJoyNumHs", "tbJoyDenomHs");
    ShowTransferFunction(state, input.GetKeyboardFilter(), "tbKeyNumHs", "tbKeyDenomHs");
    ShowSpins(state, general, system);
    state.stepMode = general.GetTaskType() == TrvTask::kStep;
    const int dimension = general.GetDimension();
    if (dimension == TrvDimension::kVertical) state.resultsAxis = 2;
    if (dimension == TrvDimension::kHorizontal) state.resultsAxis = 1;
    TrvApplyEnabling(state);
    TrvRefreshRunLabel(state);
    TrvRebuildSineList(state, 0);
    TrvRebuildSineList(state, 1);
    TrvRefreshOutputPage(state);
  }
  ShowMeasurementWarnings(state, *experiment);
  TrvRefreshStatusBar(state);
  TrvRefreshTitle(state);
}

void TrvRefreshStatusBar(TrvGuiState& state) {
  if (TrvExperimentSettings* experiment = TrvCurrentExperiment(state)) {
    TrvSetStatus(state, experiment->Summary(TrvTranslateEngineText));
  }
}

void TrvRefreshTitle(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr || state.mainWindow == nullptr) return;
  std::string title =
      std::string(_("Tarvik")) + " - " + experiment->GetGeneralSettings()->GetExperimentName();
  if (state.unsavedChanges) title += "*";
  gtk_window_set_title(GTK_WINDOW(state.mainWindow), title.c_str());
}

void TrvMarkChanged(TrvGuiState& state) {
  if (state.unsavedChanges) return;
  state.unsavedChanges = true;
  TrvRefreshTitle(state);
}
