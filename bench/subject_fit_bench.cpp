// Time of fitting the subject model to both axes of an analysed run (the default 30 s
// experiment, window after the run-in, a lead-lag subject with remnant): the start grid over
// the delay and the nonlinear least squares from its best minima, per model. Target: both axes
// in under 10 ms, so the main window can fit after every run without a pause.
#include <benchmark/benchmark.h>

#include "analysis/analysis_engine.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "numerics/message_channel.h"
#include "simulation/simulated_subject.h"

namespace {

void BM_FitBothAxes(benchmark::State& state) {
  const TrvSubjectModel model = static_cast<TrvSubjectModel>(state.range(0));
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetDimension(3);
  experiment->GetGeneralSettings()->SetMeasurementWindow(kTrvWindowAtEnd);
  TrvSubjectParameters subject;
  subject.gain = 2.0;
  subject.lead = 0.3;
  subject.lag = 0.1;
  subject.remnant = 0.05;
  TrvSimulatedSubject simulated(subject);
  bool analysed = false;
  {
    // The engines' diagnostic lines would bury the table.
    TrvMessageGuard quiet([](const std::string&) {});
    analysed = controller.RunAndAnalyse(simulated);
  }
  if (!analysed) {
    state.SkipWithError("the simulated run failed");
    return;
  }
  const TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  TrvSubjectFit horizontal, vertical;
  for (auto _ : state) {
    horizontal = TrvFitSubjectToResults(*experiment, *engine->getHorizontalResults(), 1, model);
    vertical = TrvFitSubjectToResults(*experiment, *engine->getVerticalResults(), 2, model);
    benchmark::DoNotOptimize(horizontal.gain + vertical.gain);
  }
  if (!horizontal.ok || !vertical.ok) state.SkipWithError("no fit");
  state.SetLabel(TrvSubjectModelName(model));
  state.counters["K_h"] = horizontal.gain;
  state.counters["tau_h_ms"] = horizontal.delay * 1e3;
  state.counters["iterations_h"] = horizontal.iterations;
}

BENCHMARK(BM_FitBothAxes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
