// RunAndAnalyse with a frame source other than the real-time engine: a script that hands back
// prepared frames, as the simulated subject or a test of the main window's Run flow would.
#include "simulation/frame_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "app/support/frames.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"

namespace {

constexpr double kDt = 0.02;

// Hands back its frames in turn, each with its run time; an empty script is a run that
// never starts.
class ScriptedSource : public TrvFrameSource {
 public:
  struct Run {
    TrvMatrix frame;
    double seconds;
  };
  explicit ScriptedSource(std::vector<Run> runs, std::string error = "")
      : runs_(std::move(runs)), error_(std::move(error)) {}

  const TrvMatrix* RunExperiment(TrvExperimentSettings* experiment) override {
    experiments.push_back(experiment);
    if (next_ >= runs_.size()) return nullptr;
    seconds_ = runs_[next_].seconds;
    return &runs_[next_++].frame;
  }
  double GetRunSeconds() const override { return seconds_; }
  std::string GetRunError() const override { return next_ >= runs_.size() ? error_ : ""; }

  std::vector<TrvExperimentSettings*> experiments;  // what each run was given

 private:
  std::vector<Run> runs_;
  std::string error_;
  std::size_t next_ = 0;
  double seconds_ = 0.0;
};

class FrameSourceTest : public ::testing::Test {
 protected:
  TrvExperimentController controller;
  TrvExperimentSettings& experiment() { return *controller.GetExperiment(); }
  TrvGeneralSettings& general() { return *experiment().GetGeneralSettings(); }
  TrvOutputSettings& output() { return *experiment().GetOutputSettings(); }
};

TEST_F(FrameSourceTest, RunsReplaceOrAverageTheStoredData) {
  ScriptedSource source({{ConstantFrame(400, kDt, 1.0), 8.0},
                         {ConstantFrame(300, kDt, 3.0), 6.0},
                         {ConstantFrame(300, kDt, 5.0), 6.0}});
  ASSERT_TRUE(controller.RunAndAnalyse(source));
  general().SetAverageRuns(true);
  ASSERT_TRUE(controller.RunAndAnalyse(source));
  EXPECT_EQ(source.experiments, std::vector<TrvExperimentSettings*>(2, &experiment()));
  EXPECT_EQ(controller.GetRunOutcome().result, TrvRunResult::kAnalysed);
  // The second run was shorter: the mean of both over its 300 rows.
  const TrvMatrix* stored = output().GetRawData();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Rows(), 300);
  EXPECT_DOUBLE_EQ(stored->At(299, 5), 2.0);
  EXPECT_EQ(general().GetRunCount(), 2);

  general().SetAverageRuns(false);
  ASSERT_TRUE(controller.RunAndAnalyse(source));
  EXPECT_DOUBLE_EQ(output().GetRawData()->At(0, 5), 5.0);
  EXPECT_EQ(general().GetRunCount(), 1);
  EXPECT_TRUE(output().GetStepResults().empty());
}

TEST_F(FrameSourceTest, StepSeriesRecordsEveryRunAndEndsAfterItsRepeats) {
  general().SetTaskType(TrvTask::kStep);
  experiment().GetSystemSettings()->SetStepRepeats(3);
  output().AddStepResult(TrvStepResult(1.0, 1.0, 9.0));  // of an earlier series
  ScriptedSource source({{ConstantFrame(200, kDt, 1.0), 1.5},
                         {ConstantFrame(200, kDt, 1.0), 2.5},
                         {ConstantFrame(200, kDt, 1.0), 3.5}});
  // The controller keeps the count: the first run starts a new series (the old result goes),
  // every analysed run counts in it.
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(controller.RunAndAnalyse(source)) << run;
    EXPECT_EQ(experiment().GetSystemSettings()->GetCurrentStep(), run + 1);
    EXPECT_EQ(TrvStepSeriesOpen(experiment()), run < 2) << run;
  }
  const std::vector<TrvStepResult>& steps = output().GetStepResults();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].time, 1.5);
  EXPECT_EQ(steps[2].time, 3.5);
}

