// Whole tracking runs in the real window (Xvfb in the test run), each after the full
// five-second count-down, with real SDL input pushed at scripted moments.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "realtime/support/scripted_engine.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

class RealTimeRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HoldXDisplay()) << "no X display to open the tracking window on";
    TrvGeneralSettings* general = experiment.GetGeneralSettings();
    general->SetSampleTime(0.01);
    // Frames at 10 Hz: a software-rendered frame takes milliseconds and delays the samples
    // and polls due meanwhile; timing under load is the bench's business, not these tests'.
    general->SetFrameTime(0.1);
    general->SetDimension(TrvDimension::kHorizontal);
  }

  // Checks the frame's shape and time axis and returns the number of samples taken.
  // `largestGap` bounds the step between successive times (s).
  int ExpectFrameOfTheRun(const RunRecord& run, double largestGap = 0.1,
                          bool errorsExpected = false) {
    EXPECT_FALSE(TrvMatrix::IsErrorMatrix(run.frame));
    if (run.frame == nullptr || TrvMatrix::IsErrorMatrix(run.frame)) return 0;
    const TrvMatrix& frame = *run.frame;
    const int samples = engine.GetDynamicsEngine()->GetSampleIndex();
    EXPECT_EQ(frame.Cols(), 13);
    EXPECT_EQ(frame.Rows(), std::min(samples, engine.GetDataEngine()->GetCapacity()));
    // The first sample comes one period into the run; the time axis only moves forward and
    // holds neither the count-down nor a pause.
    // (The time is read just before the sample timer: a loop descheduled in between logs
    // the sample a little early.)
    EXPECT_GT(frame.At(0, 0), 0.0);
    EXPECT_LT(frame.At(0, 0), 0.05);
    double largestStep = 0;
    for (int r = 1; r < frame.Rows(); ++r) {
      EXPECT_GT(frame.At(r, 0), frame.At(r - 1, 0)) << "row " << r;
      largestStep = std::max(largestStep, frame.At(r, 0) - frame.At(r - 1, 0));
    }
    EXPECT_LT(largestStep, largestGap);
    EXPECT_NE(run.out.find("SDL initialization complete\n"), std::string::npos);
    if (!errorsExpected) {
      EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(engine.IsInitialised());
    // The run asked for real-time priority, said what it got, and dropped it at the end.
    EXPECT_EQ(engine.GetPriorityReport().rfind("real-time priority: ", 0), 0u);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    return samples;
  }

  TrvExperimentSettings experiment;
  ScriptedEngine engine;
};

