/*
 * Builds an experiment in memory and analyses it. The constructor writes the settings, simulates
 * the closed loop sample by sample for the axes selected by dimension, and stores the raw samples,
 * step results and preview curve in the experiment. Only then does it give the plotter the
 * experiment and call Analyse, which passes the results on. The times must be set before the
 * forcing functions are regenerated, because that call takes the measurement time from the
 * settings.
 */
#include "render/support/simulated_run.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "experiment/step_result.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "signals/function_sine_sum.h"

namespace {

constexpr double kGain = 2.0;
constexpr double kDelay = 0.2;  // s

// Small deterministic remnant, so that the variances of the estimate exist.
double Noise(uint32_t& state) {
  // Unsigned arithmetic wraps modulo 2^32; the upper 24 bits then give a fraction in [0, 1),
  // mapped to [-0.01, 0.01).
  state = state * 1664525u + 1013904223u;
  return (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.02;
}

}  // namespace

SimulatedRun::SimulatedRun(int dimension, double sampleTime, double experimentTime) {
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  general->SetExperimentName("Sim");
  general->SetDimension(dimension);
  general->SetTaskType(TrvTask::kCompensatory);
  general->SetSampleTime(sampleTime);
  general->SetExperimentTime(experimentTime);
  experiment.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());

  // The data engine records the first sampleCount samples of a run.
  const int rows = general->GetSampleCount();
  TrvMatrix raw(rows, TrvFrameColumn::kCount);
  // Rounding keeps a quotient just below a whole number from losing a sample; 0.2 / 0.02 gives 10.
  const int delaySamples = static_cast<int>(std::lround(kDelay / sampleTime));
  // Declared outside the axis loop, so the second axis continues the noise sequence instead of
  // repeating it.
  uint32_t state = 12345u;
  for (int axis = 0; axis < 2; ++axis) {
    // Bit 1 selects axis 0 and bit 2 axis 1, so dimension 2 simulates only axis 1.
    if ((dimension & (axis + 1)) == 0) continue;
    TrvFunctionSineSum forcing;
    forcing.SetFromMatrix(*experiment.GetForcingFunctionSettings()->GetSineTable(axis));
    std::vector<double> error(static_cast<std::size_t>(rows), 0.0);
    double output = 0.0;
    double previousInput = 0.0;
    for (int k = 0; k < rows; ++k) {
      const double t = k * sampleTime;
      const double f = forcing.Evaluate(t);
      const double e = f - output;
      error[static_cast<std::size_t>(k)] = e;
      const double delayed =
          k >= delaySamples ? error[static_cast<std::size_t>(k - delaySamples)] : 0;
      const double u = kGain * delayed + Noise(state);
      raw.At(k, TrvFrameColumn::kTime) = t;
      raw.At(k, TrvFrameColumn::kInputX + axis) = u;
      raw.At(k, TrvFrameColumn::kOutputX + axis) = output;
      raw.At(k, TrvFrameColumn::kErrorX + axis) = e;
      raw.At(k, TrvFrameColumn::kForcingX + axis) = f;
      raw.At(k, TrvFrameColumn::kInputVelocityX + axis) = (u - previousInput) / sampleTime;
      raw.At(k, TrvFrameColumn::kOutputVelocityX + axis) = u;
      // Euler step of 1/s, done after the row is stored: row k holds the output that its error was
      // computed from.
      output += sampleTime * u;
      previousInput = u;
    }
  }
  experiment.GetOutputSettings()->SetRawData(&raw);

  // Steps recorded out of time order, to show they are plotted as recorded.
  experiment.GetOutputSettings()->AddStepResult(TrvStepResult(2.5, 1.5, 3.1));
  experiment.GetOutputSettings()->AddStepResult(TrvStepResult(1.2, 2.2, 1.8));
  experiment.GetOutputSettings()->AddStepResult(TrvStepResult(3.4, 0.7, 2.6));

  // The editor's open-loop preview of the same subject on 1/s: 2 e^(-0.2 jw) / (jw).
  const int points = 100;
  TrvMatrix* table = new TrvMatrix(points, 3);
  TrvList* response = new TrvList();
  for (int i = 0; i < points; ++i) {
    // Logarithmic spacing: i = 0 gives 0.1 rad/s and i = 99 gives 100 rad/s.
    const double w = std::pow(10.0, -1.0 + 3.0 * i / (points - 1));
    table->At(i, 1) = w;
    const double magnitude = kGain / w;
    const double phase = -M_PI / 2 - kDelay * w;
    response->Add(new TrvComplex(magnitude * std::cos(phase), magnitude * std::sin(phase)));
  }
  experiment.SetPreviewTable(table);
  experiment.SetPreviewResponse(response);

  plotter.SetExperiment(&experiment);
  Analyse();
}

// An axis without results is passed as null, which replaces the pointer given by an earlier call.
void SimulatedRun::Analyse() {
  engine.Analyse(&experiment);
  plotter.SetHorizontalResults(engine.hasHorizontalResults() ? engine.getHorizontalResults()
                                                             : nullptr);
  plotter.SetVerticalResults(engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr);
}
