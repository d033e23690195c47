/*
 * Resets, loads and bounds the values that the parts of a run share. Construction and a null
 * experiment both go through RestoreDefaults, while a given experiment is copied in by InitFrom,
 * which must come before the dynamics engine sets up its loop. During the run the setters write
 * into the existing matrices element by element, so references handed out earlier see the new
 * values. Mouse and keyboard movements accumulate in their raw rows and are bounded as they
 * arrive.
 */
#include "simulation/runtime_state.h"

#include "experiment/experiment_settings.h"

namespace {

void SetRow(TrvMatrix& row, double x, double y, double z) {
  row.At(0, 0) = x;
  row.At(0, 1) = y;
  row.At(0, 2) = z;
}

void FillRow(TrvMatrix& row, double value) {
  SetRow(row, value, value, value);
}

}  // namespace

TrvRuntimeState::TrvRuntimeState() {
  RestoreDefaults();
}

TrvRuntimeState::~TrvRuntimeState() = default;

void TrvRuntimeState::RestoreDefaults() {
  countDown_ = 5.0;
  clockTime_ = 0.0;
  previousClockTime_ = 0.0;
  startTime_ = 0.0;
  samplePeriod_ = 0.02;
  runDuration_ = 30.0;
  // With 0 rows the data engine's Init fails, so a count must be loaded or set before a frame is
  // reserved.
  sampleCount_ = 0;
  logsLastSamples_ = false;
  inputTimeDelay_ = 0.0;
  forcingTime_ = 0.0;
  timeOnTarget_ = 0.0;
  runDone_ = false;
  dimensionMask_ = TrvDimension::kHorizontal;
  deviceMask_ = TrvInputDevice::kMouse;
  taskType_ = TrvTask::kPursuit;
  predictorOrder_ = 1;

  FillRow(forcingValues_, 0.0);
  FillRow(forcingGains_, 1.0);
  FillRow(inputPosition_, 0.0);
  FillRow(inputVelocity_, 0.0);
  for (int axis = 0; axis < 3; ++axis) {
    elementState_[axis].Init(1, 1);
    elementOutput_[axis].Init(1, 1);
  }
  for (int row = 0; row < 3; ++row) predictorGains_.At(row, 0) = 1.0;
  for (int device = 0; device < 3; ++device) {
    FillRow(raw_[device], 0.0);
    FillRow(gains_[device], 1.0);
    for (int axis = 0; axis < 3; ++axis) {
      filterState_[device][axis].Init(1, 1);
      limits_[device].At(0, axis) = -1.0;
      limits_[device].At(1, axis) = 1.0;
    }
  }
}

void TrvRuntimeState::InitFrom(const TrvExperimentSettings* experiment) {
  if (experiment == nullptr) {
    RestoreDefaults();
    return;
  }
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  const TrvSystemSettings& system = *experiment->GetSystemSettings();
  const TrvInputSettings& input = *experiment->GetInputSettings();

  deviceMask_ = general.GetInputDevice();
  clockTime_ = 0.0;
  previousClockTime_ = 0.0;
  startTime_ = 0.0;

  samplePeriod_ = general.GetSampleTime();
  runDuration_ = general.GetExperimentTime();
  sampleCount_ = general.GetSampleCount();
  logsLastSamples_ = general.LogsLastSamples();
  inputTimeDelay_ = input.GetInputDelay();
  forcingTime_ = 0.0;

  // The order and the on/off switch share one field: -1 means off, because 0 is a valid order.
  predictorOrder_ = system.GetPredictorOn() ? system.GetPredictorOrder() : -1;

  countDown_ = 5.0;
  SetDimensionMask(general.GetDimension());
  taskType_ = general.GetTaskType();
  timeOnTarget_ = 0.0;
  runDone_ = false;

  // Clears the signals of the previous run without going back to the 1 x 1 matrices of
  // RestoreDefaults; their sizes are the dynamics engine's business.
  for (int axis = 0; axis < 3; ++axis) {
    elementOutput_[axis].SetZero();
    elementState_[axis].SetZero();
    for (int device = 0; device < 3; ++device) filterState_[device][axis].SetZero();
  }
  ResetRawInputs();

  predictorGains_.At(0, 0) = system.GetPredictorPositionGain();
  predictorGains_.At(1, 0) = system.GetPredictorVelocityGain();
  predictorGains_.At(2, 0) = system.GetPredictorAccelerationGain();

  FillRow(gains_[kTrvMouse], input.GetMouseGain());
  FillRow(gains_[kTrvJoystick], input.GetJoystickGain());
  FillRow(gains_[kTrvKeyboard], input.GetKeyboardGain());

  FillRow(forcingGains_, 1.0);
  for (int device = 0; device < 3; ++device) {
    for (int axis = 0; axis < 3; ++axis) {
      limits_[device].At(0, axis) = -1.0;
      limits_[device].At(1, axis) = 1.0;
    }
  }
}

