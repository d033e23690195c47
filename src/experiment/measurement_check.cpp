#include "experiment/measurement_check.h"

#include <cmath>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"
#include "signals/transfer_function_check.h"

namespace {

const double kPi = 3.14159265358979323846;

bool AllFinite(const TrvMatrix* m) {
  if (m == nullptr || !m->IsValid()) return false;
  for (int r = 0; r < m->Rows(); ++r) {
    for (int c = 0; c < m->Cols(); ++c) {
      if (!std::isfinite(m->At(r, c))) return false;
    }
  }
  return true;
}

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
  if (!(sampleTime > 0.0)) return warnings;
  const double nyquist = kPi / sampleTime;  // rad/s
  const char* const names[] = {"horizontal", "vertical"};
  for (int axis = 0; axis < 2; ++axis) {
    if ((general->GetDimension() & (1 << axis)) == 0) continue;
    const TrvMatrix* sines = experiment.GetForcingFunctionSettings()->GetSineTable(axis);
    if (sines == nullptr || !sines->IsValid() || sines->Cols() < 2) continue;
    int above = 0;
    double highest = 0.0;
    for (int r = 0; r < sines->Rows(); ++r) {
      const double w = sines->At(r, 1);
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
    if (!AllFinite(m)) {
      return "its discrete system at the sample time " + TrvFormatDouble(sampleTime) +
             " s holds values that are not finite numbers (coefficients too far apart)";
    }
  }
  return "";
}
