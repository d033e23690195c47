// Advances the simulated control loop by one sample per tick of the run: reads the raw device
// values from the runtime state, filters, scales and delays them into the control input,
// looks up the forcing-function values and lets the task system step the controlled element.
// It owns what describes one experiment's loop: the task system, one input filter per device,
// the input delay buffer and the forcing-function samples of each axis for the whole run.
//
// Use: SetSystemDynamics(experiment), Init(state), then Run(state) every sample. The sample
// path (Run) allocates nothing after Init and needs no window, so a simulated subject on a
// virtual clock drives it exactly as the real-time loop does.
#pragma once

#include <memory>

#include "experiment/measurement_check.h"
#include "numerics/object.h"

class TrvArray;
class TrvExperimentSettings;
class TrvMatrix;
class TrvRuntimeState;
class TrvStateSpace;
class TrvSystem;

class TrvSystemDynamicsEngine : public TrvObject {
 public:
  // Longest delay buffer, rows.
  static const int kMaxDelayRows = kTrvLongestDelayRows;

  TrvSystemDynamicsEngine();
  // Writes "TrvSystemDynamicsEngine <address> disposed.".
  ~TrvSystemDynamicsEngine() override;
  TrvSystemDynamicsEngine(const TrvSystemDynamicsEngine&) = delete;
  TrvSystemDynamicsEngine& operator=(const TrvSystemDynamicsEngine&) = delete;

  // Builds the task system, the controlled elements, the forcing samples, the step targets
  // (step task; written back into the experiment) and the input filters. False, with a
  // message, for an unknown task type or a null experiment.
  bool SetSystemDynamics(TrvExperimentSettings* experiment);
  // Seed (0 .. 31329 * 30082 - 1) of the step targets the next SetSystemDynamics draws, so a
  // simulated step run can be repeated exactly; -1 (the default) seeds them from the clock.
  void SetStepSeed(long long seed) { stepSeed_ = seed; }
  // Prepares the delay buffer, the default filters and system, and sizes the per-run vectors
  // of the state. False, with a message, on failure (Run then retries every sample).
  bool Init(TrvRuntimeState* state);
  // One sample of the loop.
  void Run(TrvRuntimeState* state);
  // The device part of Run: filtered, scaled and delayed control input into the state.
  void ProcessInputDevices(TrvRuntimeState* state);

  // The task system (owned by the engine; null before SetSystemDynamics or Init).
  TrvSystem* GetSystem() const { return system_.get(); }
  // Input filter of a device (kTrvMouse, kTrvJoystick, kTrvKeyboard); null when absent.
  TrvStateSpace* GetFilter(int device) const;
  // N x 6 rows [position x, y, z, velocity x, y, z]; null without a delay.
  const TrvMatrix* GetDelayBuffer() const { return delayBuffer_.get(); }
  // Forcing value of an axis at every sample of the run; null when the axis has none.
  const TrvArray* GetForcingSamples(int axis) const;
  double GetSamplePeriod() const { return samplePeriod_; }
  double GetTimeDelay() const { return timeDelay_; }
  // Run calls since Init.
  int GetSampleIndex() const { return sampleIndex_; }
  bool IsInitialised() const { return initialised_; }

 private:
  bool InitFilters(TrvRuntimeState& state);
  bool InitSystem(TrvRuntimeState& state);

  std::unique_ptr<TrvSystem> system_;
  std::unique_ptr<TrvStateSpace> filters_[3];
  std::unique_ptr<TrvMatrix> delayBuffer_;
  std::unique_ptr<TrvArray> forcingSamples_[3];
  double samplePeriod_ = 0.02;
  double timeDelay_ = 0.0;
  int sampleIndex_ = 0;
  long long stepSeed_ = -1;
  bool initialised_ = false;
};
