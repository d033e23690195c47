#include "analysis/analysis_engine.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/subject_fit.h"
#include "analysis/tf_estimator.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "numerics/matrix.h"

namespace {

// Row count stored in the run-end table, truncated; false for values that are no row count
// at all (NaN, infinite, beyond int), which a damaged file could hold.
bool RowCountOf(const TrvMatrix& table, int run, int& rows) {
  const double value = std::trunc(table.At(run, 0));
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
    return false;
  }
  rows = static_cast<int>(value);
  return true;
}

}  // namespace

TrvAnalysisEngine::TrvAnalysisEngine()
    : horizontalResults_(new TrvAnalysisResults()),
      verticalResults_(new TrvAnalysisResults()),
      runData_(TrvMatrix::Zero(1, TrvFrameColumn::kCount)),
      noData_(TrvMatrix::Zero(1, TrvFrameColumn::kCount)) {}

TrvAnalysisEngine::~TrvAnalysisEngine() {
  delete horizontalResults_;
  delete verticalResults_;
}

void TrvAnalysisEngine::ClearResults() {
  delete horizontalResults_;
  horizontalResults_ = new TrvAnalysisResults();
  delete verticalResults_;
  verticalResults_ = new TrvAnalysisResults();
  runData_.reset(TrvMatrix::Zero(1, TrvFrameColumn::kCount));
  horizontalValid_ = false;
  verticalValid_ = false;
  horizontalScore_ = 0.0;
  verticalScore_ = 0.0;
}

void TrvAnalysisEngine::Analyse(TrvExperimentSettings* experiment) {
  if (experiment == nullptr || experiment->GetGeneralSettings() == nullptr) return;
  const std::vector<int> axes = TrvAnalysedAxes(experiment->GetGeneralSettings()->GetDimension());
  if (axes.empty()) return;
  // Both axes read the same rows: extracted once (the longest run is 131072 x 13).
  TrvMatrix* data = getRawData(experiment, 0);
  for (int axis : axes) AnalyseAxisOn(experiment, data, axis);
}

TrvAnalysisResults* TrvAnalysisEngine::AnalyseAxis(TrvExperimentSettings* experiment, int run,
                                                   int axis) {
  TrvAnalysisResults* current =
      axis == 1 ? horizontalResults_ : (axis == 2 ? verticalResults_ : nullptr);
  if (experiment == nullptr) return current;
  return AnalyseAxisOn(experiment, getRawData(experiment, run), axis);
}

TrvAnalysisResults* TrvAnalysisEngine::AnalyseAxisOn(TrvExperimentSettings* experiment,
                                                     TrvMatrix* data, int axis) {
  TrvAnalysisResults* current =
      axis == 1 ? horizontalResults_ : (axis == 2 ? verticalResults_ : nullptr);
  if (data == nullptr || TrvMatrix::IsErrorMatrix(data) || !data->IsValid()) return current;

  TrvTFEstimator estimator;
  TrvAnalysisResults* results = estimator.Estimate(experiment, data, axis, current);
  if (results == nullptr) return current;
  // The fit is made once here and kept with the results; views and exports only format it.
  if (results->GetPilotResponse() != nullptr) {
    results->SetSubjectFits(TrvFitSubjectModelsToResults(*experiment, *results, axis));
  }
  if (axis == 1) {
    horizontalValid_ = results->GetPilotResponse() != nullptr;
    delete horizontalResults_;
    horizontalResults_ = results;
    CalcScore(experiment, 1, horizontalScore_);
    return horizontalResults_;
  }
  if (axis == 2) {
    verticalValid_ = results->GetPilotResponse() != nullptr;
    delete verticalResults_;
    verticalResults_ = results;
    CalcScore(experiment, 2, verticalScore_);
    return verticalResults_;
  }
  delete results;  // an axis the engine keeps no results for
  return nullptr;
}

