// Loads arbitrary text as an experiment file and runs what it describes through the sample
// path, as a loaded experiment is run again: task system, controlled elements and filters from
// the file's tables, forcing samples from its sine tables, one logged row per sample.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "experiment/experiment_settings.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

// Runs are cut to this many samples; the loop does the same work on every sample.
const int kMaxSamples = 300;
// Longer runs only allocate more forcing samples; skip them to keep each input fast.
const double kMaxRunSamples = 200000.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A load builds every section anew from its defaults; the experiment is made once.
  static TrvExperimentSettings& experiment = *new TrvExperimentSettings();
  if (experiment.LoadFromString(text) != TrvExperimentSettings::kLoaded) return 0;
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double runSamples = general.GetExperimentTime() / general.GetSampleTime();
  if (!(std::fabs(runSamples) <= kMaxRunSamples)) return 0;

  TrvRuntimeState state;
  state.InitFrom(&experiment);
  state.SetCountDown(0.0);
  TrvSystemDynamicsEngine dynamics;
  if (!dynamics.SetSystemDynamics(&experiment)) return 0;
  dynamics.Init(&state);  // a failed Init is retried by every Run
  TrvDataEngine frame;
  const int rows = std::max(1, std::min(kMaxSamples, general.GetSampleCount()));
  if (frame.Init(&state, rows) != 1) return 0;
  for (int k = 0; k < rows && !state.IsRunDone(); ++k) {
    state.AddMouseDelta(std::sin(0.3 * k), std::cos(0.2 * k), 0.0);
    state.AdvanceClock(state.GetSamplePeriod());
    dynamics.Run(&state);
    frame.Add(&state);
  }
  frame.TrimFrame();
  return 0;
}
