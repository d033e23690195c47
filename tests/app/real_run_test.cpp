// RunAndAnalyse with the real tracking window (under Xvfb in the test run): the frame of a
// finished run is folded before the engine that owns it is replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/experiment_controller.h"
#include "app/step_difficulty.h"
#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "realtime/real_time_engine.h"

namespace {

TEST(RealRun, StepRunIsFoldedWithItsDurationAndTheEngineReplaced) {
  ASSERT_TRUE(HoldXDisplay());
  TrvExperimentController controller;
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  experiment.GetGeneralSettings()->SetTaskType(TrvTask::kStep);
  experiment.GetGeneralSettings()->SetExperimentTime(1.0);
  controller.ResetRealTimeEngine();  // as before every run: the engine loads the new time

  ASSERT_TRUE(controller.RunAndAnalyse());
  PinGraphicsDrivers();
  const TrvOutputSettings& output = *experiment.GetOutputSettings();
  const TrvMatrix* raw = output.GetRawData();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->Cols(), 13);
  EXPECT_GT(raw->Rows(), 0);
  EXPECT_LE(raw->Rows(), 51);  // 1 s at 50 Hz
  EXPECT_EQ(output.GetRunEndTable()->At(0, 0), raw->Rows());
  EXPECT_EQ(experiment.GetGeneralSettings()->GetRunCount(), 1);

  // Nobody moved the cursor, so the run lasted its full second.
  ASSERT_EQ(output.GetStepResultCount(), 1);
  const TrvStepResult& step = output.GetStepResults()[0];
  EXPECT_NEAR(step.time, 1.0, 0.1);
  const TrvSystemSettings& system = *experiment.GetSystemSettings();
  EXPECT_DOUBLE_EQ(
      step.horizontalDifficulty,
      TrvStepDifficulty(system.GetStepTargetSize(), system.GetStepHorizontalDistance()));

  TrvRealTimeEngine* engine = controller.GetRealTimeEngine();
  EXPECT_FALSE(engine->IsInitialised());
  EXPECT_EQ(engine->GetExperiment(), &experiment);
}

TEST(RealRun, RunWithoutAWindowStoresNothing) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", ":9876", 1);  // no X server there
  TrvExperimentController controller;
  const bool ran = controller.RunAndAnalyse();
  if (display != nullptr) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(controller.GetExperiment()->GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_FALSE(controller.GetRealTimeEngine()->IsInitialised());
  EXPECT_EQ(controller.GetRealTimeEngine()->GetExperiment(), controller.GetExperiment());
}

}  // namespace
