// The sample path driven by hand: a chosen subject closes the loop through the dynamics and
// data engines, and the logged rows are checked against the same loop computed here.
#include "simulation/support/sample_path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/matrix.h"
#include "simulation/task_systems.h"

namespace {

// Column numbers of the logged frame, counted from 0. They index frame.At(row, column), so their
// order has to match the order in which the data engine writes a row.
enum Column {
  kTime,
  kInX,
  kInY,
  kOutX,
  kOutY,
  kErrX,
  kErrY,
  kFoX,
  kFoY,
  kVInX,
  kVInY,
  kVOutX,
  kVOutY
};

struct LoopCase {
  const char* name;
  int taskType;
  // Numerator row, then denominator row, in ascending powers of s: "1 0; 0 1;" is 1 / s and "0.5
  // 0; 1 0;" is the gain 0.5.
  const char* element;
  bool integrator;  // 1/s; otherwise the pure gain 0.5
};

// A subject of pure gain: raw mouse value = kSubjectGain x the error seen one sample earlier.
const double kSubjectGain = 0.8;
// Different from 1, so that a raw value logged in place of the scaled one would show: the input is
// 1.5 x 0.8 = 1.2 times the error.
const double kMouseGain = 1.5;

TEST(SamplePath, LogsTheClosedLoopOfEveryTask) {
  const LoopCase cases[] = {
      {"pursuit, 1/s", 1, "1 0; 0 1;", true},
      {"compensatory following, 1/s", 2, "1 0; 0 1;", true},
      {"disturbance, 1/s", 3, "1 0; 0 1;", true},
      {"step, 1/s", 4, "1 0; 0 1;", true},
      {"pursuit, gain 0.5", 1, "0.5 0; 1 0;", false},
      {"disturbance, gain 0.5", 3, "0.5 0; 1 0;", false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrvSamplePathSetup setup;
    setup.taskType = c.taskType;
    setup.element = c.element;
    TrvSamplePath path(setup);
    path.experiment.GetInputSettings()->SetMouseGain(kMouseGain);
    ASSERT_TRUE(path.Start(128));
    const TrvSystem& system = *path.dynamics->GetSystem();
    ASSERT_EQ(system.TaskType(), c.taskType);
    const double dt = 0.01;
    const double half = system.GetTargetHalfSizeX();
    double reference = 0.0;
    // Out of reach for 150 samples, so for the tasks without a step the run is expected not to be
    // done at the end.
    double required = 1e9;
    if (c.taskType == 4) {
      // Start has already chosen the target and the required time, so the expected values are read
      // back from the system. The check of TaskType above makes the cast match the object.
      auto& step = static_cast<const TrvStepResponseSystem&>(system);
      reference = step.GetStepTarget(kTrvAxisX);
      required = step.GetRequiredTimeOnTarget();
    }

    double x = 0.0, seen = 0.0, onTarget = 0.0, clock = 0.0, t = 0.0;
    const TrvMatrix& frame = *path.data.GetFrame();
    for (int k = 0; k < 150; ++k) {
      // The input uses the error of the previous sample and must be written before Sample reads
      // it. In the first pass it is 0.
      path.state.MouseRaw().At(0, 0) = kSubjectGain * seen;
      path.Sample();
      clock += dt;

      const double u = kMouseGain * kSubjectGain * seen;
      // Forcing is taken at the start of the sample and the logged time at its end: row 0 has time
      // 0.01 but f = 0.5 sin(0.2) = 0.0993.
      const double f =
          c.taskType == 4 ? reference : static_cast<float>(0.5 * std::sin(1.3 * t + 0.2));
      t += dt;
      // A disturbance enters at the element's input together with the subject's signal; in the
      // other tasks forcing is the reference and acts only through the error.
      const double in = c.taskType == 3 ? f + u : u;
      double y, velocity;
      if (c.integrator) {
        // The output is read before the state advances, so an input shows one sample later. In
        // pursuit, row 0 has error 0.0993, row 1 has u = 1.2 x 0.0993 = 0.119 with y still 0, and
        // row 2 has y = 0.00119.
        y = x;
        velocity = in;
        x += dt * in;
      } else {
        y = 0.5 * in;
        velocity = 0.0;
      }
      seen = (c.taskType == 3 ? 0.0 : f) - y;
      if (std::fabs(seen) < half) onTarget += dt;

      // Skipped only after the loop has been advanced: time on target goes on counting through all
      // 150 samples, not just the logged ones.
      if (k >= 128) continue;  // the frame holds 128 rows; later samples are not logged
      EXPECT_NEAR(frame.At(k, kTime), clock, 1e-12) << k;
      EXPECT_NEAR(frame.At(k, kInX), u, 1e-9) << k;
      EXPECT_NEAR(frame.At(k, kOutX), y, 1e-9) << k;
      EXPECT_NEAR(frame.At(k, kErrX), seen, 1e-6) << k;
      EXPECT_NEAR(frame.At(k, kFoX), f, 1e-6) << k;
      EXPECT_EQ(frame.At(k, kVInX), 0.0) << k;  // the pass-through filter has no rate output
      EXPECT_NEAR(frame.At(k, kVOutX), velocity, 1e-9) << k;
      for (int col : {kInY, kOutY, kErrY, kFoY, kVInY, kVOutY}) EXPECT_EQ(frame.At(k, col), 0.0);
    }
    EXPECT_EQ(path.data.GetRowCount(), 128);
    EXPECT_NEAR(path.state.GetTimeOnTarget(), onTarget, 1e-9);
    EXPECT_EQ(path.state.IsRunDone(), onTarget >= required);
  }
}

TEST(SamplePath, DisturbanceErrorIsWhatTheSubjectSeesNotForcingMinusOutput) {
  // Output held at 0 by a subject who does nothing while the element's input is only the
  // disturbance: with a gain element that is impossible, so hold y = 0 with u = -f instead.
  TrvSamplePathSetup setup;
  setup.taskType = 3;
  // A gain of 1 passes its input on within the same sample, so u = -f cancels the disturbance at
  // once.
  setup.element = "1 0; 1 0;";
  TrvSamplePath path(setup);
  ASSERT_TRUE(path.Start(64));
  const TrvArray& forcing = *path.dynamics->GetForcingSamples(kTrvAxisX);
  for (int k = 0; k < 64; ++k) {
    // The loop carries forcing in single precision. Negating the unrounded double would leave a
    // rest of about 1e-8, far above the tolerance of 1e-12.
    path.state.MouseRaw().At(0, 0) = -static_cast<float>(forcing.Get(k));
    path.Sample();
  }
  const TrvMatrix& frame = *path.data.GetFrame();
  double largestForcing = 0.0;
  for (int k = 0; k < 64; ++k) {
    EXPECT_NEAR(frame.At(k, kOutX), 0.0, 1e-12);
    EXPECT_NEAR(frame.At(k, kErrX), 0.0, 1e-12) << "0 - output, not forcing - output";
    largestForcing = std::max(largestForcing, std::fabs(frame.At(k, kFoX)));
  }
  // Shows that there was a disturbance to cancel: the sine rises to 0.5 sin(1.3 x 0.63 + 0.2) =
  // 0.43 by the last sample.
  EXPECT_GT(largestForcing, 0.3);
  // Perfect regulation is all the time on target, whatever the forcing function does.
  EXPECT_NEAR(path.state.GetTimeOnTarget(), 64 * 0.01, 1e-9);
}

TEST(SamplePath, FollowingSubjectHoldingZeroIsOnTargetOnlyWhileForcingStaysInside) {
  TrvSamplePathSetup setup;
  setup.taskType = 1;
  setup.element = "1 0; 1 0;";
  TrvSamplePath path(setup);
  // Crosses zero twice in the 0.64 s below.
  path.experiment.GetForcingFunctionSettings()->SetSineTable(0, new TrvMatrix("0.5 6 -0.5;"));
  ASSERT_TRUE(path.Start(64));
  const TrvArray& forcing = *path.dynamics->GetForcingSamples(kTrvAxisX);
  double expected = 0.0;
  for (int k = 0; k < 64; ++k) {
    path.Sample();
    // The output stays 0, so the error is the forcing value itself, and 0.05 is the target's half
    // size. 0.5 sin(6t - 0.5) is zero near 0.083 s and 0.607 s and stays inside for about 0.033 s
    // around each.
    if (std::fabs(static_cast<float>(forcing.Get(k))) < 0.05f) expected += 0.01;
  }
  EXPECT_GT(expected, 0.0);
  EXPECT_LT(expected, 0.64);
  EXPECT_NEAR(path.state.GetTimeOnTarget(), expected, 1e-9);
}

TEST(SamplePath, StepTaskEndsOnAccumulatedTimeOnTarget) {
  TrvSamplePathSetup setup;
  setup.taskType = 4;
  setup.element = "1 0; 1 0;";  // the output is the raw input, so the subject places it directly
  TrvSamplePath path(setup);
  ASSERT_TRUE(path.Start(64));
  auto& step = *static_cast<TrvStepResponseSystem*>(path.dynamics->GetSystem());
  // Set after Start, because Start draws targets of its own and would replace these.
  step.SetStepTargets(0.5, 0.5, 0.5);
  // A width of 0.1 allows an error below 0.05: raw 0.52 is on target with 0.02, raw 0.7 is off
  // with 0.2.
  step.SetTargetSize(0.1, 0.1);
  step.SetRequiredTimeOnTarget(0.05);  // five samples at 0.01 s
  // On, on, off, on, off, off, on, on: the fifth sample on target is the eighth sample.
  const double raw[] = {0.5, 0.52, 0.7, 0.48, 0.0, -0.5, 0.5, 0.51, 0.5, 0.5};
  int doneAt = -1;
  for (int k = 0; k < 10 && doneAt < 0; ++k) {
    path.state.MouseRaw().At(0, 0) = raw[k];
    path.Sample();
    if (path.state.IsRunDone()) doneAt = k;
  }
  // Samples 0, 1, 3, 6 and 7 are on target. If leaving the target restarted the count, the longest
  // stretch would be the four samples 6 to 9 and the run would not end here.
  EXPECT_EQ(doneAt, 7);
  EXPECT_NEAR(path.state.GetTimeOnTarget(), 0.05, 1e-12);
  const TrvMatrix& frame = *path.data.GetFrame();
  EXPECT_EQ(frame.At(0, kFoX), 0.5) << "the logged forcing value is the step reference";
  EXPECT_NEAR(frame.At(2, kErrX), 0.5 - 0.7, 1e-12);
}

TEST(SamplePath, StepTaskCountsTenSamplesOfTenMillisecondsAsOneTenthOfASecond) {
  TrvSamplePathSetup setup;
  setup.taskType = 4;
  setup.element = "1 0; 1 0;";
  TrvSamplePath path(setup);
  ASSERT_TRUE(path.Start(64));
  auto& step = *static_cast<TrvStepResponseSystem*>(path.dynamics->GetSystem());
  step.SetStepTargets(0.5, 0.5, 0.5);
  step.SetRequiredTimeOnTarget(0.1);
  int samples = 0;
  // The cap of 20 keeps a run that does not end from looping forever.
  while (!path.state.IsRunDone() && samples < 20) {
    path.state.MouseRaw().At(0, 0) = 0.5;
    path.Sample();
    ++samples;
  }
  // Adding 0.01 ten times in double precision gives slightly less than 0.1, and this rounding must
  // not cost an eleventh sample.
  EXPECT_EQ(samples, 10);
}

TEST(SamplePath, StepTaskDrawsItsTargetsAndStoresThemInTheExperiment) {
  TrvSamplePathSetup setup;
  setup.taskType = 4;
  setup.dimension = 3;
  TrvSamplePath path(setup);
  TrvSystemSettings& settings = *path.experiment.GetSystemSettings();
  settings.SetStepMinDistance(0.3);
  settings.SetStepMaxDistance(0.6);
  settings.SetStepTargetMinSize(0.02);
  settings.SetStepTargetMaxSize(0.04);
  settings.SetStepTimeOnTarget(1.5);
  ASSERT_TRUE(path.Start(64));
  auto& step = *static_cast<TrvStepResponseSystem*>(path.dynamics->GetSystem());
  for (int axis = 0; axis < 3; ++axis) {
    // The distances bound only the magnitude of a target; its sign is left open.
    EXPECT_GE(std::fabs(step.GetStepTarget(axis)), 0.3);
    EXPECT_LE(std::fabs(step.GetStepTarget(axis)), 0.6);
  }
  EXPECT_EQ(settings.GetStepHorizontalDistance(), step.GetStepTarget(kTrvAxisX));
  EXPECT_EQ(settings.GetStepVerticalDistance(), step.GetStepTarget(kTrvAxisY));
  EXPECT_GE(settings.GetStepTargetSize(), 0.02);
  EXPECT_LE(settings.GetStepTargetSize(), 0.04);
  // The settings keep the full width and the system the half, compared here to single precision.
  EXPECT_FLOAT_EQ(step.GetTargetHalfSizeX(), settings.GetStepTargetSize() / 2);
  EXPECT_EQ(step.GetRequiredTimeOnTarget(), 1.5);
  path.Sample();
  EXPECT_EQ(path.state.ForcingValues().At(0, 0), step.GetStepTarget(kTrvAxisX));
  EXPECT_EQ(path.state.ForcingValues().At(0, 1), step.GetStepTarget(kTrvAxisY));
  EXPECT_EQ(path.state.ForcingValues().At(0, 2), 0.0) << "depth is not in use";
}

TEST(SamplePath, ForcingSamplesFollowTheSineSumAndAreZeroPastTheirEnd) {
  TrvSamplePathSetup setup;
  setup.sampleTime = 0.1;
  setup.experimentTime = 1.0;
  TrvSamplePath path(setup);
  ASSERT_TRUE(path.Start(8));
  const TrvArray& samples = *path.dynamics->GetForcingSamples(kTrvAxisX);
  ASSERT_EQ(samples.Count(), 10);
  EXPECT_EQ(path.dynamics->GetForcingSamples(kTrvAxisY), nullptr) << "axis not in use";
  double t = 0.0;
  // Five samples more than the ten stored values: from k = 10 on the forcing value must be 0,
  // while the sample index keeps counting to 15.
  for (int k = 0; k < 15; ++k) {
    path.Sample();
    const double expected = k < 10 ? static_cast<float>(0.5 * std::sin(1.3 * t + 0.2)) : 0.0;
    EXPECT_NEAR(path.state.ForcingValues().At(0, 0), expected, 1e-7) << k;
    // The sampled value reaches the loop through single precision.
    const double stored = k < 10 ? static_cast<float>(samples.Get(k)) : 0.0;
    EXPECT_EQ(path.state.ForcingValues().At(0, 0), stored) << k;
    t += 0.1;
  }
  EXPECT_EQ(path.dynamics->GetSampleIndex(), 15);
}

TEST(SamplePath, DeviceMaskSelectsAndCombinesTheFilteredDevices) {
  const struct {
    int mask;
    double expected;
  } cases[] = {
      {1, 0.1 * 2.0},                // mouse: raw x gain
      {2, 0.2 * 3.0},                // joystick
      {4, 0.3 * 4.0},                // keyboard
      {3, (0.1 * 2.0 + 0.2) * 3.0},  // each later device adds its value, then scales the sum
      {0, 0.0},
  };
  for (const auto& c : cases) {
    TrvSamplePath path(TrvSamplePathSetup{});
    TrvInputSettings& input = *path.experiment.GetInputSettings();
    // Pass-through filters, so that raw values reach the input position within the same call.
    input.SetJoystickFilter(new TrvMatrix("1 0; 1 0;"));
    input.SetKeyboardFilter(new TrvMatrix("1 0; 1 0;"));
    input.SetMouseGain(2.0);
    input.SetJoystickGain(3.0);
    input.SetKeyboardGain(4.0);
    ASSERT_TRUE(path.Start(8));
    // Set after Start, since initialising the state from the experiment also sets the device mask.
    // For mask 3 the mouse gives 0.1 x 2 = 0.2, the joystick's 0.2 makes it 0.4, and its gain of 3
    // makes 1.2; scaling each device on its own would give 0.8.
    path.state.SetDeviceMask(c.mask);
    path.state.MouseRaw().At(0, 0) = 0.1;
    path.state.JoystickRaw().At(0, 0) = 0.2;
    path.state.KeyboardRaw().At(0, 0) = 0.3;
    // Called directly instead of through Sample, so only the device stage is exercised.
    path.dynamics->ProcessInputDevices(&path.state);
    EXPECT_NEAR(path.state.InputPosition().At(0, 0), c.expected, 1e-12) << c.mask;
  }
}

TEST(SamplePath, DefaultFilterGivesFilteredPositionAndItsRate) {
  TrvSamplePathSetup setup;
  TrvSamplePath path(setup);
  path.experiment.GetInputSettings()->ResetMouseFilter();  // 40 / (s + 40)
  ASSERT_TRUE(path.Start(8));
  path.state.MouseRaw().At(0, 0) = 1.0;
  // Decay over one sample, exp(-0.4) = 0.670. With a constant input of 1 the state runs 0, 0.330,
  // 0.551 and the rate 40, 26.8, 18.0.
  const double a = std::exp(-40 * 0.01);
  double x = 0.0;
  for (int k = 0; k < 5; ++k) {
    path.dynamics->ProcessInputDevices(&path.state);
    // First-order lag: y = x, rate = 40 (u - x), x' = a x + (1 - a) u.
    EXPECT_NEAR(path.state.InputPosition().At(0, 0), x, 1e-12);
    EXPECT_NEAR(path.state.InputVelocity().At(0, 0), 40 * (1 - x), 1e-9);
    // Advanced after the checks, because position and rate come from the state before the step.
    x = a * x + (1 - a);
  }
}

}  // namespace
