// Cost of the per-sample state-space step and of one default forcing-function generation.
#include <benchmark/benchmark.h>

#include <memory>

#include "numerics/matrix.h"
#include "signals/fofu_generator.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

// A third-order controlled element with position, velocity and acceleration outputs.
void BM_StateSpaceStepThirdOrderThreeOutputs(benchmark::State& state) {
  TrvFunctionTF tf;
  tf.SetFromString("6 0 0 0; 6 11 6 1");
  TrvStateSpace ss(0.01, tf, 3);
  TrvMatrix x(*ss.GetState());
  double u = 0.0;
  for (auto _ : state) {
    const TrvMatrix* y = ss.Step(x, u);
    benchmark::DoNotOptimize(y->At(2, 0));
    u = u > 1.0 ? -1.0 : u + 0.01;
  }
}
BENCHMARK(BM_StateSpaceStepThirdOrderThreeOutputs);

// The settings' default: 10 sines over 20.48 s, second-order shape at 1 rad/s, seed 100.
void BM_DefaultForcingFunctionGeneration(benchmark::State& state) {
  for (auto _ : state) {
    TrvFoFuGenerator generator(1.0);
    std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(20.48, 10, 100, 2));
    benchmark::DoNotOptimize(sum->GetSine(9)->GetPhase());
  }
}
BENCHMARK(BM_DefaultForcingFunctionGeneration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
