#include "gui/run_flow.h"

#include "analysis/plotter.h"
#include "analysis/run_timing.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "gui/gui_state.h"
#include "gui/main_window_handlers.h"
#include "gui/main_window_refresh.h"
#include "gui/results_views.h"
#include "gui/translation.h"
#include "gui/window_controls.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "realtime/real_time_engine.h"
#include "simulation/frame_source.h"
#include "simulation/run_session.h"

namespace {

const char* const kRunControls[] = {"bToolRun", "run1"};
// Pages of the plot window opened after a run.
const int kFirstPage = 0;
const int kStepResponsePage = 12;

// While a run lasts nothing of the main window takes input: clicks queued meanwhile land on
// insensitive controls and are dropped.
void SetRunSensitive(TrvGuiState& state, bool sensitive) {
  for (const char* name : kRunControls) {
    if (GtkWidget* w = TrvControl(state, name)) gtk_widget_set_sensitive(w, sensitive);
  }
  if (GtkWidget* content = TrvControl(state, "vbox1")) gtk_widget_set_sensitive(content, sensitive);
}

// Clicks and key presses that queued up while the loop was blocked by the run are handled
// while Run is still insensitive, so none of them starts another run.
void DropQueuedInput() {
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

std::string RunSummary(TrvExperimentSettings& experiment, double seconds,
                       const TrvRunTiming& timing) {
  return std::string(_("Run finished after ")) + TrvFormatDouble(seconds) +
         _(" s; time on target ") +
         TrvFormatDouble(experiment.GetOutputSettings()->GetTimeOnTarget()) + " s; " +
         TrvRunTimingLine(timing);
}

// Why the loop of experiment cannot be run, or empty. The tracking window would run a loop
// that failed to set up as an idle default and call it a success, with the subject at it.
std::string LoopProblem(TrvExperimentSettings& experiment) {
  TrvRunSetup setup;
  {
    TrvMessageGuard quiet([](const std::string&) {});
    TrvRunSession session;
    setup = session.Prepare(&experiment);
  }
  if (!setup.dynamicsSet) return _("the task system could not be built from the experiment");
  if (!setup.loopInitialised) {
    return _(
        "the control loop could not be initialised (is the input delay shorter than the "
        "experiment time?)");
  }
  return "";
}

// One pass of the frame source through the controller; the run's duration in seconds.
double RunSource(TrvGuiState& state) {
  TrvExperimentController& controller = *state.controller;
  // The engine copies window mode, size and frame period when it is given the experiment,
  // so it must be made after the last change of them, step runs included.
  controller.ResetRealTimeEngine();
  TrvFrameSource& source =
      state.frameSource != nullptr ? *state.frameSource : *controller.GetRealTimeEngine();
  controller.RunAndAnalyse(source);
  const double seconds = source.GetRunSeconds();
  // Every run starts on an engine that has never run.
  controller.ResetRealTimeEngine();
  return seconds;
}

void RunOnce(TrvGuiState& state, TrvExperimentSettings& experiment) {
  const std::string problem = LoopProblem(experiment);
  if (!problem.empty()) {
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("The run did not take place: ")) + problem);
    return;
  }
  const bool stepTask = TrvIsStepTask(experiment);
  // Decided from the experiment, so a loaded half-done series continues and a finished one
  // (or none) starts anew.
  if (stepTask && !TrvStepSeriesOpen(experiment)) TrvStartStepSeries(experiment);
  double seconds = 0.0;
  {
    TrvBusyCursor busy(state, _("Running the experiment..."));
    seconds = RunSource(state);
  }
  DropQueuedInput();
  const TrvRunOutcome outcome = state.controller->GetRunOutcome();
  if (outcome.result == TrvRunResult::kAnalysed) {
    // A failed step run does not count in the series.
    if (stepTask) TrvFinishStepRun(experiment);
    state.unsavedChanges = true;
    TrvUpdateSubjectFits(state);
  }
  TrvRefreshMainWindow(state);
  TrvRebuildRawResultsView(state);
  if (outcome.result == TrvRunResult::kNotStarted) {
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("The run did not take place: ")) + outcome.text);
    return;
  }
  // A step run ends itself once the target is held; any other run that ended before its
  // time has too few samples for a sound analysis.
  if (outcome.result != TrvRunResult::kAnalysed || (!stepTask && outcome.EndedEarly())) {
    state.messages.show(
        TrvMessageDialogs::Kind::kInformation,
        _("Experiment Terminated prematurely, post experiment data processing may yield faulty "
          "results."));
    return;
  }
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  TrvRunTiming timing;
  if (raw != nullptr) {
    timing = TrvComputeRunTiming(*raw, experiment.GetGeneralSettings()->GetSampleTime());
  }
  TrvSetStatus(state, RunSummary(experiment, seconds, timing));
  const std::string warning = TrvRunTimingWarning(timing);
  if (!warning.empty()) state.messages.show(TrvMessageDialogs::Kind::kWarning, warning);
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

void TrvRefreshRunLabel(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  GtkWidget* run = TrvControl(state, "bToolRun");
  if (experiment == nullptr || run == nullptr) return;
  const bool continues = state.stepMode && TrvStepSeriesOpen(*experiment);
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(run), continues ? _("Continue Step") : _("Run"));
}

void TrvConnectRunHandlers(TrvGuiState& state) {
  if (state.controller != nullptr) {
    TrvGuiState* s = &state;
    state.controller->SetEarlyRunQuestion([s](double seconds) {
      const TrvExperimentSettings* experiment = TrvCurrentExperiment(*s);
      const double planned =
          experiment == nullptr ? 0.0 : experiment->GetGeneralSettings()->GetExperimentTime();
      gchar* text = g_strdup_printf(
          _("The run ended after %s s of %s s. Keep it beside the stored runs? (Cancel leaves it "
            "out; the stored runs stay as they are.)"),
          TrvFormatDouble(seconds).c_str(), TrvFormatDouble(planned).c_str());
      const bool keep = s->messages.ask(text);
      g_free(text);
      return keep;
    });
  }
  TrvConnectHandler(state, "bToolRun", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { TrvRunExperiment(s); });
  for (const char* name : {"bToolShowPlot", "bOutShowPlot"}) {
    TrvConnectHandler(state, name, "clicked", [](TrvGuiState& s, GtkWidget*) {
      if (s.openPlotWindow) s.openPlotWindow(s);
    });
  }
}
