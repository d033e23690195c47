// tarvik-cli table over 100 files of 1400 s two-axis runs at 100 Hz (131072 analysed rows
// each), on every core: the time of the whole table and its files per second per core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "cli/cli.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"

namespace {

constexpr int kFiles = 100;

// One run in which the subject follows the forcing sines with noise, saved once; the other
// files are hard links to it, so the folder costs the disk one file.
std::filesystem::path MakeFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik-table-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TrvExperimentSettings e;
  TrvGeneralSettings* general = e.GetGeneralSettings();
  general->SetSampleTime(0.01);
  general->SetExperimentTime(1400.0);
  general->SetDimension(TrvDimension::kBoth);
  e.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
  const int n = general->GetSampleCount();
  TrvMatrix run(n, TrvFrameColumn::kCount);
  run.SetZero();
  unsigned state = 12345u;
  for (int axis = 0; axis < 2; ++axis) {
    const TrvMatrix* sines = e.GetForcingFunctionSettings()->GetSineTable(axis);
    for (int r = 0; r < n; ++r) {
      const double t = r * general->GetSampleTime();
      double f = 0.0;
      for (int i = 0; sines != nullptr && i < sines->Rows(); ++i)
        f += sines->At(i, 0) * std::sin(sines->At(i, 1) * t + sines->At(i, 2));
      state = state * 1664525u + 1013904223u;
      const double noise = (state >> 8) * (1.0 / 16777216.0) - 0.5;
      run.At(r, TrvFrameColumn::kTime) = t;
      run.At(r, TrvFrameColumn::kForcingX + axis) = f;
      run.At(r, TrvFrameColumn::kErrorX + axis) = 0.4 * f + 0.01 * noise;
      run.At(r, TrvFrameColumn::kInputX + axis) = 0.8 * f + 0.02 * noise;
      run.At(r, TrvFrameColumn::kOutputX + axis) = 0.6 * f;
    }
  }
  e.GetOutputSettings()->SetRawData(&run);
  const std::filesystem::path first = folder / "run000.trv";
  e.SaveToFile(first.string());
  for (int i = 1; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "run%03d.trv", i);
    std::error_code error;
    std::filesystem::create_hard_link(first, folder / name, error);
    if (error) std::filesystem::copy_file(first, folder / name, error);
  }
  return folder;
}

void BM_TableOf100LongestRuns(benchmark::State& state) {
  const std::filesystem::path folder = MakeFolder();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    std::ostringstream out, err;
    if (TrvCliMain({"table", folder.string()}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["files"] = kFiles;
  state.counters["cores"] = cores;
  state.counters["files_per_s"] =
      benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["files_per_s_per_core"] = benchmark::Counter(
      static_cast<double>(kFiles) * static_cast<double>(state.iterations()) / cores,
      benchmark::Counter::kIsRate);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableOf100LongestRuns)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
