// The fold-analyse-hand-over path of the controller, fed with frames as a run logs them.
#include "app/experiment_controller.h"

#include <gtest/gtest.h>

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