TEST_F(RealTimeRun, KeyboardRunPausesResumesAndEndsOnTime) {
  experiment.GetGeneralSettings()->SetInputDevice(TrvInputDevice::kKeyboard);
  experiment.GetGeneralSettings()->SetExperimentTime(1.5);
  engine.SetExperiment(&experiment);
  engine.AtRunTime(0.2, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_p); });
  engine.AfterPrevious(0.6, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_SPACE); });
  engine.AtRunTime(0.4, [](ScriptedEngine&) { ScriptedEngine::PushKeyDown(SDLK_RIGHT, true); });
  engine.AtRunTime(1.2, [](ScriptedEngine&) { ScriptedEngine::PushKeyDown(SDLK_RIGHT, false); });

  const RunRecord run = RunCaptured(engine);
  const int samples = ExpectFrameOfTheRun(run);
  ASSERT_NE(run.frame, nullptr);
  const TrvMatrix& frame = *run.frame;

  // Ended on the first pass that reached 1.5 s of run time; the pause is not run time but
  // the count-down and the pause did pass on the wall clock.
  const double runTime = engine.GetRuntimeState()->ElapsedRunTime();
  EXPECT_GE(runTime, 1.5);
  EXPECT_LT(runTime, 1.52);
  // Excess time dropped at each sample (and frames delaying a due one) lengthens the
  // intervals, so fewer samples than 150 fit in; how many fewer depends on the machine.
  EXPECT_LE(samples, 150);
  EXPECT_GE(samples, 100);
  EXPECT_GT(run.wallSeconds, 5.0 + 1.5 + 0.6);
  EXPECT_LT(run.wallSeconds, 5.0 + 1.5 + 0.6 + 3.0);  // no second count-down after the pause
  EXPECT_NE(run.out.find("RealTimeEngine is paused...\n"), std::string::npos);
  EXPECT_NE(run.out.find("main loop ended!\n"), std::string::npos);
  for (double fired : engine.firedAt) EXPECT_GE(fired, 0.0);
  // Resumed where it paused: the run time barely moved across the pause.
  EXPECT_NEAR(engine.firedAt[1], engine.firedAt[0], 0.02);

  // Holding the right arrow raises the keyboard value by 0.01 per event poll (5 ms: up to
  // 2 units/s) to its limit of +1; the control input follows through the 40/(s+40) filter.
  const double pressed = engine.firedAt[2];
  const int before = RowAt(frame, pressed - 0.02);
  const int quarter = RowAt(frame, pressed + 0.25);
  ASSERT_GE(before, 0);
  ASSERT_GE(quarter, 0);
  EXPECT_NEAR(frame.At(before, 1), 0.0, 1e-9);
  EXPECT_LE(frame.At(quarter, 1), 0.5);
  EXPECT_GE(frame.At(quarter, 1), 0.2);
  int reached = -1;
  double largest = 0;
  for (int r = 0; r < frame.Rows(); ++r) {
    if (reached < 0 && frame.At(r, 1) >= 0.97) reached = r;
    largest = std::max(largest, frame.At(r, 1));
  }
  ASSERT_GE(reached, 0);
  // Within 0.5 s of raw ramp plus the filter's lag when the polls keep their period; a
  // loaded machine stretches the polls.
  EXPECT_LT(frame.At(reached, 0) - pressed, 0.9);
  EXPECT_LE(largest, 1.0 + 1e-9);
  EXPECT_NEAR(frame.At(frame.Rows() - 1, 1), 1.0, 1e-3);
}

TEST_F(RealTimeRun, MouseAndJoystickInputThenEscapeDuringPause) {
  experiment.GetGeneralSettings()->SetInputDevice(TrvInputDevice::kMouse);
  // Long enough for the script to wait for the pointer on a loaded machine; Escape ends it.
  experiment.GetGeneralSettings()->SetExperimentTime(30.0);
  engine.SetExperiment(&experiment);
  int xdotool = -1;
  // Real pointer motion through the X server: 40 pixels right is 0.2 units. The X server may
  // deliver it late; the joystick waits for it (and for the input filter to follow), 10 s
  // at most.
  engine.AtRunTime(0.1, [&xdotool](ScriptedEngine&) {
    xdotool = std::system("xdotool mousemove_relative -- 40 0");
  });
  engine.OnceReady(
      [](ScriptedEngine& e) {
        return std::fabs(e.GetRuntimeState()->InputPosition().At(0, 0) - 0.2) < 0.001;
      },
      10.0, [](ScriptedEngine&) { ScriptedEngine::PushJoystickAxis(0, 16384); });
  // Inside the dead band: ignored, the joystick keeps 0.5.
  engine.AfterPrevious(0.05, [](ScriptedEngine&) { ScriptedEngine::PushJoystickAxis(0, 1000); });
  engine.AfterPrevious(0.05, [](ScriptedEngine&) { ScriptedEngine::PushJoystickButton(0); });
  // The pause once the joystick's 0.5 has come through the filter.
  engine.OnceReady(
      [](ScriptedEngine& e) {
        return std::fabs(e.GetRuntimeState()->InputPosition().At(0, 0) - 0.5) < 0.001;
      },
      10.0, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_PAUSE); });
  engine.AfterPrevious(0.3, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_ESCAPE); });

  const RunRecord run = RunCaptured(engine);
  const int samples = ExpectFrameOfTheRun(run);
  ASSERT_NE(run.frame, nullptr);
  const TrvMatrix& frame = *run.frame;
  EXPECT_EQ(xdotool, 0);

  // Escape in the pause ended the run: every sample taken is in the frame, none after it.
  EXPECT_EQ(frame.Rows(), samples);
  EXPECT_NEAR(frame.At(frame.Rows() - 1, 0), engine.firedAt[4], 0.03);
  EXPECT_NE(run.out.find("RealTimeEngine is paused...\n"), std::string::npos);
  EXPECT_NE(run.out.find("main loop ended!\n"), std::string::npos);

  // The row logged just before the joystick moved.
  const int mouseMoved = RowAt(frame, engine.firedAt[1]) - 1;
  ASSERT_GE(mouseMoved, 0);
  EXPECT_NEAR(frame.At(mouseMoved, 1), 0.2, 0.01);
  // Button 0 made the joystick the input device; its raw 0.5 drives the input now.
  EXPECT_EQ(engine.GetRuntimeState()->GetDeviceMask(), TrvInputDevice::kJoystick);
  EXPECT_NEAR(frame.At(frame.Rows() - 1, 1), 0.5, 0.01);
}

