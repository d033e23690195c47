/*
 * Judges experiment settings before a run and puts each problem into words. TrvMeasurementWarnings
 * collects warnings on the window length and on the forcing sines of the active axes, while the
 * two kinds of refusal check stop at the first reason found and return an empty string when there
 * is none. The simulation check turns a coefficient table into a state-space system and measures
 * its matrices with Largest. Nothing is stored between calls, so they can be made in any order.
 */
#include "experiment/measurement_check.h"

#include <cmath>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "signals/function_tf.h"
#include "signals/sine_column.h"
#include "signals/state_space.h"
#include "signals/transfer_function_check.h"

namespace {

const double kPi = 3.14159265358979323846;

// The largest magnitude in m; infinity when m is missing or holds a value that is not finite.
double Largest(const TrvMatrix* m) {
  // Infinity for a missing matrix makes the caller's finiteness test reject it along with damaged
  // values.
  if (m == nullptr || !m->IsValid()) return HUGE_VAL;
  double largest = 0.0;
  for (int r = 0; r < m->Rows(); ++r) {
    for (int c = 0; c < m->Cols(); ++c) {
      const double v = std::fabs(m->At(r, c));
      // The negated comparison is also true for NaN, which a plain v > largest would let slip
      // through; NaN is turned into infinity, and no later element can lower that.
      if (!(v <= largest)) largest = std::isnan(v) ? HUGE_VAL : v;
    }
  }
  return largest;
}

// A delay that is a whole number of samples (0.29 s at 0.01 s) must count as that many rows,
// although the quotient comes out a hair off the integer.
const double kRowTolerance = 1e-9;

}  // namespace

std::vector<std::string> TrvMeasurementWarnings(const TrvExperimentSettings& experiment) {
  std::vector<std::string> warnings;
  const TrvGeneralSettings* general = experiment.GetGeneralSettings();
  const double sampleTime = general->GetSampleTime();
  const int samples = general->GetSampleCount();
  if (samples < kTrvMinimumAnalysedSamples) {
    warnings.push_back("WARNING: the measurement window of " + std::to_string(samples) +
                       " samples (" + TrvFormatDouble(general->GetMeasurementTime()) +
                       " s) is too short for the forcing functions; the analysis needs at least " +
                       std::to_string(kTrvMinimumAnalysedSamples) +
                       " samples (a longer time or a higher rate)");
  }
  // Without a positive sample time (NaN fails here too) there is no Nyquist frequency to compare
  // with; a window warning already collected is still returned.
  if (!(sampleTime > 0.0)) return warnings;
  // For example, 0.02 s gives about 157.08 rad/s.
  const double nyquist = kPi / sampleTime;  // rad/s
  const char* const names[] = {"horizontal", "vertical"};
  for (int axis = 0; axis < 2; ++axis) {
    // The dimension is a bit mask: 1 is horizontal, 2 vertical, 3 both.
    if ((general->GetDimension() & (1 << axis)) == 0) continue;
    const TrvMatrix* sines = experiment.GetForcingFunctionSettings()->GetSineTable(axis);
    // A table too narrow for the frequency column is skipped, as the loop below reads that column
    // in every row.
    if (sines == nullptr || !sines->IsValid() || sines->Cols() <= TrvSineColumn::kFrequency)
      continue;
    int above = 0;
    double highest = 0.0;
    for (int r = 0; r < sines->Rows(); ++r) {
      const double w = sines->At(r, TrvSineColumn::kFrequency);
      // Equality counts as too fast: with exactly two samples a period, amplitude and phase cannot
      // be told apart.
      if (w >= nyquist) ++above;
      if (w > highest) highest = w;
    }
    if (above > 0) {
      warnings.push_back("WARNING: " + std::to_string(above) + " of the " +
                         std::to_string(sines->Rows()) + " " + names[axis] +
                         " forcing sines (up to " + TrvFormatDouble(highest) +
                         " rad/s) lie at or above half the sample rate, " +
                         TrvFormatDouble(nyquist) + " rad/s, and cannot be measured");
    }
  }
  return warnings;
}

std::string TrvCheckSimulatable(const TrvMatrix& table, double sampleTime, int outputs) {
  // Runs first so that a malformed table gets its specific reason, not the general ones below.
  const std::string problem = TrvTransferFunctionProblem(&table);
  if (!problem.empty()) return problem;
  TrvFunctionTF tf;
  if (tf.SetFromMatrix(table) != 1) return "it is not a transfer function";
  TrvStateSpace system(sampleTime);
  if (system.FromTransferFunction(tf, outputs) != 1) {
    return "it cannot be made into a state-space system";
  }
  for (const TrvMatrix* m : {system.GetA(), system.GetB(), system.GetC(), system.GetD(),
                             system.GetPhi(), system.GetPsi()}) {
    const double largest = Largest(m);
    // Must come before the size test, since infinity would also pass that one and be reported as
    // too large a gain.
    if (!std::isfinite(largest)) {
      return "its discrete system at the sample time " + TrvFormatDouble(sampleTime) +
             " s holds values that are not finite numbers (coefficients too far apart)";
    }
    if (largest > kTrvLargestLoopValue) {
      return "its discrete system at the sample time " + TrvFormatDouble(sampleTime) +
             " s holds values up to " + TrvFormatDouble(largest) +
             ", beyond the 1e+100 a run can log as finite numbers (a gain too large)";
    }
  }
  return "";
}

std::string TrvInputDelayProblem(double delay, double sampleTime, double experimentTime) {
  // NaN needs the explicit test, as it compares false with everything and would pass each check
  // below.
  if (!std::isfinite(delay) || delay < 0.0) {
    return "the input delay (" + TrvFormatDouble(delay) + " s) is not 0 or more seconds";
  }
  // A delay as long as the run leaves the loop without any input.
  if (delay >= experimentTime) {
    return "the input delay of " + TrvFormatDouble(delay) +
           " s is not shorter than the experiment time of " + TrvFormatDouble(experimentTime) +
           " s";
  }
  // The quotient stays a double, so a huge one cannot overflow an int. At 0.02 s, 20.01 s makes
  // 1000.5, floors to 1000 rows and passes; 20.02 s makes 1001 and is refused.
  if (sampleTime > 0.0 && std::isfinite(sampleTime) &&
      std::floor(delay / sampleTime + kRowTolerance) > kTrvLongestDelayRows) {
    return "the input delay of " + TrvFormatDouble(delay) + " s is longer than the " +
           TrvFormatDouble(kTrvLongestDelayRows * sampleTime) + " s (" +
           std::to_string(kTrvLongestDelayRows) + " samples) the loop can delay at " +
           TrvFormatDouble(1.0 / sampleTime) + " Hz";
  }
  return "";
}

std::string TrvInputDelayProblem(const TrvExperimentSettings& experiment) {
  const TrvGeneralSettings* general = experiment.GetGeneralSettings();
  return TrvInputDelayProblem(experiment.GetInputSettings()->GetInputDelay(),
                              general->GetSampleTime(), general->GetExperimentTime());
}
