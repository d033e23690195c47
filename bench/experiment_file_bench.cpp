// Saving and loading an experiment that holds the longest run: 1400 s at 100 Hz, 131072
// rows of raw data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"

namespace {

// 2^17, the largest power of two within the 140000 samples of 1400 s at 100 Hz. It sizes the
// matrix that is saved and is the row count expected back after a load.
constexpr int kRows = 131072;

void FillLongestRun(TrvExperimentSettings& e) {
  e.GetGeneralSettings()->SetSampleTime(0.01);
  e.GetGeneralSettings()->SetExperimentTime(1400);
  TrvMatrix raw(kRows, TrvFrameColumn::kCount);
  for (int r = 0; r < kRows; ++r) {
    raw.At(r, TrvFrameColumn::kTime) = r * 0.01;
    // Starting at 1 keeps the time column, index 0, from being overwritten. The offset keeps the
    // columns distinct in row 0, where each sine is 0: column 3 starts at 0.0003.
    for (int c = 1; c < TrvFrameColumn::kCount; ++c) {
      raw.At(r, c) = 0.3 * std::sin(0.001 * r * c) + 1e-4 * c;
    }
  }
  e.GetOutputSettings()->SetRawData(&raw);
}

std::string BenchPath() {
  // The process id keeps benchmark processes that run at once apart. Within one process the name
  // stays the same, so each benchmark writes its own file before use and removes it at the end.
  return (std::filesystem::temp_directory_path() /
          ("tarvik-bench-" + std::to_string(getpid()) + ".trv"))
      .string();
}

// The text of the file made in memory: the formatting of every number, without the disk.
void BM_SerialiseLongestRun(benchmark::State& state) {
  TrvExperimentSettings e;
  FillLongestRun(e);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = e.ToString();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["MB_per_s"] = benchmark::Counter(
      static_cast<double>(bytes) * 1e-6 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_SerialiseLongestRun)->Unit(benchmark::kMillisecond);

// The whole save as File > Save does it, durable on disk: the temporary file written, flushed
// to the disk (fsync), renamed over the old one. Measured in wall time, since the flush waits
// for the disk rather than using the processor.
void BM_SaveLongestRun(benchmark::State& state) {
  TrvExperimentSettings e;
  FillLongestRun(e);
  const std::string path = BenchPath();
  for (auto _ : state) {
    if (e.SaveToFile(path) != 1) state.SkipWithError("save failed");
  }
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["file_bytes"] = bytes;
  state.counters["MB_per_s"] = benchmark::Counter(
      bytes * 1e-6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows"] = kRows;
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveLongestRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLongestRun(benchmark::State& state) {
  const std::string path = BenchPath();
  {
    // The block ends this experiment's life before the timed loop, so loading has to bring the
    // rows back from the file.
    TrvExperimentSettings e;
    FillLongestRun(e);
    if (e.SaveToFile(path) != 1) state.SkipWithError("save failed");
  }
  // Reused by each pass, so from the second one on a load meets the data of the load before.
  TrvExperimentSettings loaded;
  for (auto _ : state) {
    if (loaded.LoadFromFile(path) != 1) state.SkipWithError("load failed");
  }
  const TrvMatrix* raw = loaded.GetOutputSettings()->GetRawData();
  if (raw == nullptr || raw->Rows() != kRows) state.SkipWithError("raw data did not come back");
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["file_bytes"] = bytes;
  state.counters["MB_per_s"] = benchmark::Counter(
      bytes * 1e-6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows"] = kRows;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLongestRun)->Unit(benchmark::kMillisecond);

// The reader of the command line and of File > Open: the load with the damage check.
void BM_CheckedLoadLongestRun(benchmark::State& state) {
  const std::string path = BenchPath();
  {
    TrvExperimentSettings e;
    FillLongestRun(e);
    if (e.SaveToFile(path) != 1) state.SkipWithError("save failed");
  }
  std::string problem;
  for (auto _ : state) {
    // A new object per pass, unlike in BM_LoadLongestRun, so its construction and destruction are
    // part of the measured time.
    TrvExperimentSettings loaded;
    if (TrvLoadCheckedExperiment(path, loaded, problem) != TrvCheckedLoad::kLoaded)
      state.SkipWithError("load failed");
  }
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["file_bytes"] = bytes;
  state.counters["MB_per_s"] = benchmark::Counter(
      bytes * 1e-6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(BM_CheckedLoadLongestRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
