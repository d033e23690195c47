#include "gui/run_flow.h"

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window_handlers.h"
#include "gui/main_window_refresh.h"
#include "gui/results_views.h"
#include "gui/translation.h"
#include "gui/window_controls.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "realtime/real_time_engine.h"
#include "simulation/runtime_state.h"

namespace {

const char* const kRunControls[] = {"bToolRun", "run1"};
// Pages of the plot window opened after a run.
const int kFirstPage = 0;
const int kStepResponsePage = 12;

bool SeriesUnderWay(const TrvSystemSettings& system) {
  return system.GetCurrentStep() > 0 && system.GetCurrentStep() < system.GetStepRepeats();
}

void SetRunSensitive(TrvGuiState& state, bool sensitive) {
  for (const char* name : kRunControls) {
    if (GtkWidget* w = TrvControl(state, name)) gtk_widget_set_sensitive(w, sensitive);
  }
}

// Clicks and key presses that queued up while the loop was blocked by the run are handled
// while Run is still insensitive, so none of them starts another run.
void DropQueuedInput() {
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

std::string RunSummary(TrvExperimentSettings& experiment, const TrvRunOutcome& outcome) {
  return std::string(_("Run finished after ")) + TrvFormatDouble(outcome.seconds) +
         _(" s; time on target ") +
         TrvFormatDouble(experiment.GetOutputSettings()->GetTimeOnTarget()) + " s";
}

void RunOnce(TrvGuiState& state, TrvExperimentSettings& experiment) {
  TrvSystemSettings& system = *experiment.GetSystemSettings();
  const bool stepTask = experiment.GetGeneralSettings()->GetTaskType() == TrvTask::kStep;
  // Decided from the experiment, so a loaded half-done series continues and a finished one
  // (or none) starts anew.
  if (stepTask && !SeriesUnderWay(system)) {
    experiment.GetOutputSettings()->ClearStepResults();
    system.SetCurrentStep(0);
  }
  TrvRunOutcome outcome;
  {
    TrvBusyCursor busy(state, _("Running the experiment..."));
    outcome = state.runOnce ? state.runOnce(state) : TrvRunInTrackingWindow(state);
  }
  DropQueuedInput();
  using Kind = TrvRunOutcome::Kind;
  if (outcome.kind == Kind::kCompleted) {
    // A failed step run does not count in the series.
    if (stepTask) system.SetCurrentStep(system.GetCurrentStep() + 1);
    state.resultsCleared = false;
    state.unsavedChanges = true;
  }
  TrvRefreshMainWindow(state);
  TrvRebuildRawResultsView(state);
  if (outcome.kind == Kind::kNotStarted) {
    std::string text = _("The experiment could not be started.");
    if (!outcome.reason.empty()) text += "\n" + outcome.reason;
    state.messages.show(TrvMessageDialogs::Kind::kError, text);
    return;
  }
  if (outcome.kind == Kind::kRefused) {
    state.messages.show(
        TrvMessageDialogs::Kind::kInformation,
        _("Experiment Terminated prematurely, post experiment data processing may yield faulty "
          "results."));
    return;
  }
  TrvSetStatus(state, RunSummary(experiment, outcome));
  if (stepTask) {
    if (state.openPlotWindowAt) state.openPlotWindowAt(state, kStepResponsePage);
    return;
  }
  if (state.messages.ask(_("Experiment completed successfully. Do you want to view the "
                           "graphical results now?")) &&
      state.openPlotWindowAt) {
    state.openPlotWindowAt(state, kFirstPage);
  }
}

}  // namespace

void TrvRunExperiment(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr || state.running) return;
  state.running = true;
  SetRunSensitive(state, false);
  try {
    RunOnce(state, *experiment);
  } catch (...) {
    experiment->GetOutputSettings()->ClearStepResults();
    state.controller->ResetRealTimeEngine();
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        _("An unknown error occurred while running/analyzing the experiment"));
  }
  state.running = false;
  SetRunSensitive(state, true);
  TrvRefreshRunLabel(state);
}

TrvRunOutcome TrvRunInTrackingWindow(TrvGuiState& state) {
  TrvExperimentController& controller = *state.controller;
  TrvRunOutcome outcome;
  // The engine copies window mode, size and frame period when it is given the experiment,
  // so it must be made after the last change of them, step runs included.
  controller.ResetRealTimeEngine();
  TrvRealTimeEngine* engine = controller.GetRealTimeEngine();
  const TrvMatrix* frame = engine->Run();
  if (TrvMatrix::IsErrorMatrix(frame)) {
    outcome.kind = TrvRunOutcome::Kind::kNotStarted;
    outcome.reason = frame->GetError();
  } else if (frame == nullptr || !frame->IsValid()) {
    outcome.kind = TrvRunOutcome::Kind::kRefused;
  } else {
    const TrvRuntimeState* run = engine->GetRuntimeState();
    outcome.seconds = run != nullptr ? run->ElapsedRunTime() : 0.0;
    outcome.kind = controller.FoldAndAnalyse(frame, outcome.seconds)
                       ? TrvRunOutcome::Kind::kCompleted
                       : TrvRunOutcome::Kind::kRefused;
  }
  controller.ResetRealTimeEngine();
  return outcome;
}

void TrvRefreshRunLabel(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  GtkWidget* run = TrvControl(state, "bToolRun");
  if (experiment == nullptr || run == nullptr) return;
  const bool continues = state.stepMode && SeriesUnderWay(*experiment->GetSystemSettings());
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(run), continues ? _("Continue Step") : _("Run"));
}

void TrvConnectRunHandlers(TrvGuiState& state) {
  TrvConnectHandler(state, "bToolRun", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { TrvRunExperiment(s); });
  for (const char* name : {"bToolShowPlot", "bOutShowPlot"}) {
    TrvConnectHandler(state, name, "clicked", [](TrvGuiState& s, GtkWidget*) {
      if (s.openPlotWindow) s.openPlotWindow(s);
    });
  }
}
