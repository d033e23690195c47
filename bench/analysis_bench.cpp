// Time and peak heap use of analysing both axes of the longest run (131072 samples): the
// spectra of eight logged columns, the bin divisions, remnants, variances, the subject-model
// fits and the error score, as after every run (earlier results replaced) and as the first
// analysis of a session. Beside it the part numpy's script also does (spectra and bin ratios,
// without the fits, the score and the copy of the run's rows), which the ratio compares.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/tf_estimator.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "long_run.h"
#include "numerics/array.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

// Heap bytes in use and the highest value since the last reset, counted only while tracking
// is on so that the timed passes run at full speed.
std::atomic<bool> tracking{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Track(long long delta) {
  const long long now = liveBytes.fetch_add(delta) + delta;
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

constexpr int kSamples = 131072;

// Best time of bench/numpy_analysis.py over n samples, ms; 0 when Debian's python3 with numpy
// cannot run it.
double NumpyMilliseconds(int n) {
  const std::string command = "/usr/bin/python3 " TARVIK_BENCH_DIR "/numpy_analysis.py " +
                              std::to_string(n) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0.0;
  char line[64] = {0};
  const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
  if (pclose(pipe) != 0 || !read) return 0.0;
  return std::atof(line);
}

// An experiment whose measurement window holds kSamples samples, its generated forcing
// functions on both axes, and a logged run in which the subject follows them with noise.
struct LongRun {
  TrvExperimentSettings experiment;
  LongRun() { TrvBenchFillLongRun(experiment, 0.005, 700.0); }
};

// Best time, ms, of the estimation alone on both axes of the rows the engine extracted: the
// spectra, bin ratios, remnants and variances that numpy's script also computes, each pass
// refilling the results of the one before as the engine does.
double BestEstimationMilliseconds(TrvAnalysisEngine& engine, TrvExperimentSettings& experiment) {
  const TrvMatrix* rows = engine.getRawData(&experiment, 0);
  TrvTFEstimator estimator;
  std::unique_ptr<TrvAnalysisResults> results[2];
  double best = 1e300;
  for (int pass = 0; pass < 40; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    for (int axis : {1, 2}) {
      std::unique_ptr<TrvAnalysisResults>& held = results[axis - 1];
      held.reset(estimator.Estimate(&experiment, rows, axis, held.get()));
    }
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
    if (!results[0] || !results[1] || results[1]->GetPilotResponse() == nullptr) return 0.0;
  }
  return best;
}

// Peak heap growth of one pass over the heap in use before it, with the results of an earlier
// pass held (as after every run but the first); they are freed during the pass.
double PeakMiBOfOnePass(TrvAnalysisEngine& engine, TrvExperimentSettings& experiment) {
  liveBytes.store(0);
  peakBytes.store(0);
  tracking.store(true);
  engine.Analyse(&experiment);
  tracking.store(false);
  return peakBytes.load() / 1048576.0;
}

void BM_AnalyseBothAxesOfLongestRun(benchmark::State& state) {
  LongRun run;
  const int n = run.experiment.GetGeneralSettings()->GetSampleCount();
  TrvAnalysisEngine engine;
  // What the engine keeps after a pass: both results objects and the extracted run rows.
  liveBytes.store(0);
  tracking.store(true);
  engine.Analyse(&run.experiment);
  tracking.store(false);
  const double heldMiB = liveBytes.load() / 1048576.0;
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Analyse(&run.experiment);
    benchmark::DoNotOptimize(engine.getVerticalResults());
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  if (!engine.hasHorizontalResults() || !engine.hasVerticalResults()) {
    state.SkipWithError("the analysis produced no results");
  }
  // The same spectra and bin ratios in numpy, best of its passes against our best pass of
  // that work; the whole analysis beside it.
  const double estimation = BestEstimationMilliseconds(engine, run.experiment);
  const double numpy = NumpyMilliseconds(n);
  state.counters["best_ms"] = best;
  state.counters["spectra_ms"] = estimation;
  if (numpy > 0.0 && estimation > 0.0) {
    state.counters["numpy_ms"] = numpy;
    state.counters["numpy_ratio"] = estimation / numpy;
    state.counters["analysis_ratio"] = best / numpy;
  }
  state.counters["samples"] = n;
  state.counters["held_MiB"] = heldMiB;
  state.counters["peak_MiB"] = PeakMiBOfOnePass(engine, run.experiment);
}

// The first analysis of a session: no earlier results whose spectra could be refilled.
void BM_FirstAnalysisOfLongestRun(benchmark::State& state) {
  LongRun run;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TrvAnalysisEngine> engine(new TrvAnalysisEngine());
    state.ResumeTiming();
    engine->Analyse(&run.experiment);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_AnalyseBothAxesOfLongestRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAnalysisOfLongestRun)->Unit(benchmark::kMillisecond);

}  // namespace

// Kept out of line: inlined into a caller, GCC pairs malloc with operator delete (or operator
// new with free) and warns of a mismatch it cannot see is none.
#define TRV_OUT_OF_LINE __attribute__((noinline))

TRV_OUT_OF_LINE void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  if (tracking.load(std::memory_order_relaxed))
    Track(static_cast<long long>(malloc_usable_size(p)));
  return p;
}
TRV_OUT_OF_LINE void* operator new[](std::size_t size) {
  return operator new(size);
}
TRV_OUT_OF_LINE void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr && tracking.load(std::memory_order_relaxed)) {
    Track(static_cast<long long>(malloc_usable_size(p)));
  }
  return p;
}
TRV_OUT_OF_LINE void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
TRV_OUT_OF_LINE void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  if (tracking.load(std::memory_order_relaxed)) {
    Track(-static_cast<long long>(malloc_usable_size(p)));
  }
  std::free(p);
}
TRV_OUT_OF_LINE void operator delete[](void* p) noexcept {
  operator delete(p);
}
TRV_OUT_OF_LINE void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
TRV_OUT_OF_LINE void operator delete[](void* p, std::size_t) noexcept {
  operator delete(p);
}

BENCHMARK_MAIN();
