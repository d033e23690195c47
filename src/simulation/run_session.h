// The loop objects of one run (runtime state, dynamics engine, data engine) and the steps
// every run takes with them: prepare the loop from the experiment, reserve the frame, take
// samples, close the frame. The real-time engine and the simulated subject both run through
// it, so a run is set up and its failures are found the same way with or without a window.
#pragma once

#include <memory>

class TrvDataEngine;
class TrvExperimentSettings;
class TrvMatrix;
class TrvRuntimeState;
class TrvSystemDynamicsEngine;

// What Prepare found. Every step is taken even after one failed: the dynamics engine then
// runs its built-in default loop, which a window run accepts and a simulation refuses.
struct TrvRunSetup {
  bool dynamicsSet = true;      // the task system, elements and filters were built
  bool loopInitialised = true;  // the delay buffer, filters and system are ready to step
  bool Ready() const { return dynamicsSet && loopInitialised; }
};

class TrvRunSession {
 public:
  TrvRunSession();
  ~TrvRunSession();
  TrvRunSession(const TrvRunSession&) = delete;
  TrvRunSession& operator=(const TrvRunSession&) = delete;

  // Loads the state from experiment and builds the loop from it (null: the built-in
  // defaults, with the state left as it is), then initialises the loop.
  TrvRunSetup Prepare(TrvExperimentSettings* experiment);
  // Reserves a zero frame of the state's sample count; false when it cannot be made.
  bool ReserveFrame();
  // One sample of the loop: the dynamics step, then its row of the frame. Allocates nothing.
  void Sample();
  // After the last sample: trims the frame to the rows written and stores the time on target
  // in experiment (when there is one). Returns the frame, owned by the data engine.
  TrvMatrix* Close(TrvExperimentSettings* experiment);

  TrvRuntimeState* GetState() const { return state_.get(); }
  TrvSystemDynamicsEngine* GetDynamicsEngine() const { return dynamics_.get(); }
  TrvDataEngine* GetDataEngine() const { return data_.get(); }

 private:
  std::unique_ptr<TrvRuntimeState> state_;
  std::unique_ptr<TrvSystemDynamicsEngine> dynamics_;
  std::unique_ptr<TrvDataEngine> data_;
};
