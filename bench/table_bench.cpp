// tarvik-cli table over 100 files of 1400 s two-axis runs at 100 Hz (131072 analysed rows
// each), on every core it may use: the time of the whole table and its files per second per
// core.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "cli/cli.h"
#include "experiment/experiment_settings.h"
#include "long_run.h"

namespace {

constexpr int kFiles = 100;

// One run in which the subject follows the forcing sines with noise, saved once; the other
// files are hard links to it, so the folder costs the disk one file.
std::filesystem::path MakeFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik-table-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TrvExperimentSettings e;
  TrvBenchFillLongRun(e, 0.01, 1400.0);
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
  // The cores the table may use (taskset), as its default --jobs counts them.
  cpu_set_t set;
  CPU_ZERO(&set);
  const unsigned cores = sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0
                             ? static_cast<unsigned>(CPU_COUNT(&set))
                             : std::max(1u, std::thread::hardware_concurrency());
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