TEST_F(FrameSourceTest, OutcomeTellsARunThatNeverStartedFromARefusedFrame) {
  ScriptedSource good({{ConstantFrame(200, kDt, 1.0), 4.0}});
  ASSERT_TRUE(controller.RunAndAnalyse(good));
  const TrvMatrix* stored = output().GetRawData();

  ScriptedSource silent({}, "no display");
  EXPECT_FALSE(controller.RunAndAnalyse(silent));
  EXPECT_EQ(controller.GetRunOutcome().result, TrvRunResult::kNotStarted);
  EXPECT_EQ(controller.GetRunOutcome().text, "no display");

  ScriptedSource narrow({{TrvMatrix(200, 12), 4.0}});
  EXPECT_FALSE(controller.RunAndAnalyse(narrow));
  EXPECT_EQ(controller.GetRunOutcome().result, TrvRunResult::kFrameRefused);
  EXPECT_EQ(controller.GetRunOutcome().text, "the frame has 12 columns instead of 13");
  EXPECT_EQ(output().GetRawData(), stored);

  // The real-time engine without a display: the engine's own failure text.
  unsetenv("DISPLAY");
  EXPECT_FALSE(controller.RunAndAnalyse());
  EXPECT_EQ(controller.GetRunOutcome().result, TrvRunResult::kNotStarted);
  EXPECT_EQ(controller.GetRunOutcome().text,
            "ERROR: TrvRealTimeEngine Could not be initialized. [in TrvRealTimeEngine.Run()]");
  EXPECT_EQ(output().GetRawData(), stored);
  EXPECT_EQ(general().GetRunCount(), 1);
}

// Whether a run may start is decided once, before any source runs: a scripted source, the
// simulated subject and the real-time engine (here without a display, which it never asks for)
// are refused alike, with the same reason, and nothing of the experiment changes.
TEST_F(FrameSourceTest, ARunThatCannotBeSetUpIsRefusedBeforeAnySourceRuns) {
  const struct {
    const char* what;
    double seconds;
    double delay;
    const char* reason;
  } cases[] = {
      {"delay beyond the loop's 1000 samples", 30.0, 25.0,
       "the input delay of 25 s is longer than the 20 s (1000 samples) the loop can delay at "
       "50 Hz"},
      {"delay as long as the run", 10.0, 20.0,
       "the input delay of 20 s is not shorter than the experiment time of 10 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    general().SetExperimentTime(c.seconds);
    experiment().GetInputSettings()->SetInputDelay(c.delay);
    general().SetTaskType(TrvTask::kStep);
    experiment().GetSystemSettings()->SetCurrentStep(1);
    EXPECT_EQ(controller.StartProblem(), c.reason);
    ScriptedSource script({{ConstantFrame(200, kDt, 1.0), 4.0}});
    EXPECT_FALSE(controller.RunAndAnalyse(script));
    EXPECT_TRUE(script.experiments.empty());
    unsetenv("DISPLAY");
    EXPECT_FALSE(controller.RunAndAnalyse());
    EXPECT_EQ(controller.GetRunOutcome().result, TrvRunResult::kNotStarted);
    EXPECT_EQ(controller.GetRunOutcome().text, c.reason);
    EXPECT_EQ(output().GetRawData(), nullptr);
    EXPECT_EQ(experiment().GetSystemSettings()->GetCurrentStep(), 1) << "the series is as it was";
  }
  experiment().GetInputSettings()->SetInputDelay(0.2);
  EXPECT_EQ(controller.StartProblem(), "");
}

TEST_F(FrameSourceTest, ClearResultsLeavesNoResultsInTheEngineOrThePlotter) {
  general().SetDimension(3);
  ScriptedSource source({{TrackingFrame(experiment(), general().GetSampleCount(), 2.0), 1.0}});
  ASSERT_TRUE(controller.RunAndAnalyse(source));
  TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  ASSERT_TRUE(engine.hasHorizontalResults() && engine.hasVerticalResults());
  ASSERT_NE(engine.getHorizontalScore(), 0.0);

  controller.NewExperiment();
  EXPECT_TRUE(engine.hasHorizontalResults());  // New keeps them
  controller.ClearResults();
  EXPECT_FALSE(engine.hasHorizontalResults());
  EXPECT_FALSE(engine.hasVerticalResults());
  EXPECT_EQ(engine.getHorizontalScore(), 0.0);
  EXPECT_EQ(controller.GetPlotter()->GetResults(1), nullptr);
  EXPECT_EQ(controller.GetPlotter()->GetResults(2), nullptr);
  // An analysis of a dimension that leaves an axis out cannot bring the old one back.
  general().SetDimension(1);
  const TrvMatrix frame = TrackingFrame(experiment(), general().GetSampleCount(), 2.0);
  ASSERT_TRUE(output().SetRawData(&frame));
  controller.AnalyseLoaded();
  EXPECT_TRUE(engine.hasHorizontalResults());
  EXPECT_FALSE(engine.hasVerticalResults());
  EXPECT_EQ(controller.GetPlotter()->GetResults(2), nullptr);
}

}  // namespace
