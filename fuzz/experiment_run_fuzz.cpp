// Loads arbitrary text as an experiment file and does with it what a user does after loading:
// analyses the stored data, runs the experiment through the sample path (task system, elements
// and filters from the file's tables, forcing samples from its sine tables), folds the frame
// into the stored data and analyses it, builds every plot page and exports both Matlab files.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/plot_data_set.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

// Runs are cut to this many samples; the loop does the same work on every sample.
const int kMaxSamples = 300;
// Longer runs only allocate more forcing samples; skip them to keep each input fast.
const double kMaxRunSamples = 200000.0;
// Realising an element costs about order^3 per series term: a few tenths of a second at the
// highest order in a release build, but beyond the fuzzer's timeout under its sanitizers.
const int kMaxFuzzedOrder = 30;

bool HasHighOrderTable(const TrvExperimentSettings& experiment) {
  const TrvSystemSettings& system = *experiment.GetSystemSettings();
  const TrvInputSettings& input = *experiment.GetInputSettings();
  for (const TrvMatrix* table :
       {system.GetHorizontalSystem(), system.GetVerticalSystem(), system.GetDepthSystem(),
        input.GetMouseFilter(), input.GetJoystickFilter(), input.GetKeyboardFilter()}) {
    if (table != nullptr && table->Cols() > kMaxFuzzedOrder + 1) return true;
  }
  return false;
}

// A plain array: it must outlive the exit handler that removes the file.
char scratchName[] = "/tmp/tarvik_run_fuzz_XXXXXX";

const char* ScratchFile() {
  static const bool made = [] {
    const int fd = mkstemp(scratchName);
    if (fd >= 0) close(fd);
    // Gone when the fuzzer stops on its time limit.
    std::atexit([] { std::remove(scratchName); });
    return true;
  }();
  (void)made;
  return scratchName;
}

void BuildEveryPage(const TrvPlotter& plotter) {
  using Builder = TrvPlotDataSet* (TrvPlotter::*)(int, int, int, int, int) const;
  const Builder builders[] = {
      &TrvPlotter::TimeHistories1,  &TrvPlotter::TimeHistories2, &TrvPlotter::StepTimeHistories,
      &TrvPlotter::ForcingFunction, &TrvPlotter::StepPhase,      &TrvPlotter::StepDifficulty,
      &TrvPlotter::ForcingPsd,      &TrvPlotter::InputPsd,       &TrvPlotter::OutputPsd,
      &TrvPlotter::ErrorPsd,        &TrvPlotter::PilotResponse,  &TrvPlotter::SystemResponse};
  for (int axis = 1; axis <= 2; ++axis) {
    for (Builder builder : builders) {
      std::unique_ptr<TrvPlotDataSet> page((plotter.*builder)(axis, 0, 0, 640, 480));
    }
  }
  std::unique_ptr<TrvPlotDataSet> both(plotter.BothForcingFunctions(0, 0, 640, 480));
  std::unique_ptr<TrvPlotDataSet> preview(plotter.OpenLoopPreview(0, 0, 640, 480));
}

void ExportBoth(TrvExperimentController& controller) {
  std::remove(ScratchFile());
  controller.WriteRawDataMatlab(ScratchFile(), false);
  controller.WriteRawDataMatlab(ScratchFile(), true);
  controller.WriteEstimatedDataMatlab(ScratchFile(), false);
  controller.WriteEstimatedDataMatlab(ScratchFile(), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A load builds every section anew from its defaults, so one controller serves every input
  // (building one generates forcing functions and makes every engine).
  static TrvExperimentController& controller = *new TrvExperimentController();
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  if (experiment.LoadFromString(text) != TrvExperimentSettings::kLoaded) return 0;
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double runSamples = general.GetExperimentTime() / general.GetSampleTime();
  if (!(std::fabs(runSamples) <= kMaxRunSamples) || HasHighOrderTable(experiment)) return 0;

  // The stored data as loaded, before any new run.
  controller.AnalyseLoaded();
  BuildEveryPage(*controller.GetPlotter());
  ExportBoth(controller);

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

  // Folded into (or averaged with) the stored data, as after a real run.
  controller.FoldAndAnalyse(frame.GetFrame(), state.ElapsedRunTime());
  BuildEveryPage(*controller.GetPlotter());
  ExportBoth(controller);
  return 0;
}
