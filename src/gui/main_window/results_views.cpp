#include "gui/main_window/results_views.h"

#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/saturation.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

// Shows one column of a statistics table in three labels: row 0 the mean, row 1 the deviation, row
// 2 the rms. It takes ownership of table and disposes of it on every call, shown or not, so
// callers hand over the engine's return value directly and must not keep it.
void ShowStatistics(TrvGuiState& state, TrvMatrix* table, bool hasResults, int axis,
                    const char* mean, const char* deviation, const char* rms) {
  const char* names[] = {mean, deviation, rms};
  // Axis is 1 or 2 and its column is axis - 1. A table with one column therefore serves axis 1,
  // while axis 2 shows "No Results" instead of reading past the edge.
  const bool usable = hasResults && table != nullptr && table->IsValid() && table->Rows() >= 3 &&
                      table->Cols() >= axis;
  for (int row = 0; row < 3; ++row) {
    // A value is one line: wrapping would keep the width of the first text it showed.
    if (GtkWidget* label = TrvControl(state, names[row])) {
      gtk_label_set_line_wrap(GTK_LABEL(label), FALSE);
    }
    TrvSetLabel(state, names[row],
                usable ? TrvFormatDouble(table->At(row, axis - 1)) : _("No Results"));
  }
  TrvMatrix::Dispose(table);
}

// How long the recorded run lasted, s. Time on target counts every sample of the run, but only
// the measurement window is logged: a run that logged its whole window lasted the experiment
// time, one that ended early lasted its rows (after the run-in when the window is at the end).
double RecordedSeconds(const TrvExperimentSettings& experiment) {
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double period = general.GetSampleTime();
  if (raw == nullptr || !raw->IsValid() || raw->Rows() == 0 || !(period > 0.0)) {
    return general.GetExperimentTime();
  }
  // The first run's rows: runs kept beside it (ended early) follow them.
  int rows = raw->Rows();
  const TrvMatrix* ends = experiment.GetOutputSettings()->GetRunEndTable();
  if (ends != nullptr && ends->IsValid() && ends->Cols() >= 1 && ends->At(0, 0) >= 1 &&
      ends->At(0, 0) < rows) {
    rows = static_cast<int>(ends->At(0, 0));
  }
  if (rows >= general.GetSampleCount()) return general.GetExperimentTime();
  double seconds = rows * period;
  if (general.GetMeasurementWindow() == kTrvWindowAtEnd && !TrvIsStepTask(experiment)) {
    seconds += general.GetExperimentTime() - general.GetMeasurementTime();
  }
  return seconds;
}

// The fit kept with the results, of the model chosen automatically.
std::string FitLine(const TrvAnalysisResults& results) {
  // An empty string clears the label, so no fit of an earlier experiment stays visible.
  if (results.GetSubjectFits() == nullptr) return "";
  const TrvSubjectFit& fit = results.GetSubjectFits()->Chosen();
  if (!fit.ok) return std::string(_("Subject model: no reliable fit: ")) + fit.problem;
  // Formats one parameter with its error, for example "TL 0.5 ± 0.1 s"; the units carry their own
  // leading space, and K passes none.
  const auto parameter = [](const char* name, double value, double error, const char* unit) {
    return std::string(name) + " " + TrvFormatDouble(value) + " \u00b1 " + TrvFormatDouble(error) +
           unit;
  };
  return std::string(_("Subject model (")) + TrvSubjectModelName(fit.model) +
         "): " + parameter("K", fit.gain, fit.gainError, "") + ", " +
         parameter("TL", fit.lead, fit.leadError, " s") + ", " +
         parameter("TI", fit.lag, fit.lagError, " s") + ", " +
         parameter("tau", fit.delay, fit.delayError, " s");
}

// The step results of a step task, where other tasks show the fitted subject model.
std::string StepResultsLine(const TrvExperimentSettings& experiment, int axis) {
  // Each step adds difficulty and time, so steps of 3 bits in 0.8 s and 4 bits in 1.1 s read " 3 /
  // 0.8; 4 / 1.1;". The difficulty is that of the chosen axis, the time is common to both.
  const std::vector<TrvStepResult>& steps = experiment.GetOutputSettings()->GetStepResults();
  if (steps.empty()) return "";
  std::string text = _("Steps (difficulty in bits, time in s):");
  for (const TrvStepResult& step : steps) {
    const double difficulty = axis == 1 ? step.horizontalDifficulty : step.verticalDifficulty;
    text += " " + TrvFormatDouble(difficulty) + " / " + TrvFormatDouble(step.time) + ";";
  }
  return text;
}

