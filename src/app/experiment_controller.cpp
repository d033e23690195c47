#include "app/experiment_controller.h"

#include <algorithm>
#include <climits>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "app/step_difficulty.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"
#include "experiment/step_series.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/owned_matrix.h"
#include "realtime/real_time_engine.h"
#include "simulation/frame_source.h"
#include "simulation/run_session.h"

TrvExperimentController::TrvExperimentController() {
  experiment_ = new TrvExperimentSettings();
  realTimeEngine_ = new TrvRealTimeEngine();
  analysisEngine_ = new TrvAnalysisEngine();
  plotter_ = new TrvPlotter();
  realTimeEngine_->SetExperiment(experiment_);
  plotter_->SetExperiment(experiment_);
}

TrvExperimentController::~TrvExperimentController() {
  delete realTimeEngine_;
  delete analysisEngine_;
  delete experiment_;
  delete plotter_;
}

bool TrvExperimentController::RunAndAnalyse() {
  if (realTimeEngine_ == nullptr) return false;
  // The frame stays owned by the engine, so it is folded before the engine is replaced.
  const bool analysed = RunAndAnalyse(*realTimeEngine_);
  ResetRealTimeEngine();
  return analysed;
}

bool TrvExperimentController::RunAndAnalyse(TrvFrameSource& source) {
  if (analysisEngine_ == nullptr || plotter_ == nullptr || experiment_ == nullptr) return false;
  const std::string problem = StartProblem();
  if (!problem.empty()) return NotStarted(problem);
  const bool stepTask = TrvIsStepTask(*experiment_);
  // Decided from the experiment, so a loaded half-done series continues and a finished one
  // (or none) starts anew.
  if (stepTask && !TrvStepSeriesOpen(*experiment_)) StartStepSeries();
  onTargetBefore_ = experiment_->GetOutputSettings()->GetTimeOnTarget();
  const TrvMatrix* frame = source.RunExperiment(experiment_);
  // Only a real run has a priority to tell of; a simulated one has none.
  lastRunPriority_ = &source == realTimeEngine_ ? realTimeEngine_->GetPriorityReport() : "";
  if (frame == nullptr || !frame->IsValid()) {
    const std::string error = source.GetRunError();
    return NotStarted(error.empty() ? "the run delivered no frame" : error);
  }
  // A frame the fold refuses is a run without valid data, not a success; a failed step run
  // does not count in the series.
  if (!FoldAndAnalyse(frame, source.GetRunSeconds(), source.GetLimitCount())) return false;
  if (stepTask) TrvFinishStepRun(*experiment_);
  return true;
}

bool TrvExperimentController::NotStarted(const std::string& why) {
  outcome_ = TrvRunOutcome();
  outcome_.result = TrvRunResult::kNotStarted;
  outcome_.text = why;
  return false;
}

std::string TrvExperimentController::StartProblem() const {
  if (experiment_ == nullptr) return "there is no experiment";
  const std::string delay = TrvInputDelayProblem(*experiment_);
  if (!delay.empty()) return delay;
  // A table a file brought in (not typed, so never checked) that the loop cannot step with
  // finite numbers would log a run of nothing but overflow.
  const TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  const double dt = general->GetSampleTime();
  const TrvSystemSettings* systems = experiment_->GetSystemSettings();
  for (int axis : TrvAnalysedAxes(general->GetDimension())) {
    const TrvMatrix* element =
        axis == 1 ? systems->GetHorizontalSystem() : systems->GetVerticalSystem();
    if (element == nullptr || !(dt > 0.0)) continue;
    const std::string why = TrvCheckSimulatable(*element, dt, 3);
    if (!why.empty()) {
      return std::string("the ") + (axis == 1 ? "horizontal" : "vertical") +
             " controlled element cannot be simulated: " + why;
    }
  }
  const TrvMatrix* filter =
      TrvDeviceFilter(*experiment_->GetInputSettings(), general->GetInputDevice());
  if (filter != nullptr && dt > 0.0) {
    const std::string why = TrvCheckSimulatable(*filter, dt, 3);
    if (!why.empty()) return "the input filter cannot be simulated: " + why;
  }
  // Set up as a run would, without a window: a window run would otherwise go on with the
  // dynamics engine's idle default loop and call it a success, with the subject at it.
  // The set-up draws a step task's target and distances; the run draws its own, and until
  // then the experiment keeps what it had.
  TrvSystemSettings* system = experiment_->GetSystemSettings();
  const double target = system->GetStepTargetSize();
  const double horizontal = system->GetStepHorizontalDistance();
  const double vertical = system->GetStepVerticalDistance();
  TrvRunSetup setup;
  {
    TrvMessageGuard quiet([](const std::string&) {});
    TrvRunSession session;
    setup = session.Prepare(experiment_);
  }
  system->SetStepTargetSize(target);
  system->SetStepHorizontalDistance(horizontal);
  system->SetStepVerticalDistance(vertical);
  if (!setup.dynamicsSet) return "the task system could not be built from the experiment";
  if (!setup.loopInitialised) return "the control loop could not be initialised";
  return "";
}