void TrvRuntimeState::AdvanceClock(double dt) {
  // Saved before the addition: from 1.00 with dt 0.02 the previous reading is 1.00 and the clock
  // 1.02. SetClockTime leaves the previous reading alone.
  previousClockTime_ = clockTime_;
  clockTime_ += dt;
}

void TrvRuntimeState::SetCountDown(double seconds) {
  // Written so that NaN, which fails the comparison, also becomes 0.
  countDown_ = seconds >= 0.0 ? seconds : 0.0;
}

void TrvRuntimeState::SetDimensionMask(int mask) {
  // Any mask from 8 up turns on all three axes, even if its low bits are clear: 8 becomes 7, not
  // 0.
  dimensionMask_ = mask >= 8 ? 7 : mask;
}

void TrvRuntimeState::SetForcingValues(double x, double y, double z) {
  SetRow(forcingValues_, x, y, z);
}

void TrvRuntimeState::AddForcingValues(double x, double y, double z) {
  // Adds to whatever the row holds, so SetForcingValues has to start each new sum or the last
  // sample's values carry over.
  forcingValues_.At(0, 0) += x;
  forcingValues_.At(0, 1) += y;
  forcingValues_.At(0, 2) += z;
}

void TrvRuntimeState::SetInputPosition(double x, double y, double z) {
  SetRow(inputPosition_, x, y, z);
}

void TrvRuntimeState::SetInputVelocity(double x, double y, double z) {
  SetRow(inputVelocity_, x, y, z);
}

void TrvRuntimeState::AddClampedDelta(int device, double dx, double dy, double dz) {
  TrvMatrix& raw = raw_[device];
  const TrvMatrix& limits = limits_[device];
  raw.At(0, 0) += dx;
  raw.At(0, 1) += dy;
  raw.At(0, 2) += dz;
  // Only the two screen axes are bounded; depth has no device travel to stop at.
  for (int axis = 0; axis < 2; ++axis) {
    // Overshoot is discarded, not remembered: 0.9 plus 0.3 is stored as 1.0, and a following -0.3
    // gives 0.7 at once. The stored value then equals the limit itself, which is what the data
    // engine compares it with when it marks a row.
    double& value = raw.At(0, axis);
    if (value < limits.At(0, axis)) value = limits.At(0, axis);
    if (value > limits.At(1, axis)) value = limits.At(1, axis);
  }
}

void TrvRuntimeState::AddMouseDelta(double dx, double dy, double dz) {
  AddClampedDelta(kTrvMouse, dx, dy, dz);
}

void TrvRuntimeState::AddKeyboardDelta(double dx, double dy, double dz) {
  AddClampedDelta(kTrvKeyboard, dx, dy, dz);
}

void TrvRuntimeState::ResetRawInputs() {
  for (int device = 0; device < 3; ++device) FillRow(raw_[device], 0.0);
}
