/*
 * Runs the analysis engine on synthetic logs made of known sines, so the expected scores, gains
 * and statistics follow from plain arithmetic. The fixture gives both axes the same forcing sines;
 * a test then stores a log, may set a run-end table, selects the axes and calls Analyse, and reads
 * the results from the engine. The engine lives for the whole test, so a second Analyse meets the
 * results of the first, which several tests depend on. The parameterised suites cover the axis
 * selection, the run-end tables and repeated analysis.
 */
#include "analysis/analysis_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/support/sine_run.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

using sine_run::Sine;

// Owns a matrix that may be the shared error matrix, which must never be deleted.
struct Disposer {
  void operator()(TrvMatrix* m) const { TrvMatrix::Dispose(m); }
};
using MatrixPtr = std::unique_ptr<TrvMatrix, Disposer>;

// Length used both for the forcing set-up and for the default run. The two must agree for results
// to be estimated: a run of 100 rows against this set-up gives empty ones.
constexpr int kSamples = 256;
// The first number of each entry is its frequency bin. There are three entries, which is why the
// pilot response is expected to hold three values.
const std::vector<Sine> kForcing = {{3, 1.0, 0.2}, {7, 0.5, 1.0}, {13, 0.25, 2.0}};

// Two-pass sample variance, independent of the matrix column statistics.
double Variance(const TrvMatrix& m, int column) {
  // The mean must be complete before the deviations are summed. For 1, 2, 3, 4 the mean is 2.5,
  // the squared deviations add up to 5 and the result is 5 / 3. The table needs at least two rows,
  // or the divisor is 0. In the score tests the n - 1 cancels, as they divide two variances over
  // the same rows.
  double mean = 0.0;
  for (int r = 0; r < m.Rows(); ++r) mean += m.At(r, column);
  mean /= m.Rows();
  double sum = 0.0;
  for (int r = 0; r < m.Rows(); ++r) sum += (m.At(r, column) - mean) * (m.At(r, column) - mean);
  return sum / (m.Rows() - 1);
}

// GoogleTest builds a new fixture object for each test, so no results or settings leak from one
// test into the next.
class AnalysisEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Index 0 is the horizontal axis and 1 the vertical one. Both are set up for kSamples rows
    // whatever length a test later passes to Run().
    sine_run::SetForcing(experiment_, 0, kForcing, kSamples);
    sine_run::SetForcing(experiment_, 1, kForcing, kSamples);
  }

  // A run of `samples` rows in which both axes track: error = forcing / 2, input = error.
  std::unique_ptr<TrvMatrix> Run(int samples = kSamples) {
    // Columns not filled below, such as the outputs, stay at 0.
    std::unique_ptr<TrvMatrix> run(TrvMatrix::Zero(samples, TrvFrameColumn::kCount));
    using C = TrvFrameColumn::Index;
    // AddSines adds to what the column holds. Error and input get the same sines once, so the gain
    // from error to input is exactly 1 at each of them.
    for (int column : {C::kErrorX, C::kErrorY, C::kInputX, C::kInputY}) {
      sine_run::AddSines(*run, column, kForcing);
    }
    // Adding the sines twice doubles the forcing. The error is then half of it row by row, and the
    // score is 100 * (1/2)^2 = 25 %, for any number of rows.
    for (int column : {C::kForcingX, C::kForcingY}) {
      sine_run::AddSines(*run, column, kForcing);
      sine_run::AddSines(*run, column, kForcing);
    }
    // The time column also serves as a row label: the run-end tests read from it which logged row
    // an extracted run starts at.
    for (int r = 0; r < samples; ++r) run->At(r, C::kTime) = r * sine_run::kSampleTime;
    return run;
  }

  // With Store(*Run()) the matrix is destroyed at the end of that statement, so the tests rely on
  // the settings not keeping a pointer to it.
  void Store(const TrvMatrix& run) { experiment_.GetOutputSettings()->SetRawData(&run); }

  // One row per run, holding the row just past its end; a run starts where the one before it
  // ended. Ends {4, 10} mean rows 0 to 3 for run 0 and rows 4 to 9 for run 1. The table is handed
  // over with the call and not touched here again.
  void SetRunEnds(const std::vector<double>& ends) {
    TrvMatrix* table = new TrvMatrix(static_cast<int>(ends.size()), 1);
    for (size_t i = 0; i < ends.size(); ++i) table->At(i, 0) = ends[i];
    experiment_.GetOutputSettings()->SetRunEndTable(table);
  }

  void SetDimension(int dimension) { experiment_.GetGeneralSettings()->SetDimension(dimension); }

  TrvExperimentSettings experiment_;
  TrvAnalysisEngine engine_;
};

