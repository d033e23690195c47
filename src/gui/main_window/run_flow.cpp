#include "gui/main_window/run_flow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/plotter.h"
#include "analysis/run_timing.h"
#include "analysis/saturation.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/recovery.h"
#include "gui/main_window/results_lists.h"
#include "gui/main_window/run_label.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/warning_lines.h"
#include "realtime/real_time_engine.h"
#include "simulation/frame_source.h"

namespace {

const char* const kRunControls[] = {trv_widget::kToolRun};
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
                       const TrvRunTiming& timing, const std::string& priority) {
  return std::string(_("Run finished after ")) + TrvFormatDouble(seconds) +
         _(" s; time on target ") +
         TrvFormatDouble(experiment.GetOutputSettings()->GetTimeOnTarget()) + " s; " +
         TrvRunTimingLine(timing) + (priority.empty() ? "" : "; " + priority);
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

// What a finished run is warned of: the engines' lines that were not there before it, a late
// clock, and each analysed axis whose device stood at its limit.
std::vector<std::string> FinishedRunWarnings(TrvExperimentSettings& experiment,
                                             const std::vector<std::string>& runLines,
                                             const std::vector<std::string>& setupLines,
                                             const TrvRunTiming& timing) {
  std::vector<std::string> warnings;
  for (const std::string& line : runLines) {
    if (std::find(setupLines.begin(), setupLines.end(), line) == setupLines.end()) {
      warnings.push_back(line);
    }
  }
  const std::string timingWarning = TrvRunTimingWarning(timing);
  if (!timingWarning.empty()) warnings.push_back(timingWarning);
  for (int axis : TrvIsStepTask(experiment)
                      ? std::vector<int>()
                      : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    const std::string saturated = TrvSaturationWarning(TrvCountSaturation(experiment, axis), axis);
    if (!saturated.empty()) warnings.push_back(saturated);
  }
  return warnings;
}

// A run that was analysed: its summary in the status bar, what it was warned of in one box,
// and the plot window offered at the page of its task.
void ReportAnalysedRun(TrvGuiState& state, TrvExperimentSettings& experiment, double seconds,
                       const std::vector<std::string>& runLines,
                       const std::vector<std::string>& setupWarnings) {
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  TrvRunTiming timing;
  if (raw != nullptr) {
    timing = TrvComputeRunTiming(*raw, experiment.GetGeneralSettings()->GetSampleTime());
  }
  const std::vector<std::string> warnings =
      FinishedRunWarnings(experiment, runLines, setupWarnings, timing);
  std::string summary =
      RunSummary(experiment, seconds, timing, state.controller->GetLastRunPriority());
  if (!warnings.empty()) summary += "; " + warnings.back();
  TrvSetStatus(state, summary);
  if (!warnings.empty()) {
    std::string list;
    for (const std::string& line : warnings) list += (list.empty() ? "" : "\n") + line;
    state.messages.show(TrvMessageDialogs::Kind::kWarning, list);
  }
  if (TrvIsStepTask(experiment)) {
    if (state.openPlotWindowAt) state.openPlotWindowAt(state, kStepResponsePage);
    return;
  }
  if (state.messages.ask(_("Experiment completed successfully. Do you want to view the "
                           "graphical results now?")) &&
      state.openPlotWindowAt) {
    state.openPlotWindowAt(state, kFirstPage);
  }
}

void RunOnce(TrvGuiState& state, TrvExperimentSettings& experiment) {
  // The controller refuses what cannot be run, with its reason, before any window opens.
  // What setting up the loop warns of comes before every run of this experiment: not news of
  // this one, so it stays out of the box after the run.
  std::vector<std::string> setupWarnings;
  {
    TrvMessageGuard quiet([](const std::string&) {});
    TrvWarningLines warnings;
    state.controller->StartProblem();
    setupWarnings = warnings.Lines();
  }
  const bool stepTask = TrvIsStepTask(experiment);
  double seconds = 0.0;
  // What the engines warned of during the run and its analysis, listed in one box after it.
  TrvWarningLines runWarnings;
  {
    TrvBusyCursor busy(state, _("Running the experiment..."));
    seconds = RunSource(state);
  }
  DropQueuedInput();
  const TrvRunOutcome outcome = state.controller->GetRunOutcome();
  if (outcome.result == TrvRunResult::kAnalysed) {
    state.unsavedChanges = true;
    TrvKeepRecovery(state);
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
  ReportAnalysedRun(state, experiment, seconds, runWarnings.Lines(), setupWarnings);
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
  TrvConnectHandler(state, trv_widget::kToolRun, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { TrvRunExperiment(s); });
  for (const char* name : {trv_widget::kToolShowPlot, trv_widget::kShowPlotWindow}) {
    TrvConnectHandler(state, name, "clicked", [](TrvGuiState& s, GtkWidget*) {
      if (s.openPlotWindow) s.openPlotWindow(s);
    });
  }
}
