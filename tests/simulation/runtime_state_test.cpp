/*
 * Checks the state a run keeps between samples: its defaults, its clock, the limits on raw device
 * values and the reload from an experiment. Each test builds its own TrvRuntimeState, changes it
 * through setters or through the matrices it hands out by reference, and reads it back. Gains and
 * raw inputs are a row with one column per axis, limits have the lower bound in row 0 and the
 * upper in row 1, and predictor gains run down column 0. The last test dirties a state before
 * InitFrom, so that a value surviving from an earlier run would show.
 */
#include "simulation/runtime_state.h"

#include <gtest/gtest.h>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"

namespace {

TEST(RuntimeState, StartsWithItsDefaults) {
  TrvRuntimeState state;
  EXPECT_EQ(state.GetCountDown(), 5.0);
  EXPECT_EQ(state.GetSamplePeriod(), 0.02);
  EXPECT_EQ(state.GetRunDuration(), 30.0);
  EXPECT_EQ(state.GetDimensionMask(), TrvDimension::kHorizontal);
  EXPECT_EQ(state.GetDeviceMask(), TrvInputDevice::kMouse);
  EXPECT_EQ(state.GetPredictorOrder(), 1);
  EXPECT_FALSE(state.IsRunDone());
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(state.ForcingGains().At(0, axis), 1.0);
    EXPECT_EQ(state.PredictorGains().At(axis, 0), 1.0);
    EXPECT_EQ(state.ControlledElementOutput(axis).Rows(), 1);
    for (int device = 0; device < 3; ++device) {
      EXPECT_EQ(state.DeviceGains(device).At(0, axis), 1.0);
      EXPECT_EQ(state.DeviceLimits(device).At(0, axis), -1.0);
      EXPECT_EQ(state.DeviceLimits(device).At(1, axis), 1.0);
    }
  }
}

TEST(RuntimeState, ClockKeepsPreviousReadingAndElapsedTime) {
  TrvRuntimeState state;
  state.SetClockTime(10.0);
  state.SetStartTime(9.5);
  // The reading of 10.0 becomes the previous one before the step is added; elapsed time is then
  // 10.25 - 9.5 = 0.75. These values are exact in binary, so plain equality holds.
  state.AdvanceClock(0.25);
  EXPECT_EQ(state.GetPreviousClockTime(), 10.0);
  EXPECT_EQ(state.GetClockTime(), 10.25);
  EXPECT_EQ(state.ElapsedRunTime(), 0.75);
}

TEST(RuntimeState, StoresCountDownAndMasksInRange) {
  TrvRuntimeState state;
  // A count-down stepped slightly past its end is stored as 0, so readers do not see a negative
  // value.
  state.SetCountDown(-0.003);
  EXPECT_EQ(state.GetCountDown(), 0.0);
  state.SetCountDown(2.5);
  EXPECT_EQ(state.GetCountDown(), 2.5);
  // Pairs of value set and value read back. Values above 7 are capped, not masked bit by bit: 9
  // gives 7, where 9 & 7 would give 1.
  const int masks[][2] = {{3, 3}, {7, 7}, {8, 7}, {9, 7}};
  for (const auto& m : masks) {
    state.SetDimensionMask(m[0]);
    EXPECT_EQ(state.GetDimensionMask(), m[1]) << m[0];
  }
}

