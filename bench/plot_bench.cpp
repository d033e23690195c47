// Building and drawing every plot page at 800 x 600 for the longest run (131072 samples at
// 1 ms): the plot window does both on every redraw, so this bounds how smoothly it resizes.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "experiment/step_result.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "render/plot_page.h"
#include "signals/function_sine_sum.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A compensatory run of a gain-2 subject with 0.2 s delay on 1/s, on both axes, analysed.
struct LongRun {
  // The order matters: the sample count follows from the times set first, the analysis needs the
  // raw data, and the plotter takes its results from the finished analysis.
  LongRun() {
    TrvGeneralSettings* general = experiment.GetGeneralSettings();
    general->SetDimension(TrvDimension::kBoth);
    general->SetTaskType(TrvTask::kStep);  // step pages too
    general->SetSampleTime(0.001);
    general->SetExperimentTime(131.1);  // 131072 samples recorded and analysed
    experiment.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
    const double dt = general->GetSampleTime();
    const int rows = general->GetSampleCount();
    TrvMatrix raw(rows, 13);
    // A fixed seed gives the same run in each process. The sequence wraps modulo 2^32 and carries
    // on into the second axis, so the two axes get different noise.
    uint32_t noise = 1u;
    for (int axis = 0; axis < 2; ++axis) {
      TrvFunctionSineSum forcing;
      forcing.SetFromMatrix(*experiment.GetForcingFunctionSettings()->GetSineTable(axis));
      double output = 0.0;
      double previous = 0.0;
      for (int k = 0; k < rows; ++k) {
        const double f = forcing.Evaluate(k * dt);
        const double e = f - output;
        noise = noise * 1664525u + 1013904223u;
        // 200 rows of 1 ms are the 0.2 s delay. Row 250 reacts to the error stored in row 50; rows
        // 0 to 199 have no such error yet and get noise alone.
        const int delayed = k - 200;
        const double u =
            (delayed >= 0 ? 2.0 * raw.At(delayed, TrvFrameColumn::kErrorX + axis) : 0.0) +
            ((noise >> 8) / 16777216.0 - 0.5) * 0.02;
        raw.At(k, TrvFrameColumn::kTime) = k * dt;
        raw.At(k, TrvFrameColumn::kInputX + axis) = u;
        raw.At(k, TrvFrameColumn::kOutputX + axis) = output;
        raw.At(k, TrvFrameColumn::kErrorX + axis) = e;
        raw.At(k, TrvFrameColumn::kForcingX + axis) = f;
        raw.At(k, TrvFrameColumn::kInputVelocityX + axis) = (u - previous) / dt;
        // The controlled system is 1/s, so the velocity of its output is the input itself.
        raw.At(k, TrvFrameColumn::kOutputVelocityX + axis) = u;
        // Euler step, taken after the row is stored: row k holds the output due to the inputs
        // before it. An input of 0.5 raises the next output by 0.0005.
        output += dt * u;
        previous = u;
      }
    }
    experiment.GetOutputSettings()->SetRawData(&raw);
    for (int i = 0; i < 20; ++i) {
      experiment.GetOutputSettings()->AddStepResult(TrvStepResult(1 + i % 3, 2 - i % 2, 1 + i));
    }
    TrvMatrix* table = new TrvMatrix(100, 3);
    TrvList* response = new TrvList();
    for (int i = 0; i < 100; ++i) {
      // 100 frequencies evenly spaced on a log scale from 0.1 to 100; i = 33 gives exponent 0 and
      // so w = 1.
      const double w = std::pow(10.0, -1.0 + 3.0 * i / 99);
      table->At(i, 1) = w;
      // Gain 2 / w and phase -pi/2 - 0.2 w, the same gain, delay and integrator as in the
      // simulated run: at w = 1 the magnitude is 2 and the phase about -1.77 rad.
      response->Add(new TrvComplex(2 / w * std::cos(-M_PI / 2 - 0.2 * w),
                                   2 / w * std::sin(-M_PI / 2 - 0.2 * w)));
    }
    experiment.SetPreviewTable(table);
    experiment.SetPreviewResponse(response);
    engine.Analyse(&experiment);
    plotter.SetExperiment(&experiment);
    plotter.SetHorizontalResults(engine.hasHorizontalResults() ? engine.getHorizontalResults()
                                                               : nullptr);
    plotter.SetVerticalResults(engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr);
  }
  // Members are destroyed in reverse order, so the plotter goes before the engine and the
  // experiment whose addresses it was given.
  TrvExperimentSettings experiment;
  TrvAnalysisEngine engine;
  TrvPlotter plotter;
};

// Built on the first call and shared by all pages, so the costly simulation and analysis happen
// once, before a timed loop starts.
LongRun& Run() {
  static LongRun run;
  return run;
}

void BM_BuildAndDrawPage(benchmark::State& state) {
  const int page = static_cast<int>(state.range(0));
  LongRun& run = Run();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  const TrvPlotPage request{page, 1, 1};
  bool drawn = TrvDrawPlotPage(cr, run.plotter, request, kWidth, kHeight, nullptr);  // warm-up
  for (auto _ : state) {
    drawn = TrvDrawPlotPage(cr, run.plotter, request, kWidth, kHeight, nullptr);
    // Completes pending drawing on the surface, so that it counts in this pass.
    cairo_surface_flush(surface);
  }
  state.counters["has_data"] = drawn ? 1 : 0;
  state.SetLabel(TrvPlotPageName(request));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
// DenseRange includes both ends: 15 benchmarks, one per page number from 0 to 14.
BENCHMARK(BM_BuildAndDrawPage)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
