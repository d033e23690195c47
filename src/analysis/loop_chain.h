// What stands between the subject and the logged input signal in every run, known from the
// experiment alone: one sample of loop order (the device is read before the error of the same
// sample exists, so the subject answers the error of the previous sample), the input device's
// filter in the discrete form the loop steps it, the device gain, and the input delay buffer.
// The describing function the estimator measures is the subject's own times this chain, so
// dividing by it gives the subject's parameters.
//
// With z = e^(jw dt): chain(w) = z^-1 * gain * G(z) * z^-(N - 1), where G(z) = C (zI - Phi)^-1
// Psi + D is the filter's first output and N the rows of the input delay buffer (none when
// the delay is at most one sample period).
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "analysis/discrete_response.h"

class TrvExperimentSettings;

struct TrvLoopChain {
  double samplePeriod = 0.0;   // s
  double gain = 1.0;           // the experiment's device gain
  int delaySamples = 0;        // whole samples of the input delay buffer, 0..999
  TrvDiscreteResponse filter;  // the device filter as the loop steps it

  // chain(w) at w rad/s.
  std::complex<double> At(double omega) const;
  // Whole samples of pure delay in the chain (loop order and delay buffer), without the
  // filter's own lag.
  int PureDelaySamples() const { return 1 + delaySamples; }
};

// The chain of the experiment's input device. False with problem set when the sample time is
// not usable, the device is unknown or its filter cannot be realised.
bool TrvMakeLoopChain(const TrvExperimentSettings& experiment, TrvLoopChain& chain,
                      std::string& problem);