void TrvExperimentController::StartStepSeries() {
  if (experiment_ != nullptr) TrvStartStepSeries(*experiment_);
}

bool TrvExperimentController::Refuse(const std::string& why) {
  outcome_.result = TrvRunResult::kFrameRefused;
  outcome_.text = why;
  return false;
}

bool TrvExperimentController::FoldAndAnalyse(const TrvMatrix* frame, double runSeconds,
                                             const TrvRunLimitCount& limits) {
  if (analysisEngine_ == nullptr || plotter_ == nullptr || experiment_ == nullptr) return false;
  // Only a frame of the logged columns can be stored; anything else would reset the run
  // count while the stored table stays.
  if (frame == nullptr) return Refuse("no frame");
  if (!frame->IsValid()) return Refuse("the frame is not valid");
  if (frame->Cols() != TrvOutputSettings::kRawDataColumns) {
    return Refuse("the frame has " + std::to_string(frame->Cols()) + " columns instead of " +
                  std::to_string(TrvOutputSettings::kRawDataColumns));
  }
  TrvOutputSettings* output = experiment_->GetOutputSettings();
  const TrvMatrix* stored = output->GetRawData();
  const bool meetsStoredRuns = stored != nullptr && stored->IsValid() && stored->Rows() > 0;
  if (keepEarlyRun_ && meetsStoredRuns && !TrvIsStepTask(*experiment_) &&
      frame->Rows() < experiment_->GetGeneralSettings()->GetSampleCount()) {
    // An early end (Escape) must not cut the stored runs or their average to its length.
    output->SetTimeOnTarget(onTargetBefore_);
    if (!keepEarlyRun_(runSeconds)) return Refuse("the run ended early and was not stored");
    if (!KeepBeside(*frame)) return Refuse("the run could not be kept beside the stored runs");
  } else {
    if (!FoldFrame(*frame, limits))
      return Refuse("the frame could not be copied into the experiment");
    onTargetBefore_ = output->GetTimeOnTarget();
    if (TrvIsStepTask(*experiment_)) AddStepResult(runSeconds);
  }
  analysisEngine_->Analyse(experiment_);
  HandOverResults();
  outcome_.result = TrvRunResult::kAnalysed;
  outcome_.text.clear();
  outcome_.loggedSamples = frame->Rows();
  outcome_.expectedSamples = experiment_->GetGeneralSettings()->GetSampleCount();
  return true;
}

bool TrvExperimentController::FoldFrame(const TrvMatrix& frame, const TrvRunLimitCount& limits) {
  TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  TrvOutputSettings* output = experiment_->GetOutputSettings();
  const TrvMatrix* stored = output->GetRawData();
  // A stored table of other columns (loaded from a file) cannot be averaged element by
  // element with this frame; the new run then starts a fresh average instead.
  const bool average = general->GetAverageRuns() && stored != nullptr && stored->IsValid() &&
                       stored->Cols() == frame.Cols();
  if (!average) {
    if (!output->SetRawData(&frame)) return false;
    output->SetLimitCount(limits);
    general->SetRunCount(1);
    return true;
  }

  // Mean over the common length: the longer of the two tables is cut. Runs kept beside the
  // average (ended early) are not part of it.
  const TrvMatrix* ends = output->GetRunEndTable();
  const bool beside = ends != nullptr && ends->IsValid() && ends->Cols() >= 1 && ends->Rows() > 1 &&
                      ends->At(0, 0) >= 1 && ends->At(0, 0) < stored->Rows();
  const int averaged = beside ? static_cast<int>(ends->At(0, 0)) : stored->Rows();
  const int rows = std::min(averaged, frame.Rows());
  TrvOwnedMatrix sum(stored->SubMatrix(0, 0, rows, -1));
  const TrvOwnedMatrix run(frame.SubMatrix(0, 0, rows, -1));
  if (!sum->IsValid() || !run->IsValid()) return false;
  // A damaged file may carry a count below 1 or near INT_MAX; keep the weights sane.
  const long long n = std::max(0, general->GetRunCount());
  *sum *= static_cast<double>(n);
  *sum += *run;
  *sum *= 1.0 / static_cast<double>(n + 1);
  TrvMatrix* runEnd = nullptr;
  if (beside) {
    // The runs kept beside follow the new average unchanged.
    const int kept = stored->Rows() - averaged;
    TrvOwnedMatrix joined(new TrvMatrix(rows + kept, stored->Cols()));
    const TrvOwnedMatrix after(stored->SubMatrix(averaged, 0, kept, -1));
    if (!joined->IsValid() || !after->IsValid() || !joined->SetSubMatrix(*sum, 0, 0) ||
        !joined->SetSubMatrix(*after, rows, 0)) {
      return false;
    }
    sum.reset(joined.release());
    runEnd = new TrvMatrix(ends->Rows(), 1);
    for (int r = 0; r < ends->Rows(); ++r) runEnd->At(r, 0) = ends->At(r, 0) - (averaged - rows);
  } else {
    runEnd = new TrvMatrix(1, 1);
    runEnd->At(0, 0) = rows;
  }
  if (!output->AdoptRawData(sum.release())) {
    delete runEnd;
    return false;
  }
  general->SetRunCount(static_cast<int>(std::min<long long>(n + 1, INT_MAX)));
  output->SetRunEndTable(runEnd);
  output->SetLimitCount(TrvJoinLimitCounts(output->GetLimitCount(), limits));
  return true;
}