// The result objects exist even when nothing was logged, so callers may dereference them, but the
// lists inside are null. Whether an axis has usable results is told by hasHorizontalResults() and
// hasVerticalResults(), not by the pointers.
TEST_F(AnalysisEngineTest, WithoutLoggedDataBothAxesGetEmptyResults) {
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  ASSERT_NE(engine_.getHorizontalResults(), nullptr);
  ASSERT_NE(engine_.getVerticalResults(), nullptr);
  EXPECT_EQ(engine_.getHorizontalResults()->GetPilotResponse(), nullptr);
  EXPECT_EQ(engine_.getVerticalResults()->GetPilotResponse(), nullptr);
  EXPECT_FALSE(engine_.hasHorizontalResults());
  EXPECT_FALSE(engine_.hasVerticalResults());
  EXPECT_EQ(engine_.getHorizontalScore(), 0.0);
}

// A dimension code and the axes that Analyse must work on for it.
struct DimensionCase {
  int dimension;
  bool horizontal, vertical;
};

class AnalysisEngineDimensionTest : public AnalysisEngineTest,
                                    public ::testing::WithParamInterface<DimensionCase> {};

TEST_P(AnalysisEngineDimensionTest, AnalysesOnlyTheSelectedAxes) {
  const DimensionCase& c = GetParam();
  Store(*Run());
  SetDimension(c.dimension);
  // Taken before the analysis to tell a replaced result object from one left alone. They are
  // compared by address and not dereferenced, since the analysis may have freed what they point
  // to.
  TrvAnalysisResults* horizontalBefore = engine_.getHorizontalResults();
  TrvAnalysisResults* verticalBefore = engine_.getVerticalResults();
  engine_.Analyse(&experiment_);
  EXPECT_EQ(engine_.hasHorizontalResults(), c.horizontal);
  EXPECT_EQ(engine_.hasVerticalResults(), c.vertical);
  EXPECT_EQ(engine_.getHorizontalResults() != horizontalBefore, c.horizontal);
  EXPECT_EQ(engine_.getVerticalResults() != verticalBefore, c.vertical);
  // error = forcing / 2 on both axes: the score is 25 % wherever it was computed.
  EXPECT_NEAR(engine_.getHorizontalScore(), c.horizontal ? 25.0 : 0.0, 1e-9);
  EXPECT_NEAR(engine_.getVerticalScore(), c.vertical ? 25.0 : 0.0, 1e-9);
}

// Codes 1, 2 and 3 select horizontal, vertical and both. The codes 0 and 4 lie just outside that
// range and must select no axis, leaving both result objects and both scores as they were.
INSTANTIATE_TEST_SUITE_P(Dimensions, AnalysisEngineDimensionTest,
                         ::testing::Values(DimensionCase{1, true, false},
                                           DimensionCase{2, false, true},
                                           DimensionCase{3, true, true},
                                           DimensionCase{0, false, false},
                                           DimensionCase{4, false, false}));

// Input equals error in this run, so the estimated pilot gain must be 1 at each of the three
// forcing sines.
TEST_F(AnalysisEngineTest, ResultsOfTheSameRunMatchTheDescribingFunction) {
  Store(*Run());
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  ASSERT_TRUE(engine_.hasVerticalResults());
  const TrvList* pilot = engine_.getVerticalResults()->GetPilotResponse();
  ASSERT_EQ(pilot->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(engine_.getVerticalResults()->GetPilotMagnitude()->Get(i), 1.0, 1e-9);
  }
}

