// The blackboard of one tracking run: the clock, the raw device values, the filtered and
// delayed control input, the forcing values and the controlled-element signals that the
// real-time loop, the dynamics engine, the data engine and the display exchange every sample.
// It holds no behaviour beyond small accessors, clamping and resetting.
//
// "Row" below is a 1 x 3 matrix with columns x (horizontal), y (vertical), z (depth). The
// matrices are owned by the state and handed out by reference; users change them in place.
#pragma once

#include "experiment/device_index.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"

class TrvExperimentSettings;

// Axis indices of every per-axis value.
enum TrvAxis { kTrvAxisX = 0, kTrvAxisY = 1, kTrvAxisZ = 2 };

class TrvRuntimeState {
 public:
  TrvRuntimeState();
  virtual ~TrvRuntimeState();
  TrvRuntimeState(const TrvRuntimeState&) = delete;
  TrvRuntimeState& operator=(const TrvRuntimeState&) = delete;

  // Loads the state for a new run from the experiment; null restores the defaults.
  void InitFrom(const TrvExperimentSettings* experiment);

  // Clock, seconds. AdvanceClock keeps the previous reading and adds dt.
  void AdvanceClock(double dt);
  void SetClockTime(double t) { clockTime_ = t; }
  void SetStartTime(double t) { startTime_ = t; }
  double GetClockTime() const { return clockTime_; }
  double GetPreviousClockTime() const { return previousClockTime_; }
  double GetStartTime() const { return startTime_; }
  // Clock time - start time: the time axis of the logged data.
  double ElapsedRunTime() const { return clockTime_ - startTime_; }

  // Seconds left before the run starts; a negative value is stored as 0.
  void SetCountDown(double seconds);
  double GetCountDown() const { return countDown_; }

  // 1 / system frequency, s (default 0.02).
  double GetSamplePeriod() const { return samplePeriod_; }
  void SetSamplePeriod(double seconds) { samplePeriod_ = seconds; }
  // The experiment time, s (default 30).
  double GetRunDuration() const { return runDuration_; }
  void SetRunDuration(double seconds) { runDuration_ = seconds; }
  // Rows the data engine reserves for the run.
  int GetSampleCount() const { return sampleCount_; }
  void SetSampleCount(int count) { sampleCount_ = count; }
  // True when the data engine keeps the last GetSampleCount() samples of the run rather than
  // the first (the measurement window at the end, after a run-in).
  bool LogsLastSamples() const { return logsLastSamples_; }
  void SetLogsLastSamples(bool value) { logsLastSamples_ = value; }
  // Delay applied to the control input, s.
  double GetInputTimeDelay() const { return inputTimeDelay_; }
  void SetInputTimeDelay(double seconds) { inputTimeDelay_ = seconds; }

  // Accumulated by the task system, s.
  double GetTimeOnTarget() const { return timeOnTarget_; }
  void AddTimeOnTarget(double dt) { timeOnTarget_ += dt; }
  // Set by a task that ends itself (step response); the loop then ends the run.
  bool IsRunDone() const { return runDone_; }
  void SetRunDone() { runDone_ = true; }

  // Axes in use: bit 0 x, bit 1 y, bit 2 z; 8 and above are stored as 7.
  int GetDimensionMask() const { return dimensionMask_; }
  void SetDimensionMask(int mask);
  // Devices read: bit 0 mouse, bit 1 joystick, bit 2 keyboard.
  int GetDeviceMask() const { return deviceMask_; }
  void SetDeviceMask(int mask) { deviceMask_ = mask; }
  // Task type (TrvTask) of the run's system; it decides what the logged error is.
  int GetTaskType() const { return taskType_; }
  void SetTaskType(int type) { taskType_ = type; }

  // Forcing-function (or step reference) value per axis for the current sample, units.
  TrvMatrix& ForcingValues() { return forcingValues_; }
  const TrvMatrix& ForcingValues() const { return forcingValues_; }
  void SetForcingValues(double x, double y, double z);
  void AddForcingValues(double x, double y, double z);
  // Time of the current forcing values on the forcing function's own time base (sample index
  // x sample period, s; 0 before the first sample): where a preview of the path starts.
  double GetForcingTime() const { return forcingTime_; }
  void SetForcingTime(double seconds) { forcingTime_ = seconds; }
  // Multiplier of the sampled forcing function per axis (1.0).
  TrvMatrix& ForcingGains() { return forcingGains_; }
  const TrvMatrix& ForcingGains() const { return forcingGains_; }

  // The subject's control input after filters, gains and delay, and its rate.
  TrvMatrix& InputPosition() { return inputPosition_; }
  const TrvMatrix& InputPosition() const { return inputPosition_; }
  void SetInputPosition(double x, double y, double z);
  TrvMatrix& InputVelocity() { return inputVelocity_; }
  const TrvMatrix& InputVelocity() const { return inputVelocity_; }
  void SetInputVelocity(double x, double y, double z);