// Times, sample rate, score and time on target of the run shown.
void ShowRunLabels(TrvGuiState& state, const TrvExperimentSettings& experiment, bool hasResults,
                   double score) {
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  TrvSetLabel(state, trv_widget::kRecordTime, TrvFormatDouble(general.GetExperimentTime()));
  const double period = general.GetSampleTime();
  TrvSetLabel(state, trv_widget::kSampleFrequency,
              period > 0.0 ? TrvFormatDouble(1.0 / period) : "");
  // A step task's forcing is constant: it has no score, fit or frequency table, only its
  // step results. Without results there is no score either: "0" would read as a perfect run.
  const bool stepTask = TrvIsStepTask(experiment);
  TrvSetLabel(state, trv_widget::kScore,
              !stepTask && hasResults ? std::to_string(static_cast<long long>(score)) + "%" : "");
  TrvSetLabel(state, trv_widget::kScoredTargetSize,
              TrvFormatDouble(experiment.GetSystemSettings()->GetTargetSize()));
  const double onTarget = experiment.GetOutputSettings()->GetTimeOnTarget();
  const bool recordedRun = experiment.GetOutputSettings()->GetRawData() != nullptr;
  TrvSetLabel(state, trv_widget::kTimeOnTarget, recordedRun ? TrvFormatDouble(onTarget) : "");
  const double recorded = RecordedSeconds(experiment);
  std::string percentage =
      TrvFormatDouble(recorded > 0.0 ? onTarget * 100.0 / recorded : 0.0) + "%";
  // A run that ended early is measured over the time it lasted, and says so.
  if (recorded < general.GetExperimentTime()) {
    gchar* over = g_strdup_printf(_(" of %s s"), TrvFormatDouble(recorded).c_str());
    percentage += over;
    g_free(over);
  }
  TrvSetLabel(state, trv_widget::kTimeOnTargetPercentage, recordedRun ? percentage : "");
}

// The fitted subject model, or a step task's step results, with a warning when the device
// stood at its limit.
void ShowFitLine(TrvGuiState& state, TrvExperimentSettings& experiment, int axis, bool hasResults) {
  GtkWidget* fit = TrvControl(state, trv_widget::kSubjectFit);
  if (fit == nullptr) return;
  const bool stepTask = TrvIsStepTask(experiment);
  std::string text = stepTask     ? StepResultsLine(experiment, axis)
                     : hasResults ? FitLine(*TrvResultsOf(state, axis))
                                  : "";
  const TrvSaturation saturation =
      hasResults && !stepTask ? TrvCountSaturation(experiment, axis) : TrvSaturation();
  if (!TrvSaturationWarning(saturation, axis).empty()) {
    text = std::string(_("WARNING: the device stood at its limit in ")) +
           TrvFormatDouble(100.0 * saturation.Share()) +
           _(" % of the window; Hp assumes a linear subject. ") + text;
  }
  gtk_label_set_text(GTK_LABEL(fit), text.c_str());
}

}  // namespace

// The null checks here also protect callers: once this returns true, the controller and its engine
// may be dereferenced. An axis other than 1 or 2 has no results.
bool TrvHasResults(const TrvGuiState& state, int axis) {
  if (state.controller == nullptr) return false;
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  if (engine == nullptr) return false;
  if (axis == 1) return engine->hasHorizontalResults();
  if (axis == 2) return engine->hasVerticalResults();
  return false;
}

bool TrvHasAnyResults(const TrvGuiState& state) {
  return TrvHasResults(state, 1) || TrvHasResults(state, 2);
}

TrvAnalysisResults* TrvResultsOf(const TrvGuiState& state, int axis) {
  if (!TrvHasResults(state, axis)) return nullptr;
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  return axis == 1 ? engine->getHorizontalResults() : engine->getVerticalResults();
}

void TrvRefreshOutputPage(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  const int axis = state.resultsAxis == 2 ? 2 : 1;
  const bool hasResults = TrvHasResults(state, axis);
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  const double score =
      hasResults ? (axis == 1 ? engine->getHorizontalScore() : engine->getVerticalScore()) : 0.0;
  ShowRunLabels(state, *experiment, hasResults, score);
  ShowStatistics(state, engine->getErrorStatistics(), hasResults, axis, trv_widget::kMeanError,
                 trv_widget::kStdError, trv_widget::kRmsError);
  ShowStatistics(state, engine->getInputStatistics(), hasResults, axis, trv_widget::kMeanInput,
                 trv_widget::kStdInput, trv_widget::kRmsInput);
  ShowStatistics(state, engine->getInputVelocityStatistics(), hasResults, axis,
                 trv_widget::kMeanVelocityInput, trv_widget::kStdVelocityInput,
                 trv_widget::kRmsVelocityInput);
  ShowFitLine(state, *experiment, axis, hasResults);
  {
    TrvRefreshScope refreshing(state);
    TrvSetComboIndex(state, trv_widget::kStatisticsAxis, axis - 1);
    TrvSetComboIndex(state, trv_widget::kAnalysisAxis, axis - 1);
  }
  if (GtkWidget* view = TrvControl(state, trv_widget::kNumericalResults)) {
    TrvRebuildFrequencyResultsView(
        GTK_TREE_VIEW(view), TrvIsStepTask(*experiment) ? nullptr : TrvResultsOf(state, axis));
  }
}
