#include "app/experiment_controller.h"

#include <algorithm>
#include <climits>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "app/step_difficulty.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "realtime/real_time_engine.h"
#include "simulation/runtime_state.h"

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
  if (analysisEngine_ == nullptr || realTimeEngine_ == nullptr || plotter_ == nullptr ||
      experiment_ == nullptr) {
    return false;
  }
  // The frame stays owned by the engine, so it is folded before the engine is replaced.
  const TrvMatrix* frame = realTimeEngine_->Run();
  if (frame == nullptr || !frame->IsValid()) {
    ResetRealTimeEngine();
    return false;
  }
  const TrvRuntimeState* state = realTimeEngine_->GetRuntimeState();
  const double runSeconds = state != nullptr ? state->ElapsedRunTime() : 0.0;
  // A frame the fold refuses is a run without valid data, not a success.
  const bool folded = FoldAndAnalyse(frame, runSeconds);
  ResetRealTimeEngine();
  return folded;
}

bool TrvExperimentController::FoldAndAnalyse(const TrvMatrix* frame, double runSeconds) {
  if (analysisEngine_ == nullptr || plotter_ == nullptr || experiment_ == nullptr) return false;
  // Only a frame of the logged columns can be stored; anything else would reset the run
  // count while the stored table stays.
  if (frame == nullptr || !frame->IsValid() ||
      frame->Cols() != TrvOutputSettings::kRawDataColumns) {
    return false;
  }
  FoldFrame(*frame);
  if (experiment_->GetGeneralSettings()->GetTaskType() == TrvTask::kStep) AddStepResult(runSeconds);
  analysisEngine_->Analyse(experiment_);
  HandOverResults();
  return true;
}

void TrvExperimentController::FoldFrame(const TrvMatrix& frame) {
  TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  TrvOutputSettings* output = experiment_->GetOutputSettings();
  const TrvMatrix* stored = output->GetRawData();
  // A stored table of other columns (loaded from a file) cannot be averaged element by
  // element with this frame; the new run then starts a fresh average instead.
  const bool average = general->GetAverageRuns() && stored != nullptr && stored->IsValid() &&
                       stored->Cols() == frame.Cols();
  if (!average) {
    general->SetRunCount(1);
    output->SetRawData(&frame);
    return;
  }

  // Mean over the common length: the longer of the two tables is cut.
  const int rows = std::min(stored->Rows(), frame.Rows());
  TrvMatrix* sum = stored->SubMatrix(0, 0, rows, -1);
  TrvMatrix* run = frame.SubMatrix(0, 0, rows, -1);
  if (!sum->IsValid() || !run->IsValid()) {
    TrvMatrix::Dispose(sum);
    TrvMatrix::Dispose(run);
    return;
  }
  // A damaged file may carry a count below 1 or near INT_MAX; keep the weights sane.
  const long long n = std::max(0, general->GetRunCount());
  *sum *= static_cast<double>(n);
  *sum += *run;
  TrvMatrix::Dispose(run);
  const long long count = std::min<long long>(n + 1, INT_MAX);
  general->SetRunCount(static_cast<int>(count));
  *sum *= 1.0 / static_cast<double>(n + 1);
  output->AdoptRawData(sum);
  TrvMatrix* runEnd = new TrvMatrix(1, 1);
  runEnd->At(0, 0) = rows;
  output->SetRunEndTable(runEnd);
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
