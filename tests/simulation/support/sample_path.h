// A run of the sample path without a window: experiment, runtime state, dynamics and data
// engines wired as the real-time loop wires them, stepped on a virtual clock.
#pragma once

#include <memory>
#include <string>

#include "experiment/experiment_settings.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

struct TrvSamplePathSetup {
  int taskType = 1;
  int dimension = 1;
  double sampleTime = 0.01;                // s
  double experimentTime = 2.0;             // s
  double inputDelay = 0.0;                 // s
  const char* element = "1 0; 0 1;";       // both axes' controlled element
  const char* mouseFilter = "1 0; 1 0;";   // a pass-through filter keeps hand sums simple
  const char* sineTable = "0.5 1.3 0.2;";  // one sine per axis: amplitude, rad/s, phase
};

class TrvSamplePath {
 public:
  explicit TrvSamplePath(const TrvSamplePathSetup& setup);

  // Starts the run: state loaded, system built, engines initialised, frame reserved.
  // False when the dynamics engine refused the set-up or its initialisation.
  bool Start(int rows);
  // One sample at the next clock tick: advance the clock, dynamics Run, data Add.
  void Sample();

  TrvExperimentSettings experiment;
  TrvRuntimeState state;
  std::unique_ptr<TrvSystemDynamicsEngine> dynamics{new TrvSystemDynamicsEngine()};
  TrvDataEngine data;
};
