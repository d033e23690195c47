// Wall time of `tarvik-cli simulate` on the longest run the main window offers, 1400 s at
// 100 Hz (140000 samples, 131072 logged rows): the simulated run, the analysis and the save of
// the experiment with its data. A real run of it takes 1405 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli.h"

namespace {

void CliSimulateLongRun(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik_cli_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string in = (folder / "long.trv").string();
  const std::string out = (folder / "long_simulated.trv").string();
  std::ostringstream sink;
  if (TrvCliMain({"new", in, "--rate", "100", "--time", "1400"}, sink, sink) != 0) {
    state.SkipWithError("could not make the experiment");
    return;
  }
  for (auto _ : state) {
    std::ostringstream report;
    if (TrvCliMain({"simulate", in, "-o", out}, report, report) != 0) {
      state.SkipWithError(report.str().c_str());
      break;
    }
    benchmark::DoNotOptimize(report.str().size());
  }
  std::error_code error;
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(out, error)) / (1024.0 * 1024.0);
  std::filesystem::remove_all(folder, error);
}

BENCHMARK(CliSimulateLongRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
