// Builds logged runs from sines that sit exactly on DFT bins, so every spectrum value at an
// excited bin is known in closed form: A sin(2 pi k n / N + phi) gives X[k] = A N / 2 e^(j(phi -
// pi/2)).
#pragma once

#include <complex>
#include <vector>

class TrvExperimentSettings;
class TrvMatrix;

namespace sine_run {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSampleTime = 0.02;  // s

struct Sine {
  int bin;
  double amplitude;
  double phase;  // rad
};

// Angular frequency in rad/s of DFT bin k of an n-sample run at kSampleTime.
double Omega(int bin, int samples);

// Adds the sampled sum of sines to one column of the run.
void AddSines(TrvMatrix& run, int column, const std::vector<Sine>& sines);

// The same sines passed through a complex gain per sine (U = H E at each bin).
std::vector<Sine> Through(const std::vector<Sine>& sines,
                          const std::vector<std::complex<double>>& gains);

// Puts a sine table (amplitude, omega, phase) and the multiples of `sines` into axis a
// (0 horizontal, 1 vertical) of the experiment.
void SetForcing(TrvExperimentSettings& experiment, int axis, const std::vector<Sine>& sines,
                int samples);

// Spectrum value X[k] of a sine of the run, in closed form.
std::complex<double> BinValue(const Sine& sine, int samples);

}  // namespace sine_run