bool TrvExperimentController::KeepBeside(const TrvMatrix& frame) {
  TrvOutputSettings* output = experiment_->GetOutputSettings();
  const TrvMatrix& stored = *output->GetRawData();
  if (stored.Cols() != frame.Cols()) return false;
  TrvOwnedMatrix joined(new TrvMatrix(stored.Rows() + frame.Rows(), stored.Cols()));
  if (!joined->IsValid() || !joined->SetSubMatrix(stored, 0, 0) ||
      !joined->SetSubMatrix(frame, stored.Rows(), 0)) {
    return false;
  }
  // The run-end table gains the end of the new run; a missing one counts the stored rows as
  // one run.
  const TrvMatrix* ends = output->GetRunEndTable();
  const int endRows = ends != nullptr && ends->IsValid() && ends->Cols() >= 1 ? ends->Rows() : 0;
  TrvOwnedMatrix runEnds(new TrvMatrix(endRows + (endRows == 0 ? 2 : 1), 1));
  if (!runEnds->IsValid()) return false;
  for (int r = 0; r < endRows; ++r) runEnds->At(r, 0) = ends->At(r, 0);
  if (endRows == 0) runEnds->At(0, 0) = stored.Rows();
  runEnds->At(runEnds->Rows() - 1, 0) = joined->Rows();
  if (!output->AdoptRawData(joined.release())) return false;
  return output->SetRunEndTable(runEnds.release());
}

void TrvExperimentController::AddStepResult(double runSeconds) {
  const TrvSystemSettings* system = experiment_->GetSystemSettings();
  const double w = system->GetStepTargetSize();
  TrvStepResult result;
  result.horizontalDifficulty = TrvStepDifficulty(w, system->GetStepHorizontalDistance());
  result.verticalDifficulty = TrvStepDifficulty(w, system->GetStepVerticalDistance());
  result.time = runSeconds;
  experiment_->GetOutputSettings()->AddStepResult(result);
}

void TrvExperimentController::HandOverResults() {
  // The plotter must never keep a results object that the analysis has replaced.
  plotter_->SetHorizontalResults(
      analysisEngine_->hasHorizontalResults() ? analysisEngine_->getHorizontalResults() : nullptr);
  plotter_->SetVerticalResults(
      analysisEngine_->hasVerticalResults() ? analysisEngine_->getVerticalResults() : nullptr);
}

void TrvExperimentController::ClearResults() {
  // The plotter lets go first: the results it refers to are destroyed next.
  plotter_->SetHorizontalResults(nullptr);
  plotter_->SetVerticalResults(nullptr);
  analysisEngine_->ClearResults();
}

bool TrvExperimentController::AnalyseLoaded() {
  analysisEngine_->Analyse(experiment_);
  HandOverResults();
  return true;
}

void TrvExperimentController::ResetRealTimeEngine() {
  delete realTimeEngine_;
  realTimeEngine_ = new TrvRealTimeEngine();
  realTimeEngine_->SetExperiment(experiment_);
}

void TrvExperimentController::NewExperiment() {
  TrvExperimentSettings* fresh = new TrvExperimentSettings();
  realTimeEngine_->SetExperiment(fresh);
  plotter_->SetExperiment(fresh);
  delete experiment_;
  experiment_ = fresh;
}
