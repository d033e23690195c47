// The fold-analyse-hand-over path of the controller, fed with frames as a run logs them.
#include "app/experiment_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "app/support/frames.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "realtime/real_time_engine.h"

namespace {

constexpr double kDt = 0.02;

class ControllerTest : public ::testing::Test {
 protected:
  TrvExperimentController controller;
  TrvExperimentSettings& experiment() { return *controller.GetExperiment(); }
  TrvGeneralSettings& general() { return *experiment().GetGeneralSettings(); }
  TrvOutputSettings& output() { return *experiment().GetOutputSettings(); }
  bool Fold(const TrvMatrix& frame, double seconds = 1.0) {
    return controller.FoldAndAnalyse(&frame, seconds);
  }
};

// Every element but the time column must hold `value`.
void ExpectAllData(const TrvMatrix& table, double value) {
  for (int r = 0; r < table.Rows(); ++r) {
    EXPECT_NEAR(table.At(r, 0), r * kDt, 1e-12) << "row " << r;
    for (int c = 1; c < table.Cols(); ++c) {
      ASSERT_NEAR(table.At(r, c), value, 1e-12) << "row " << r << " column " << c;
    }
  }
}

struct FoldCase {
  const char* name;
  bool average;
  int storedRows;  // 0: no run before
  int newRows;
  int expectRows;
  int expectRunCount;
  double expectValue;  // stored run holds 1.0, the new one 3.0
};

class FoldTest : public ControllerTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldTest, StoresOrAveragesOverTheCommonLength) {
  const FoldCase& c = GetParam();
  general().SetAverageRuns(c.average);
  if (c.storedRows > 0) {
    ASSERT_TRUE(Fold(ConstantFrame(c.storedRows, kDt, 1.0)));
  }
  ASSERT_TRUE(Fold(ConstantFrame(c.newRows, kDt, 3.0)));

  const TrvMatrix* stored = output().GetRawData();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Rows(), c.expectRows);
  EXPECT_EQ(stored->Cols(), 13);
  ExpectAllData(*stored, c.expectValue);
  EXPECT_EQ(general().GetRunCount(), c.expectRunCount);
  const TrvMatrix* runEnd = output().GetRunEndTable();
  ASSERT_NE(runEnd, nullptr);
  ASSERT_EQ(runEnd->Rows(), 1);
  EXPECT_EQ(runEnd->At(0, 0), c.expectRows);
  // The analysis that followed read exactly the stored rows.
  TrvMatrix* analysed = controller.GetAnalysisEngine()->getRawData(&experiment(), 0);
  ASSERT_TRUE(analysed->IsValid());
  EXPECT_EQ(analysed->Rows(), c.expectRows);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FoldTest,
    ::testing::Values(FoldCase{"FirstAveragedRunIsStoredAsIs", true, 0, 1000, 1000, 1, 3.0},
                      FoldCase{"ShorterNewRunCutsTheStoredTable", true, 1000, 998, 998, 2, 2.0},
                      FoldCase{"LongerNewRunIsCut", true, 1000, 1002, 1000, 2, 2.0},
                      FoldCase{"WithoutAveragingTheRunReplaces", false, 1000, 998, 998, 1, 3.0}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, ThreeAveragedRunsGiveTheirMean) {
  general().SetAverageRuns(true);
  for (double value : {1.0, 2.0, 6.0}) ASSERT_TRUE(Fold(ConstantFrame(500, kDt, value)));
  EXPECT_EQ(general().GetRunCount(), 3);
  ExpectAllData(*output().GetRawData(), 3.0);

  // Turning averaging off starts again from the next run.
  general().SetAverageRuns(false);
  ASSERT_TRUE(Fold(ConstantFrame(500, kDt, 5.0)));
  EXPECT_EQ(general().GetRunCount(), 1);
  ExpectAllData(*output().GetRawData(), 5.0);
}

TEST_F(ControllerTest, StoredTableOfOtherColumnsIsReplacedNotCorrupted) {
  // A file may hold a table of another width; averaging it element by element with a
  // 13-column run would mix unrelated columns.
  TrvMatrix* loaded = new TrvMatrix(100, 12);
  ASSERT_TRUE(output().AdoptRawData(loaded));
  general().SetAverageRuns(true);
  general().SetRunCount(4);
  ASSERT_TRUE(Fold(ConstantFrame(100, kDt, 3.0)));
  ASSERT_EQ(output().GetRawData()->Cols(), 13);
  ExpectAllData(*output().GetRawData(), 3.0);
  EXPECT_EQ(general().GetRunCount(), 1);
}

