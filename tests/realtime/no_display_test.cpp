// Without an X display the run reports its failure instead of crashing or hanging.
#include <gtest/gtest.h>

#include <cstdlib>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "realtime/real_time_engine.h"

namespace {

TEST(RunWithoutDisplay, ReturnsTheErrorMatrixWithTheFailureTexts) {
  // Must come before Run(), since Xlib looks DISPLAY up when it connects; the variable stays unset
  // for the rest of this process.
  unsetenv("DISPLAY");
  TrvExperimentSettings experiment;
  TrvRealTimeEngine engine;
  engine.SetExperiment(&experiment);
  TrvMessageCapture messages;
  // The failure shows up in two places, so both are captured before Run(): the message channel
  // gets the run's error text, stderr the video failure.
  testing::internal::CaptureStderr();
  TrvMatrix* result = engine.Run();
  const std::string out = messages.Take();
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(result));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetError(),
            "ERROR: TrvRealTimeEngine Could not be initialized. [in TrvRealTimeEngine.Run()]");
  // Searched for rather than compared whole, so other messages may surround it.
  EXPECT_NE(out.find("Something went wrong while trying to initialize the real time engine!\n\n"
                     "ERROR: TrvRealTimeEngine Could not be initialized. "
                     "[in TrvRealTimeEngine.Run()]\n"),
            std::string::npos)
      << out;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // reason after the colon is left open.
  EXPECT_EQ(err.rfind("Video/Joystick initialization failed: ", 0), 0u) << err;
  EXPECT_FALSE(engine.IsInitialised());
  EXPECT_FALSE(engine.IsRunning());
  // Nothing was logged.
  EXPECT_EQ(experiment.GetOutputSettings()->GetRawData(), nullptr);
}

}  // namespace