  // Controlled element of axis 0..2: state vector (n x 1) and output column (position,
  // velocity, acceleration); 1 x 1 zero until the dynamics engine sizes them.
  TrvMatrix& ControlledElementState(int axis) { return elementState_[axis]; }
  const TrvMatrix& ControlledElementState(int axis) const { return elementState_[axis]; }
  TrvMatrix& ControlledElementOutput(int axis) { return elementOutput_[axis]; }
  const TrvMatrix& ControlledElementOutput(int axis) const { return elementOutput_[axis]; }

  // 3 x 1: position, velocity and acceleration gain of the predictor display.
  TrvMatrix& PredictorGains() { return predictorGains_; }
  const TrvMatrix& PredictorGains() const { return predictorGains_; }
  // 0, 1 or 2; -1 when the predictor is off.
  int GetPredictorOrder() const { return predictorOrder_; }
  void SetPredictorOrder(int order) { predictorOrder_ = order; }

  // Raw device values per axis (row), nominally -1..1.
  TrvMatrix& RawInput(int device) { return raw_[device]; }
  const TrvMatrix& RawInput(int device) const { return raw_[device]; }
  TrvMatrix& MouseRaw() { return raw_[kTrvMouse]; }
  TrvMatrix& JoystickRaw() { return raw_[kTrvJoystick]; }
  TrvMatrix& KeyboardRaw() { return raw_[kTrvKeyboard]; }
  // Add to the raw row, then clamp x and y into the device's limits (z is not clamped).
  void AddMouseDelta(double dx, double dy, double dz);
  void AddKeyboardDelta(double dx, double dy, double dz);
  // The joystick value is written as it comes, without clamping.
  void SetJoystickRaw(int axis, double value) { raw_[kTrvJoystick].At(0, axis) = value; }
  // Mouse, joystick and keyboard raw rows to zero.
  void ResetRawInputs();

  // State vector of the input filter of a device on an axis; sized by the dynamics engine.
  TrvMatrix& FilterState(int device, int axis) { return filterState_[device][axis]; }
  const TrvMatrix& FilterState(int device, int axis) const { return filterState_[device][axis]; }
  // Gain per axis (row) of a device (1.0).
  TrvMatrix& DeviceGains(int device) { return gains_[device]; }
  const TrvMatrix& DeviceGains(int device) const { return gains_[device]; }
  // 2 x 3 per device: row 0 minimum, row 1 maximum of the raw value per axis (-1, +1).
  TrvMatrix& DeviceLimits(int device) { return limits_[device]; }
  const TrvMatrix& DeviceLimits(int device) const { return limits_[device]; }

 private:
  void RestoreDefaults();
  void AddClampedDelta(int device, double dx, double dy, double dz);

  double countDown_ = 5.0;
  double clockTime_ = 0.0;
  double previousClockTime_ = 0.0;
  double startTime_ = 0.0;
  double samplePeriod_ = 0.02;
  double runDuration_ = 30.0;
  bool logsLastSamples_ = false;
  int sampleCount_ = 0;
  double inputTimeDelay_ = 0.0;
  double forcingTime_ = 0.0;
  double timeOnTarget_ = 0.0;
  bool runDone_ = false;
  int dimensionMask_ = TrvDimension::kHorizontal;
  int deviceMask_ = TrvInputDevice::kMouse;
  int taskType_ = TrvTask::kPursuit;
  int predictorOrder_ = 1;

  TrvMatrix forcingValues_{1, 3};
  TrvMatrix forcingGains_{1, 3};
  TrvMatrix inputPosition_{1, 3};
  TrvMatrix inputVelocity_{1, 3};
  TrvMatrix elementState_[3] = {TrvMatrix(1, 1), TrvMatrix(1, 1), TrvMatrix(1, 1)};
  TrvMatrix elementOutput_[3] = {TrvMatrix(1, 1), TrvMatrix(1, 1), TrvMatrix(1, 1)};
  TrvMatrix predictorGains_{3, 1};
  TrvMatrix raw_[3] = {TrvMatrix(1, 3), TrvMatrix(1, 3), TrvMatrix(1, 3)};
  TrvMatrix filterState_[3][3] = {{TrvMatrix(1, 1), TrvMatrix(1, 1), TrvMatrix(1, 1)},
                                  {TrvMatrix(1, 1), TrvMatrix(1, 1), TrvMatrix(1, 1)},
                                  {TrvMatrix(1, 1), TrvMatrix(1, 1), TrvMatrix(1, 1)}};
  TrvMatrix gains_[3] = {TrvMatrix(1, 3), TrvMatrix(1, 3), TrvMatrix(1, 3)};
  TrvMatrix limits_[3] = {TrvMatrix(2, 3), TrvMatrix(2, 3), TrvMatrix(2, 3)};
};
