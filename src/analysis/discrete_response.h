// The frequency response of a transfer function as the loop steps it: its discrete form at the
// sample time (zero-order hold, as the dynamics engine realises it), first output only. The
// loop logs y_k = C x_k + D u_k with x_(k+1) = Phi x_k + Psi u_k, so the response is
// G(z) = C (zI - Phi)^-1 Psi + D at z = e^(jw dt), half a sample and more behind the
// continuous H(jw) at the higher forcing frequencies.
#pragma once

#include <complex>
#include <string>
#include <vector>

class TrvMatrix;

struct TrvDiscreteResponse {
  double samplePeriod = 0.0;  // s
  // State matrix Phi (order x order, row major), input Psi (order), output row C (order) and
  // feed-through D of the first output.
  int order = 0;
  std::vector<double> phi, psi, c;
  double d = 0.0;
  // The second output (the first one's time derivative) where the realisation has one.
  bool hasSecond = false;
  std::vector<double> c2;
  double d2 = 0.0;

  // G(e^(jw dt)) at w rad/s; infinite at a pole on the unit circle (an integrator at w = 0).
  std::complex<double> At(double omega) const;
};

// Realises a 2-row coefficient table (ascending powers of s) at sampleTime s with `outputs`
// outputs, as the loop does. False with problem set when it cannot be realised.
bool TrvMakeDiscreteResponse(const TrvMatrix& table, double sampleTime, int outputs,
                             TrvDiscreteResponse& response, std::string& problem);