TEST_F(ControllerTest, RunCountBelowOneFromAFileCountsNoStoredRun) {
  general().SetAverageRuns(true);
  ASSERT_TRUE(Fold(ConstantFrame(100, kDt, 1.0)));
  general().SetRunCount(-1);  // with the count as weight this would divide by zero
  ASSERT_TRUE(Fold(ConstantFrame(100, kDt, 3.0)));
  ExpectAllData(*output().GetRawData(), 3.0);
  EXPECT_EQ(general().GetRunCount(), 1);
}

TEST_F(ControllerTest, InvalidFramesChangeNothing) {
  general().SetAverageRuns(true);
  ASSERT_TRUE(Fold(ConstantFrame(200, kDt, 1.0)));
  ASSERT_TRUE(Fold(ConstantFrame(200, kDt, 3.0)));
  const TrvMatrix* before = output().GetRawData();
  const TrvMatrix narrow(200, 12);
  EXPECT_FALSE(controller.FoldAndAnalyse(nullptr, 1.0));
  EXPECT_FALSE(controller.FoldAndAnalyse(TrvMatrix::ErrorMatrix("test frame"), 1.0));
  EXPECT_FALSE(controller.FoldAndAnalyse(&narrow, 1.0));
  EXPECT_EQ(output().GetRawData(), before);
  EXPECT_EQ(general().GetRunCount(), 2);
  ExpectAllData(*output().GetRawData(), 2.0);
}

TEST_F(ControllerTest, StepRunsRecordFittsDifficultyOtherTasksDoNot) {
  TrvSystemSettings& system = *experiment().GetSystemSettings();
  general().SetTaskType(TrvTask::kStep);
  system.SetStepTargetSize(0.1);
  system.SetTargetSize(0.4);              // the tracking target plays no part: log2(4) if it did
  system.SetStepHorizontalDistance(0.8);  // log2(16)
  system.SetStepVerticalDistance(-0.4);   // the sign of a distance does not matter: log2(8)
  ASSERT_TRUE(Fold(ConstantFrame(300, kDt, 0.5), 2.75));
  ASSERT_EQ(output().GetStepResultCount(), 1);
  const TrvStepResult& step = output().GetStepResults()[0];
  EXPECT_NEAR(step.horizontalDifficulty, 4.0, 1e-12);
  EXPECT_NEAR(step.verticalDifficulty, 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(step.time, 2.75);

  for (int task : {1, 2, 3}) {
    general().SetTaskType(task);
    ASSERT_TRUE(Fold(ConstantFrame(300, kDt, 0.5)));
  }
  EXPECT_EQ(output().GetStepResultCount(), 1);
}

TEST_F(ControllerTest, PlotterHoldsTheCurrentResultsOrNone) {
  general().SetDimension(TrvDimension::kBoth);
  ASSERT_TRUE(Fold(TrackingFrame(experiment(), general().GetSampleCount(), 2.0)));
  TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  ASSERT_TRUE(engine.hasHorizontalResults());
  ASSERT_TRUE(engine.hasVerticalResults());
  EXPECT_EQ(controller.GetPlotter()->GetResults(1), engine.getHorizontalResults());
  EXPECT_EQ(controller.GetPlotter()->GetResults(2), engine.getVerticalResults());

  // Too short for an estimate: the engine replaces its results with empty ones, and the
  // plotter must not keep the destroyed ones.
  ASSERT_TRUE(Fold(ConstantFrame(100, kDt, 1.0)));
  EXPECT_FALSE(engine.hasHorizontalResults());
  EXPECT_EQ(controller.GetPlotter()->GetResults(1), nullptr);
  EXPECT_EQ(controller.GetPlotter()->GetResults(2), nullptr);

  // A loaded experiment with data is analysed without a run.
  const TrvMatrix loaded = TrackingFrame(experiment(), general().GetSampleCount(), 2.0);
  ASSERT_TRUE(output().SetRawData(&loaded));
  EXPECT_TRUE(controller.AnalyseLoaded());
  EXPECT_NE(controller.GetPlotter()->GetResults(1), nullptr);
  EXPECT_EQ(controller.GetPlotter()->GetResults(1), engine.getHorizontalResults());
}

TEST_F(ControllerTest, NewExperimentIsIntroducedAndResultsStay) {
  ASSERT_TRUE(Fold(TrackingFrame(experiment(), general().GetSampleCount(), 2.0)));
  TrvAnalysisResults* results = controller.GetAnalysisEngine()->getHorizontalResults();
  general().SetExperimentName("old");
  controller.NewExperiment();
  EXPECT_EQ(general().GetExperimentName(), "New Experiment");
  EXPECT_EQ(output().GetRawData(), nullptr);
  EXPECT_EQ(controller.GetPlotter()->GetExperiment(), controller.GetExperiment());
  EXPECT_EQ(controller.GetRealTimeEngine()->GetExperiment(), controller.GetExperiment());
  EXPECT_EQ(controller.GetAnalysisEngine()->getHorizontalResults(), results);
}

}  // namespace

