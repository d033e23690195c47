// Cost of the sample path (dynamics Run, then data Add) for a two-axis task with 1/s^2
// controlled elements (three outputs each), a 0.1 s input delay and the default mouse filter.
#include <benchmark/benchmark.h>

#include <memory>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

struct BenchRun {
  explicit BenchRun(double seconds) {
    TrvGeneralSettings& general = *experiment.GetGeneralSettings();
    general.SetTaskType(TrvTask::kPursuit);
    general.SetDimension(TrvDimension::kBoth);
    general.SetSampleTime(0.01);
    general.SetExperimentTime(seconds);
    general.SetInputDevice(TrvInputDevice::kMouse);
    experiment.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("1 0 0; 0 0 1;"));
    experiment.GetSystemSettings()->SetVerticalSystem(new TrvMatrix("1 0 0; 0 0 1;"));
    experiment.GetInputSettings()->SetInputDelay(0.1);
    experiment.GetInputSettings()->ResetMouseFilter();
    experiment.GetForcingFunctionSettings()->RegenerateAll(general.GetMeasurementTime());
  }

  ~BenchRun() {
    const TrvMessageGuard quiet{TrvMessageSink()};
    dynamics.reset();  // its disposal line
  }

  // Everything the real-time engine does before its first sample, minus the window.
  bool Start() {
    // The set-up dumps the state-space systems; keep the benchmark table readable.
    const TrvMessageGuard quiet{TrvMessageSink()};
    return StartQuietly();
  }

  bool StartQuietly() {
    state.InitFrom(&experiment);
    state.SetCountDown(0.0);
    dynamics.reset(new TrvSystemDynamicsEngine());
    if (!dynamics->SetSystemDynamics(&experiment) || !dynamics->Init(&state)) return false;
    return data.Init(&state, state.GetSampleCount()) == 1;
  }

  void Sample(long k) {
    // A moving mouse, so the filters and elements see changing input.
    state.AddMouseDelta(0.002 * static_cast<double>(k % 11 - 5),
                        0.001 * static_cast<double>(k % 7 - 3), 0.0);
    state.AdvanceClock(0.01);
    dynamics->Run(&state);
    data.Add(&state);
  }

  TrvExperimentSettings experiment;
  TrvRuntimeState state;
  std::unique_ptr<TrvSystemDynamicsEngine> dynamics;
  TrvDataEngine data;
};

void BM_SamplePathPerSample(benchmark::State& bench) {
  BenchRun run(1400.0);
  if (!run.Start()) {
    bench.SkipWithError("the run could not be set up");
    return;
  }
  long k = 0;
  for (auto _ : bench) {
    run.Sample(k++);
    if (run.data.GetRowCount() >= run.data.GetCapacity()) {
      // Keep every measured sample a logged one.
      bench.PauseTiming();
      run.data.Init(&run.state, run.state.GetSampleCount());
      bench.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(run.data.GetFrame()->At(0, 3));
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SamplePathPerSample);

// A whole 1400 s run at 100 Hz: 140000 samples, set-up included.
void BM_SamplePath1400sRun(benchmark::State& bench) {
  for (auto _ : bench) {
    BenchRun run(1400.0);
    if (!run.Start()) {
      bench.SkipWithError("the run could not be set up");
      return;
    }
    for (long k = 0; k < 140000; ++k) run.Sample(k);
    benchmark::DoNotOptimize(run.data.GetFrame()->At(1000, 3));
  }
}
BENCHMARK(BM_SamplePath1400sRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