TEST_F(AnalysisEngineTest, TooShortRunReplacesEarlierResultsWithEmptyOnes) {
  Store(*Run());
  SetDimension(TrvDimension::kHorizontal);
  engine_.Analyse(&experiment_);
  ASSERT_TRUE(engine_.hasHorizontalResults());
  // The forcing is still set up for 256 rows, so 100 rows are too few to estimate from. The
  // results of the first run must not survive as if they belonged to this one.
  Store(*Run(100));
  engine_.Analyse(&experiment_);
  EXPECT_FALSE(engine_.hasHorizontalResults());
  ASSERT_NE(engine_.getHorizontalResults(), nullptr);
  EXPECT_EQ(engine_.getHorizontalResults()->GetPilotResponse(), nullptr);
  EXPECT_NEAR(engine_.getHorizontalScore(), 25.0, 1e-9);  // the score is still computed
}

// Run-end tables that name no rows of the logged data are refused; the run data stay.
struct RunEndCase {
  const char* name;
  std::vector<double> ends;
  int run;
  int firstRow;  // -1: refused
  int rows;
};

class AnalysisEngineRunEndTest : public AnalysisEngineTest,
                                 public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(AnalysisEngineRunEndTest, ExtractsTheRowsOfTheRunOrRefuses) {
  const RunEndCase& c = GetParam();
  Store(*Run(10));
  // There is no run-end table yet, so run 0 is the whole log. This call also gives the engine run
  // data, which the refusal cases need as the state that has to stay.
  ASSERT_FALSE(TrvMatrix::IsErrorMatrix(engine_.getRawData(&experiment_, 0)));  // all 10 rows
  // The statistics describe the run data the engine holds, so the same mean after a refused call
  // shows that the data were not replaced.
  const MatrixPtr before(engine_.getInputStatistics());
  SetRunEnds(c.ends);
  TrvMatrix* rows = engine_.getRawData(&experiment_, c.run);
  if (c.firstRow < 0) {
    EXPECT_TRUE(TrvMatrix::IsErrorMatrix(rows));
    const MatrixPtr after(engine_.getInputStatistics());
    EXPECT_EQ(after->At(0, 0), before->At(0, 0)) << "run data replaced";
    return;
  }
  ASSERT_FALSE(TrvMatrix::IsErrorMatrix(rows));
  ASSERT_EQ(rows->Rows(), c.rows);
  EXPECT_EQ(rows->Cols(), TrvFrameColumn::kCount);
  // Column 0 is the time, row * kSampleTime, so its first value names the logged row the run
  // begins at: 4 * kSampleTime for the second run of {4, 10}.
  EXPECT_DOUBLE_EQ(rows->At(0, 0), c.firstRow * sine_run::kSampleTime);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The log has 10 rows. Refused are runs without rows (end 0, or 4 to 4), run numbers outside the
// table (1 of one run, -1) and an end past the log (12). NaN and 1e300 have no int value, so they
// must be rejected before any conversion to a row number, which would be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(Tables, AnalysisEngineRunEndTest,
                         ::testing::Values(RunEndCase{"first_run", {4, 10}, 0, 0, 4},
                                           RunEndCase{
                                               "second_run_starts_at_first_end", {4, 10}, 1, 4, 6},
                                           RunEndCase{"end_zero", {0}, 0, -1, 0},
                                           RunEndCase{"empty_run", {4, 4}, 1, -1, 0},
                                           RunEndCase{"run_beyond_table", {10}, 1, -1, 0},
                                           RunEndCase{"negative_run", {10}, -1, -1, 0},
                                           RunEndCase{"end_beyond_rows", {12}, 0, -1, 0},
                                           RunEndCase{"end_not_a_number", {kNaN}, 0, -1, 0},
                                           RunEndCase{"end_huge", {1e300}, 0, -1, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnalysisEngineTest, ScoreUsesEveryLoggedRowNotOnlyTheRun) {
  std::unique_ptr<TrvMatrix> run = Run();
  // Adds 0, 3 and 6 in turn to the error of the first 50 rows. They weigh more in the 128 rows of
  // the run than in all 256, so a score taken from the run alone would differ from the expected
  // one.
  for (int r = 0; r < 50; ++r) run->At(r, TrvFrameColumn::kErrorX) += 3.0 * (r % 3);
  Store(*run);
  SetRunEnds({128});
  SetDimension(TrvDimension::kHorizontal);
  engine_.Analyse(&experiment_);
  // Columns 5 and 7 are the horizontal error and forcing; 6 and 8 are the vertical pair.
  EXPECT_NEAR(engine_.getHorizontalScore(), 100.0 * Variance(*run, 5) / Variance(*run, 7), 1e-9);
}

// Both axes analysed together get their scores from one pass: each its own columns.
TEST_F(AnalysisEngineTest, ScoresOfBothAxesAreEachFromTheirOwnColumns) {
  std::unique_ptr<TrvMatrix> run = Run();
  // Scales the vertical error by 1 to 5 in turn, so that the two axes no longer share one score.
  for (int r = 0; r < run->Rows(); ++r) run->At(r, TrvFrameColumn::kErrorY) *= 1.0 + (r % 5);
  Store(*run);
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  const double horizontal = 100.0 * Variance(*run, 5) / Variance(*run, 7);
  const double vertical = 100.0 * Variance(*run, 6) / Variance(*run, 8);
  // Guards the test itself: if the two expected scores were close, swapped columns would go
  // unnoticed.
  ASSERT_GT(std::fabs(vertical - horizontal), 1.0);
  EXPECT_NEAR(engine_.getHorizontalScore(), horizontal, 1e-9);
  EXPECT_NEAR(engine_.getVerticalScore(), vertical, 1e-9);
}

TEST_F(AnalysisEngineTest, ScoreOfConstantForcingIsNotFiniteAndOtherAxesScoreZero) {
  std::unique_ptr<TrvMatrix> run = Run();
  // A constant column has variance 0, and the score divides by it.
  for (int r = 0; r < run->Rows(); ++r) run->At(r, TrvFrameColumn::kForcingX) = 1.0;
  Store(*run);
  // A finite start value, so the first check fails if CalcScore leaves the score untouched.
  double score = 7.0;
  engine_.CalcScore(&experiment_, 1, score);
  EXPECT_FALSE(std::isfinite(score));
  // Axis 3 is neither horizontal (1) nor vertical (2). The score must be overwritten with 0, not
  // left at the non-finite value of the call before.
  engine_.CalcScore(&experiment_, 3, score);
  EXPECT_EQ(score, 0.0);
}

TEST_F(AnalysisEngineTest, StatisticsTablesReadTheirColumnsOfTheLastRun) {
  std::unique_ptr<TrvMatrix> run(TrvMatrix::Zero(4, TrvFrameColumn::kCount));
  for (int r = 0; r < 4; ++r) {
    // Each column is 1, 2, 3, 4 times its own factor, so a table read from a wrong column shows in
    // the numbers.
    for (int c = 0; c < TrvFrameColumn::kCount; ++c) run->At(r, c) = (r + 1) * (c + 1);
  }
  Store(*run);
  // Must come before the statistics, which are computed from the run extracted last.
  ASSERT_FALSE(TrvMatrix::IsErrorMatrix(engine_.getRawData(&experiment_, 0)));
  struct Table {
    TrvMatrix* matrix;
    int x, y;
  };
  const Table tables[] = {{engine_.getErrorStatistics(), 5, 6},
                          {engine_.getInputVelocityStatistics(), 9, 10},
                          {engine_.getInputStatistics(), 1, 2}};
  for (const Table& t : tables) {
    ASSERT_FALSE(TrvMatrix::IsErrorMatrix(t.matrix));
    // The rows are mean, standard deviation and root mean square; the columns are the horizontal
    // and vertical axis. For column 5 the values are 6, 12, 18, 24, which give 15, about 7.75 and
    // about 16.43.
    ASSERT_EQ(t.matrix->Rows(), 3);
    ASSERT_EQ(t.matrix->Cols(), 2);
    const int columns[2] = {t.x, t.y};
    for (int c = 0; c < 2; ++c) {
      // Column values (1, 2, 3, 4) * (column + 1).
      const double s = columns[c] + 1;
      EXPECT_NEAR(t.matrix->At(0, c), 2.5 * s, 1e-12);
      EXPECT_NEAR(t.matrix->At(1, c), std::sqrt(5.0 / 3.0) * s, 1e-12);
      EXPECT_NEAR(t.matrix->At(2, c), std::sqrt(7.5) * s, 1e-12);
    }
    TrvMatrix::Dispose(t.matrix);
  }
}

TEST_F(AnalysisEngineTest, NonFiniteLoggedValuesDoNotStopTheAnalysis) {
  std::unique_ptr<TrvMatrix> run = Run();
  // One bad value each in the horizontal error, the vertical input and the vertical forcing. They
  // are treated as data: both axes still get results, and the NaN shows up in the mean of its
  // column.
  run->At(3, 5) = std::numeric_limits<double>::quiet_NaN();
  run->At(9, 2) = std::numeric_limits<double>::infinity();
  run->At(11, 8) = -std::numeric_limits<double>::infinity();
  Store(*run);
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  EXPECT_TRUE(engine_.hasHorizontalResults());
  EXPECT_TRUE(engine_.hasVerticalResults());
  const MatrixPtr stats(engine_.getErrorStatistics());
  EXPECT_TRUE(std::isnan(stats->At(0, 0)));
}

// A loaded file may carry a table of another width: nothing is estimated, nothing fails.
TEST_F(AnalysisEngineTest, LoggedTableOfAnotherWidthGivesNoResultsAndKeepsTheScore) {
  Store(*Run());
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  ASSERT_TRUE(engine_.hasHorizontalResults());
  ASSERT_TRUE(experiment_.GetOutputSettings()->AdoptRawData(TrvMatrix::Zero(kSamples, 5)));
  // The run end fits the 256 rows of the new table, so its width is what stops the estimate.
  SetRunEnds({kSamples});
  engine_.Analyse(&experiment_);
  EXPECT_FALSE(engine_.hasHorizontalResults());
  EXPECT_FALSE(engine_.hasVerticalResults());
  // A table of 5 columns has no column 5 or 7 to score, so the 25 left by the first analysis
  // stays.
  EXPECT_NEAR(engine_.getHorizontalScore(), 25.0, 1e-9);
  const MatrixPtr stats(engine_.getInputVelocityStatistics());
  ASSERT_FALSE(TrvMatrix::IsErrorMatrix(stats.get()));
  // The velocity columns 9 and 10 do not exist in this table either; the statistics read 0 instead
  // of turning into the error matrix.
  EXPECT_EQ(stats->At(0, 0), 0.0);
}

// A second analysis refills the spectra of the results it replaces where their sizes fit;
// whatever the earlier run, the results equal those of a fresh engine.
struct ReanalysisCase {
  // Describes the second run; the first one is the default run with kForcing.
  const char* name;
  int samples;
  std::vector<Sine> forcing;
};

class AnalysisEngineReanalysisTest : public AnalysisEngineTest,
                                     public ::testing::WithParamInterface<ReanalysisCase> {};

TEST_P(AnalysisEngineReanalysisTest, EqualsAFreshEngineOnTheNewRun) {
  const ReanalysisCase& c = GetParam();
  Store(*Run());
  SetDimension(TrvDimension::kBoth);
  engine_.Analyse(&experiment_);
  ASSERT_TRUE(engine_.hasHorizontalResults());

  sine_run::SetForcing(experiment_, 0, c.forcing, c.samples);
  sine_run::SetForcing(experiment_, 1, c.forcing, c.samples);
  std::unique_ptr<TrvMatrix> next(TrvMatrix::Zero(c.samples, TrvFrameColumn::kCount));
  for (int column = 1; column < 9; ++column) {
    sine_run::AddSines(*next, column, c.forcing);
    // Adds a weaker sine one bin above the first forcing bin, with a different middle value for
    // each column (0.01 to 0.08). The columns then differ, so a spectrum refilled from a wrong
    // column would not match.
    sine_run::AddSines(*next, column, {{c.forcing[0].bin + 1, 0.01 * column, 0.3}});
  }
  next->At(0, 4) = std::numeric_limits<double>::quiet_NaN();  // vertical output: no pairing
  Store(*next);
  engine_.Analyse(&experiment_);
  // The reference: it reads the same settings and log but has no earlier results to reuse.
  TrvAnalysisEngine fresh;
  fresh.Analyse(&experiment_);

  for (int axis : {1, 2}) {
    SCOPED_TRACE(axis);
    TrvAnalysisResults* reused =
        axis == 1 ? engine_.getHorizontalResults() : engine_.getVerticalResults();
    TrvAnalysisResults* expected =
        axis == 1 ? fresh.getHorizontalResults() : fresh.getVerticalResults();
    const std::pair<TrvList*, TrvList*> spectra[] = {
        {reused->GetForcingSpectrum(), expected->GetForcingSpectrum()},
        {reused->GetOutputSpectrum(), expected->GetOutputSpectrum()},
        {reused->GetInputSpectrum(), expected->GetInputSpectrum()},
        {reused->GetErrorSpectrum(), expected->GetErrorSpectrum()}};
    for (const auto& [got, want] : spectra) {
      ASSERT_NE(got, nullptr);
      ASSERT_NE(want, nullptr);
      // Item 0 is the full spectrum, item 1 the values at the excited bins.
      for (int item : {0, 1}) {
        const TrvList* g = got->GetAs<TrvList>(item);
        const TrvList* w = want->GetAs<TrvList>(item);
        ASSERT_EQ(g->Count(), w->Count());
        for (int k = 0; k < w->Count(); ++k) {
          const TrvComplex* a = g->GetAs<TrvComplex>(k);
          const TrvComplex* b = w->GetAs<TrvComplex>(k);
          // Compared exactly, as reused storage must not change the arithmetic. The NaN put into
          // the vertical output can spread through its spectrum, and NaN never equals itself, so
          // two NaNs count as a match.
          ASSERT_TRUE(a->re == b->re || (std::isnan(a->re) && std::isnan(b->re))) << k;
          ASSERT_TRUE(a->im == b->im || (std::isnan(a->im) && std::isnan(b->im))) << k;
        }
      }
    }
    ASSERT_EQ(reused->GetSignalToNoise()->Count(), expected->GetSignalToNoise()->Count());
    for (int i = 0; i < expected->GetSignalToNoise()->Count(); ++i) {
      // Plain equality: a NaN ratio would fail here, even if both engines gave one.
      EXPECT_EQ(reused->GetSignalToNoise()->Get(i), expected->GetSignalToNoise()->Get(i));
    }
  }
}

// The first case keeps 256 samples and three sines, so the old storage fits. The second changes
// the spectrum length, the third the number of excited bins, so each breaks one of the two sizes.
INSTANTIATE_TEST_SUITE_P(
    Runs, AnalysisEngineReanalysisTest,
    ::testing::Values(
        ReanalysisCase{"same_sizes", kSamples, {{5, 1.0, 0.1}, {11, 0.5, 0.2}, {17, 0.2, 0.3}}},
        ReanalysisCase{"longer_run", 2 * kSamples, kForcing},
        ReanalysisCase{"fewer_sines", kSamples, {{5, 1.0, 0.1}, {11, 0.5, 0.2}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
