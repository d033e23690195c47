/*
 * Turns lists of sines into run columns, forcing settings and expected spectrum values, all from
 * the same bin numbers, so that a test can compare an estimate with a closed form.
 */
#include "analysis/support/sine_run.h"

#include <cmath>

#include "experiment/experiment_settings.h"
#include "numerics/array.h"
#include "numerics/matrix.h"

namespace sine_run {

double Omega(int bin, int samples) {
  return 2.0 * kPi * bin / (samples * kSampleTime);
}

void AddSines(TrvMatrix& run, int column, const std::vector<Sine>& sines) {
  const int n = run.Rows();
  for (int r = 0; r < n; ++r) {
    double value = 0.0;
    for (const Sine& s : sines) {
      // The angle uses r / n, so a whole bin number completes whole cycles over the run and leaks
      // nothing into other bins.
      value += s.amplitude * std::sin(2.0 * kPi * s.bin * r / n + s.phase);
    }
    // Added, not assigned: repeated calls on one column superpose, for example signal and noise
    // floor.
    run.At(r, column) += value;
  }
}

std::vector<Sine> Through(const std::vector<Sine>& sines,
                          const std::vector<std::complex<double>>& gains) {
  std::vector<Sine> out;
  for (size_t i = 0; i < sines.size(); ++i) {
    out.push_back({sines[i].bin, sines[i].amplitude * std::abs(gains[i]),
                   sines[i].phase + std::arg(gains[i])});
  }
  return out;
}

void SetForcing(TrvExperimentSettings& experiment, int axis, const std::vector<Sine>& sines,
                int samples) {
  // Both objects are handed to the forcing settings and not deleted here; row i of the table and
  // multiple i describe the same sine.
  TrvMatrix* table = new TrvMatrix(static_cast<int>(sines.size()), 3);
  TrvArray* multiples = new TrvArray(static_cast<int>(sines.size()));
  for (size_t i = 0; i < sines.size(); ++i) {
    table->At(i, 0) = sines[i].amplitude;
    table->At(i, 1) = Omega(sines[i].bin, samples);
    table->At(i, 2) = sines[i].phase;
    multiples->At(i) = sines[i].bin;
  }
  experiment.GetForcingFunctionSettings()->SetSineTable(axis, table);
  experiment.GetForcingFunctionSettings()->SetMultiples(axis, multiples);
}

std::complex<double> BinValue(const Sine& sine, int samples) {
  return std::polar(sine.amplitude * samples / 2.0, sine.phase - kPi / 2.0);
}

}  // namespace sine_run