namespace {

// A run that ended early (Escape) never replaces or cuts the stored runs: asked, it is kept
// beside them as a run of its own, or left out; later averages leave it where it is.
class EarlyRunTest : public ControllerTest {
 protected:
  void SetUp() override {
    controller.SetEarlyRunQuestion([this](double seconds) {
      asked.push_back(seconds);
      return keep;
    });
    full = general().GetSampleCount();
  }
  double RunEnd(int run) { return output().GetRunEndTable()->At(run, 0); }
  std::vector<double> asked;
  bool keep = true;
  int full = 0;
};

TEST_F(EarlyRunTest, IsKeptBesideTheStoredRunOrLeftOut) {
  for (bool average : {false, true}) {
    SCOPED_TRACE(average ? "averaging" : "not averaging");
    general().SetAverageRuns(average);
    output() = TrvOutputSettings();
    asked.clear();
    // Error and forcing vary, so the run has a score that rows of another run would change.
    TrvMatrix stored = ConstantFrame(full, kDt, 1.0);
    for (int r = 0; r < full; ++r) {
      stored.At(r, 5) = std::sin(0.1 * r);
      stored.At(r, 7) = 2.0 * std::sin(0.1 * r + 1.0);
    }
    output().SetTimeOnTarget(12.0);  // as the run's session writes it
    ASSERT_TRUE(Fold(stored));
    EXPECT_TRUE(asked.empty()) << "a whole run asks nothing";
    const double score = controller.GetAnalysisEngine()->getHorizontalScore();

    // Left out: nothing changes.
    keep = false;
    output().SetTimeOnTarget(0.5);  // as the early run's session writes it
    EXPECT_FALSE(Fold(ConstantFrame(60, kDt, 3.0), 1.2));
    EXPECT_EQ(asked, std::vector<double>{1.2});
    EXPECT_EQ(output().GetRawData()->Rows(), full);
    EXPECT_DOUBLE_EQ(output().GetTimeOnTarget(), 12.0);

    // Kept: after the stored rows, as run 1; the analysis still reads run 0.
    keep = true;
    ASSERT_TRUE(Fold(ConstantFrame(60, kDt, 3.0), 1.2));
    EXPECT_TRUE(controller.GetRunOutcome().EndedEarly());
    ASSERT_EQ(output().GetRawData()->Rows(), full + 60);
    EXPECT_EQ(output().GetRawData()->At(full, 5), 3.0);
    EXPECT_DOUBLE_EQ(output().GetRawData()->At(full - 1, 7), stored.At(full - 1, 7));
    ASSERT_EQ(output().GetRunEndTable()->Rows(), 2);
    EXPECT_EQ(RunEnd(0), full);
    EXPECT_EQ(RunEnd(1), full + 60);
    EXPECT_EQ(general().GetRunCount(), 1);
    EXPECT_DOUBLE_EQ(output().GetTimeOnTarget(), 12.0);
    EXPECT_EQ(controller.GetAnalysisEngine()->getRawData(&experiment(), 0)->Rows(), full);
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_DOUBLE_EQ(controller.GetAnalysisEngine()->getHorizontalScore(), score);
  }

  // An averaged whole run averages run 0 only; the early run follows it unchanged.
  ASSERT_TRUE(Fold(ConstantFrame(full, kDt, 5.0)));
  EXPECT_EQ(general().GetRunCount(), 2);
  ASSERT_EQ(output().GetRawData()->Rows(), full + 60);
  EXPECT_DOUBLE_EQ(output().GetRawData()->At(0, 1), 3.0);  // (1 + 5) / 2
  EXPECT_DOUBLE_EQ(output().GetRawData()->At(full, 5), 3.0);
  EXPECT_EQ(RunEnd(0), full);
  EXPECT_EQ(RunEnd(1), full + 60);
}

TEST_F(EarlyRunTest, WithoutStoredRunsOrInTheStepTaskNothingIsAsked) {
  ASSERT_TRUE(Fold(ConstantFrame(60, kDt, 1.0)));
  EXPECT_EQ(output().GetRawData()->Rows(), 60);
  general().SetTaskType(TrvTask::kStep);
  ASSERT_TRUE(Fold(ConstantFrame(40, kDt, 1.0)));
  EXPECT_EQ(output().GetRawData()->Rows(), 40);
  EXPECT_TRUE(asked.empty());
}

}  // namespace
