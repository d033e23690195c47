/*
 * Copies a set-up into experiment settings, then steps state, dynamics engine and data engine on a
 * virtual clock. The constructor writes settings; Start loads them into the state and builds the
 * system, so it must come before the first Sample, and settings changed before Start still count.
 */
#include "simulation/support/sample_path.h"

#include "experiment/setting_codes.h"

TrvSamplePath::TrvSamplePath(const TrvSamplePathSetup& setup) {
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  general.SetTaskType(setup.taskType);
  general.SetDimension(setup.dimension);
  general.SetSampleTime(setup.sampleTime);
  general.SetExperimentTime(setup.experimentTime);
  general.SetInputDevice(TrvInputDevice::kMouse);
  TrvSystemSettings& system = *experiment.GetSystemSettings();
  system.SetHorizontalSystem(new TrvMatrix(setup.element));
  system.SetVerticalSystem(new TrvMatrix(setup.element));
  TrvInputSettings& input = *experiment.GetInputSettings();
  input.SetInputDelay(setup.inputDelay);
  input.SetMouseFilter(new TrvMatrix(setup.mouseFilter));
  TrvForcingFunctionSettings& forcing = *experiment.GetForcingFunctionSettings();
  for (int axis = 0; axis < 3; ++axis) forcing.SetSineTable(axis, new TrvMatrix(setup.sineTable));
}

bool TrvSamplePath::Start(int rows) {
  state.InitFrom(&experiment);
  state.SetCountDown(0.0);
  if (!dynamics->SetSystemDynamics(&experiment)) return false;
  if (!dynamics->Init(&state)) return false;
  return data.Init(&state, rows) == 1;
}

// The clock moves first, so Run and Add work at the same tick; Add comes last to record what Run
// left in the state.
void TrvSamplePath::Sample() {
  state.AdvanceClock(state.GetSamplePeriod());
  dynamics->Run(&state);
  data.Add(&state);
}
