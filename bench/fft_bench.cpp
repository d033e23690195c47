// FFT of a spectrum list (TrvList of heap TrvComplex) against FFTW on the same data. Each
// iteration is one forward and one inverse transform, so the data keep their size; the
// counter fftw_ratio is Tarvik's time per iteration over FFTW's (planned with FFTW_MEASURE).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <random>
#include <vector>

#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/spectral.h"

namespace {

std::vector<double> TestSignal(int n) {
  std::mt19937 random(12345u);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(static_cast<std::size_t>(2 * n));
  for (double& v : values) v = uniform(random);
  return values;
}

int Log2(int n) {
  int m = 0;
  while ((1 << m) < n) ++m;
  return m;
}

// Seconds per forward + inverse pair with FFTW, measured over at least 0.2 s.
double FftwSecondsPerPair(int n) {
  fftw_complex* data = fftw_alloc_complex(static_cast<std::size_t>(n));
  fftw_plan forward = fftw_plan_dft_1d(n, data, data, FFTW_FORWARD, FFTW_MEASURE);
  fftw_plan backward = fftw_plan_dft_1d(n, data, data, FFTW_BACKWARD, FFTW_MEASURE);
  const std::vector<double> signal = TestSignal(n);
  for (int i = 0; i < n; ++i) {
    data[i][0] = signal[static_cast<std::size_t>(2 * i)];
    data[i][1] = signal[static_cast<std::size_t>(2 * i + 1)];
  }
  auto pair = [&] {
    fftw_execute(forward);
    fftw_execute(backward);
    for (int i = 0; i < n; ++i) {
      data[i][0] /= n;
      data[i][1] /= n;
    }
  };
  pair();
  long long pairs = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0.0;
  do {
    pair();
    ++pairs;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (elapsed < 0.2);
  benchmark::DoNotOptimize(data[0][0]);
  fftw_destroy_plan(forward);
  fftw_destroy_plan(backward);
  fftw_free(data);
  return elapsed / static_cast<double>(pairs);
}

void BM_TarvikFFT(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int m = Log2(n);
  const std::vector<double> signal = TestSignal(n);
  TrvList list(n);
  for (int i = 0; i < n; ++i)
    list.Add(TrvComplex::Create(signal[static_cast<std::size_t>(2 * i)],
                                signal[static_cast<std::size_t>(2 * i + 1)]));
  FFT(list, m, false);  // builds the twiddle table outside the timing
  FFT(list, m, true);

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    FFT(list, m, false);
    FFT(list, m, true);
    benchmark::DoNotOptimize(list.GetAs<TrvComplex>(0)->re);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perPair = seconds / static_cast<double>(state.iterations());
  const double fftw = FftwSecondsPerPair(n);
  state.counters["tarvik_us"] = perPair * 1e6;
  state.counters["fftw_us"] = fftw * 1e6;
  state.counters["fftw_ratio"] = perPair / fftw;
}

BENCHMARK(BM_TarvikFFT)->Arg(1024)->Arg(16384)->Arg(131072)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