TrvMatrix* TrvAnalysisEngine::getRawData(TrvExperimentSettings* experiment, int run) {
  TrvOutputSettings* output = experiment != nullptr ? experiment->GetOutputSettings() : nullptr;
  const TrvMatrix* raw = output != nullptr ? output->GetRawData() : nullptr;
  if (raw == nullptr) return noData_.get();

  // The run index is checked against the run-end table it reads, not only the data.
  const TrvMatrix* runEnds = output->GetRunEndTable();
  int start = 0;
  int end = 0;
  const bool indexed = runEnds != nullptr && runEnds->IsValid() && runEnds->Cols() >= 1 &&
                       run >= 0 && run < raw->Rows() && run < runEnds->Rows() &&
                       RowCountOf(*runEnds, run, end) &&
                       (run == 0 || RowCountOf(*runEnds, run - 1, start));
  if (indexed && end != 0 && end - start > 0) {
    // Analysing both axes extracts the same rows twice; refill the run data in place when
    // the shape matches instead of allocating (and zeroing) the whole table again.
    if (start >= 0 && end <= raw->Rows() && runData_ != nullptr &&
        runData_->Rows() == end - start && runData_->Cols() == raw->Cols() &&
        raw->GetSubMatrix(*runData_, start, 0)) {
      return runData_.get();
    }
    TrvMatrix* rows = raw->SubMatrix(start, 0, end - start, -1);
    // A failed cut hands back the shared error matrix (its message already written), which
    // must never become run data.
    if (TrvMatrix::IsErrorMatrix(rows)) return rows;
    if (rows == nullptr || !rows->IsValid()) {
      TrvOwnedMatrix refused(rows);
      return TrvMatrix::ErrorMatrix("ERROR: Could not create submatrix");
    }
    runData_.reset(rows);
    return runData_.get();
  }
  return TrvMatrix::ErrorMatrix(
      "ERROR: dataIndex is incorrect [in TrvAnalysisEngine::getRawData()]");
}

void TrvAnalysisEngine::CalcScore(TrvExperimentSettings* experiment, int axis,
                                  double& score) const {
  TrvOutputSettings* output = experiment != nullptr ? experiment->GetOutputSettings() : nullptr;
  const TrvMatrix* raw = output != nullptr ? output->GetRawData() : nullptr;
  if (raw == nullptr || raw->Cols() != TrvFrameColumn::kCount) return;
  if (axis != 1 && axis != 2) {
    score = 0.0;
    return;
  }
  const int errorColumn = axis == 1 ? TrvFrameColumn::kErrorX : TrvFrameColumn::kErrorY;
  const int forcingColumn = axis == 1 ? TrvFrameColumn::kForcingX : TrvFrameColumn::kForcingY;
  // With runs kept beside the first (ended early), only the analysed run's rows count.
  const TrvMatrix* ends = output->GetRunEndTable();
  const TrvMatrix* rows = raw;
  if (ends != nullptr && ends->IsValid() && ends->Rows() > 1 && runData_ != nullptr &&
      runData_->IsValid() && runData_->Cols() == raw->Cols() && runData_->Rows() > 1) {
    rows = runData_.get();
  }
  const double errorStd = rows->ColumnStd(errorColumn);
  score = 100.0 * errorStd * errorStd / rows->ColumnVariance(forcingColumn);
}

TrvMatrix* TrvAnalysisEngine::Statistics(int xColumn, int yColumn) const {
  TrvMatrix* table = new (std::nothrow) TrvMatrix(3, 2);
  if (table == nullptr || !table->IsValid()) {
    delete table;
    return TrvMatrix::ErrorMatrix("Could not create matrix");
  }
  const int columns[2] = {xColumn, yColumn};
  for (int c = 0; c < 2; ++c) {
    runData_->ColumnFigures(columns[c], table->At(0, c), table->At(1, c), table->At(2, c));
  }
  return table;
}

TrvMatrix* TrvAnalysisEngine::getErrorStatistics() const {
  return Statistics(TrvFrameColumn::kErrorX, TrvFrameColumn::kErrorY);
}
TrvMatrix* TrvAnalysisEngine::getInputVelocityStatistics() const {
  return Statistics(TrvFrameColumn::kInputVelocityX, TrvFrameColumn::kInputVelocityY);
}
TrvMatrix* TrvAnalysisEngine::getInputStatistics() const {
  return Statistics(TrvFrameColumn::kInputX, TrvFrameColumn::kInputY);
}