TEST_F(RealTimeRun, ReturnSwitchesWindowModesAndAFailedSwitchLeavesTheRunGoing) {
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  general->SetExperimentTime(3.0);
  general->SetScreenWidth(800);
  general->SetScreenHeight(600);
  engine.SetExperiment(&experiment);
  struct Seen {
    bool windowed;
    int width, height;
    bool experimentWindowed;
  };
  std::vector<Seen> seen;
  auto look = [&seen, general](ScriptedEngine& e) {
    seen.push_back(
        {e.IsWindowed(), e.GetCurrentWidth(), e.GetCurrentHeight(), general->GetWindowed()});
  };
  engine.AtRunTime(0.2, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_RETURN); });
  engine.AtRunTime(0.4, [look](ScriptedEngine& e) {
    look(e);
    ScriptedEngine::PushKey(SDLK_RETURN);
  });
  // No screen has this mode: the switch to full screen fails.
  engine.AtRunTime(0.6, [look, general](ScriptedEngine& e) {
    look(e);
    general->SetScreenWidth(40000);
    general->SetScreenHeight(30000);
    ScriptedEngine::PushKey(SDLK_RETURN);
  });
  engine.AtRunTime(0.8, [](ScriptedEngine&) { ScriptedEngine::PushKey(SDLK_RETURN); });
  engine.AtRunTime(1.0, [look](ScriptedEngine& e) {
    look(e);
    ScriptedEngine::PushKey(SDLK_ESCAPE);
  });

  testing::internal::CaptureStderr();
  const RunRecord run = RunCaptured(engine);
  const std::string err = testing::internal::GetCapturedStderr();
  // Rebuilding the window takes real time, which stays in the run time.
  const int samples = ExpectFrameOfTheRun(run, 1.0, true);
  ASSERT_NE(run.frame, nullptr);
  EXPECT_EQ(run.frame->Rows(), samples);
  EXPECT_NEAR(run.frame->At(run.frame->Rows() - 1, 0), engine.firedAt[4], 0.05);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].windowed);
  EXPECT_FALSE(seen[0].experimentWindowed);
  EXPECT_EQ(seen[0].width, 800);
  EXPECT_EQ(seen[0].height, 600);
  EXPECT_TRUE(seen[1].windowed);
  EXPECT_EQ(seen[1].width, 640);
  EXPECT_EQ(seen[1].height, 480);
  EXPECT_TRUE(seen[2].windowed);
  EXPECT_EQ(seen[2].width, 640);
  EXPECT_TRUE(general->GetWindowed());
  EXPECT_NE(run.out.find("Setting window mode to full screen\n"), std::string::npos);
  EXPECT_NE(run.out.find("Setting window mode to windowed\n"), std::string::npos);
  EXPECT_NE(run.out.find("Window width:  800\nWindow height: 600\n"), std::string::npos);
  EXPECT_NE(run.out.find("ERROR occurred while setting window mode to fullscreen: SDL could not "
                         "be initialized\n"),
            std::string::npos);
  EXPECT_EQ(run.out.find("ERROR occurred while setting window mode to windowed"),
            std::string::npos);
  EXPECT_NE(err.find("Video mode set failed: "), std::string::npos) << err;
}

}  // namespace
