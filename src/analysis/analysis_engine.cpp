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

// The variances (as TrvMatrix::ColumnVariance computes them) of up to four columns in one pass
// over the rows: a logged table is megabytes, and each sum still adds up in the order of a
// pass of its own.
void ColumnVariances(const TrvMatrix& rows, const int* columns, int count, double* variances) {
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  double squares[4] = {0.0, 0.0, 0.0, 0.0};
  for (int r = 0; r < rows.Rows(); ++r) {
    const double* row = rows.RowData(r);
    for (int i = 0; i < count; ++i) {
      const double v = row[columns[i]];
      sums[i] += v;
      squares[i] += v * v;
    }
  }
  const double n = rows.Rows();
  for (int i = 0; i < count; ++i) {
    const double mean = sums[i] / rows.Rows();
    variances[i] = n * (squares[i] / n - mean * mean) / (n - 1);
  }
}

// 100 var(error) / var(forcing), the error's variance taken as its standard deviation squared
// as the score has always been computed: a variance a rounding below zero counts as 0, and so
// does a table of one row.
double ScoreOf(const TrvMatrix& rows, double errorVariance, double forcingVariance) {
  const double errorStd =
      rows.Rows() < 2 ? 0.0 : (errorVariance < 0.0 ? 0.0 : std::sqrt(errorVariance));
  return 100.0 * errorStd * errorStd / forcingVariance;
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
  // Both axes read the same rows: extracted once (the longest run is 131072 x 13), and the
  // scores of the axes analysed come from one pass over the logged table.
  TrvMatrix* data = getRawData(experiment, 0);
  bool stored[2] = {false, false};
  for (int axis : axes) {
    if (axis == 1 || axis == 2) AnalyseAxisOn(experiment, data, axis, false, stored[axis - 1]);
  }
  CalcScores(experiment, stored[0], stored[1]);
}

TrvAnalysisResults* TrvAnalysisEngine::AnalyseAxis(TrvExperimentSettings* experiment, int run,
                                                   int axis) {
  TrvAnalysisResults* current =
      axis == 1 ? horizontalResults_ : (axis == 2 ? verticalResults_ : nullptr);
  if (experiment == nullptr) return current;
  bool stored = false;
  return AnalyseAxisOn(experiment, getRawData(experiment, run), axis, true, stored);
}

TrvAnalysisResults* TrvAnalysisEngine::AnalyseAxisOn(TrvExperimentSettings* experiment,
                                                     TrvMatrix* data, int axis, bool score,
                                                     bool& stored) {
  stored = false;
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
    stored = true;
    if (score) CalcScore(experiment, 1, horizontalScore_);
    return horizontalResults_;
  }
  if (axis == 2) {
    verticalValid_ = results->GetPilotResponse() != nullptr;
    delete verticalResults_;
    verticalResults_ = results;
    stored = true;
    if (score) CalcScore(experiment, 2, verticalScore_);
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

const TrvMatrix* TrvAnalysisEngine::ScoreRows(TrvExperimentSettings* experiment) const {
  TrvOutputSettings* output = experiment != nullptr ? experiment->GetOutputSettings() : nullptr;
  const TrvMatrix* raw = output != nullptr ? output->GetRawData() : nullptr;
  if (raw == nullptr || raw->Cols() != TrvFrameColumn::kCount) return nullptr;
  // With runs kept beside the first (ended early), only the analysed run's rows count.
  const TrvMatrix* ends = output->GetRunEndTable();
  if (ends != nullptr && ends->IsValid() && ends->Rows() > 1 && runData_ != nullptr &&
      runData_->IsValid() && runData_->Cols() == raw->Cols() && runData_->Rows() > 1) {
    return runData_.get();
  }
  return raw;
}

void TrvAnalysisEngine::CalcScore(TrvExperimentSettings* experiment, int axis,
                                  double& score) const {
  const TrvMatrix* rows = ScoreRows(experiment);
  if (rows == nullptr) return;
  if (axis != 1 && axis != 2) {
    score = 0.0;
    return;
  }
  const int columns[2] = {axis == 1 ? TrvFrameColumn::kErrorX : TrvFrameColumn::kErrorY,
                          axis == 1 ? TrvFrameColumn::kForcingX : TrvFrameColumn::kForcingY};
  double variances[2];
  ColumnVariances(*rows, columns, 2, variances);
  score = ScoreOf(*rows, variances[0], variances[1]);
}

void TrvAnalysisEngine::CalcScores(TrvExperimentSettings* experiment, bool horizontal,
                                   bool vertical) {
  if (!(horizontal && vertical)) {
    if (horizontal) CalcScore(experiment, 1, horizontalScore_);
    if (vertical) CalcScore(experiment, 2, verticalScore_);
    return;
  }
  const TrvMatrix* rows = ScoreRows(experiment);
  if (rows == nullptr) return;
  const int columns[4] = {TrvFrameColumn::kErrorX, TrvFrameColumn::kForcingX,
                          TrvFrameColumn::kErrorY, TrvFrameColumn::kForcingY};
  double variances[4];
  ColumnVariances(*rows, columns, 4, variances);
  horizontalScore_ = ScoreOf(*rows, variances[0], variances[1]);
  verticalScore_ = ScoreOf(*rows, variances[2], variances[3]);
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