TEST(RuntimeState, ClampsMouseAndKeyboardDeltasButNotDepthOrJoystick) {
  TrvRuntimeState state;
  state.MouseRaw().At(0, 0) = 0.9;
  // 0.9 + 0.3 stops at the limit of 1.0 and the excess is dropped, so the next -0.3 gives 0.7 and
  // not 0.9.
  state.AddMouseDelta(0.3, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(state.MouseRaw().At(0, 0), 1.0);
  state.AddMouseDelta(-0.3, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(state.MouseRaw().At(0, 0), 0.7);

  state.KeyboardRaw().At(0, 1) = -0.95;
  // Axis 1 would reach -1.05 and stops at -1.0, while depth takes 3.0 although its upper limit is
  // 1.0.
  state.AddKeyboardDelta(0.0, -0.1, 3.0);
  EXPECT_DOUBLE_EQ(state.KeyboardRaw().At(0, 1), -1.0);
  EXPECT_DOUBLE_EQ(state.KeyboardRaw().At(0, 2), 3.0);

  state.DeviceLimits(kTrvKeyboard).At(1, 0) = 0.5;  // limits are the device's own
  state.AddKeyboardDelta(0.8, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(state.KeyboardRaw().At(0, 0), 0.5);

  // The joystick value is set, not accumulated, and stays at 1.7 even with an upper limit of 1.0.
  state.SetJoystickRaw(kTrvAxisX, 1.7);
  EXPECT_DOUBLE_EQ(state.JoystickRaw().At(0, 0), 1.7);

  state.ResetRawInputs();
  for (int device = 0; device < 3; ++device) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(state.RawInput(device).At(0, axis), 0.0);
  }
}

TEST(RuntimeState, InitFromLoadsTheExperimentAndResetsTheRun) {
  TrvExperimentSettings experiment;
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  // The settings differ from the defaults, and the three device gains from each other, so a
  // skipped or swapped field would fail below.
  general.SetInputDevice(TrvInputDevice::kKeyboard);
  general.SetSampleTime(0.01);
  general.SetExperimentTime(12.0);
  general.SetDimension(TrvDimension::kBoth);
  general.SetTaskType(TrvTask::kDisturbance);
  TrvSystemSettings& system = *experiment.GetSystemSettings();
  system.SetPredictorOrder(2);
  system.SetPredictorPositionGain(0.5);
  system.SetPredictorVelocityGain(0.25);
  system.SetPredictorAccelerationGain(0.125);
  TrvInputSettings& input = *experiment.GetInputSettings();
  input.SetInputDelay(0.2);
  input.SetMouseGain(2.0);
  input.SetJoystickGain(3.0);
  input.SetKeyboardGain(4.0);

  // A state left over from a run: everything below must be reset.
  TrvRuntimeState state;
  state.SetCountDown(0.0);
  state.SetClockTime(7.0);
  state.SetStartTime(2.0);
  state.AddTimeOnTarget(3.0);
  state.SetRunDone();
  // The state needs two rows before At(1, 0) can be written; the same cell must read 0 after
  // InitFrom.
  state.ControlledElementState(kTrvAxisX).Init(2, 1);
  state.ControlledElementState(kTrvAxisX).At(1, 0) = 4.0;
  state.FilterState(kTrvMouse, kTrvAxisY).At(0, 0) = 1.5;
  state.MouseRaw().At(0, 0) = 0.4;
  state.ForcingGains().At(0, 1) = 9.0;
  state.DeviceLimits(kTrvJoystick).At(0, 2) = -5.0;

  state.InitFrom(&experiment);
  EXPECT_EQ(state.GetDeviceMask(), TrvInputDevice::kKeyboard);
  EXPECT_EQ(state.GetClockTime(), 0.0);
  EXPECT_EQ(state.GetStartTime(), 0.0);
  EXPECT_EQ(state.GetSamplePeriod(), 0.01);
  EXPECT_EQ(state.GetRunDuration(), 12.0);
  EXPECT_EQ(state.GetSampleCount(), general.GetSampleCount());
  EXPECT_EQ(state.GetInputTimeDelay(), 0.2);
  EXPECT_EQ(state.GetPredictorOrder(), 2);
  EXPECT_EQ(state.GetCountDown(), 5.0);
  EXPECT_EQ(state.GetDimensionMask(), TrvDimension::kBoth);
  EXPECT_EQ(state.GetTaskType(), TrvTask::kDisturbance);
  EXPECT_EQ(state.GetTimeOnTarget(), 0.0);
  EXPECT_FALSE(state.IsRunDone());
  EXPECT_EQ(state.ControlledElementState(kTrvAxisX).At(1, 0), 0.0);
  EXPECT_EQ(state.FilterState(kTrvMouse, kTrvAxisY).At(0, 0), 0.0);
  EXPECT_EQ(state.MouseRaw().At(0, 0), 0.0);
  EXPECT_EQ(state.PredictorGains().At(0, 0), 0.5);
  EXPECT_EQ(state.PredictorGains().At(1, 0), 0.25);
  EXPECT_EQ(state.PredictorGains().At(2, 0), 0.125);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(state.DeviceGains(kTrvMouse).At(0, axis), 2.0);
    EXPECT_EQ(state.DeviceGains(kTrvJoystick).At(0, axis), 3.0);
    EXPECT_EQ(state.DeviceGains(kTrvKeyboard).At(0, axis), 4.0);
    EXPECT_EQ(state.ForcingGains().At(0, axis), 1.0);
  }
  // Limits and forcing gains do not follow the experiment's values set above: the -5.0 and 9.0
  // written earlier go back to -1.0 and 1.0.
  EXPECT_EQ(state.DeviceLimits(kTrvJoystick).At(0, 2), -1.0);

  // The order of 2 is still in the settings, but a predictor that is off is reported as order -1.
  system.SetPredictorOn(false);
  state.InitFrom(&experiment);
  EXPECT_EQ(state.GetPredictorOrder(), -1);

  // Without an experiment the state falls back to its defaults, replacing the keyboard, the 0.01 s
  // period and the order of -1 loaded before.
  state.InitFrom(nullptr);
  EXPECT_EQ(state.GetSamplePeriod(), 0.02);
  EXPECT_EQ(state.GetDeviceMask(), TrvInputDevice::kMouse);
  EXPECT_EQ(state.GetPredictorOrder(), 1);
}

}  // namespace
