// The subject's own parameters from a measured describing function: the precision model
//   Hp(jw) = K (1 + TL jw) / (1 + TI jw) e^(-jw tau)
// fitted by weighted nonlinear least squares (GSL's trust-region Levenberg-Marquardt) to Hp
// at the forcing bins, with the experiment's loop chain (device filter, gain, input delay,
// loop order; analysis/loop_chain.h) as a fixed factor. The start comes from a grid over tau
// (for each tau the other parameters follow linearly), so the fit does not stop in a local
// minimum of the delay, whose cost repeats every 2 pi / w of the highest bin. TL, TI and tau
// are bounded below by 0.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "analysis/loop_chain.h"

class TrvAnalysisResults;
class TrvExperimentSettings;

enum class TrvSubjectModel { kGainDelay, kLead, kLeadLag };

// "gain-delay", "lead", "lead-lag".
const char* TrvSubjectModelName(TrvSubjectModel model);
// The model a name stands for; false for another name.
bool TrvSubjectModelFromName(const std::string& name, TrvSubjectModel& model);

// One measured bin.
struct TrvFitPoint {
  double omega = 0.0;       // rad/s, > 0
  std::complex<double> hp;  // measured describing function (chain included)
  double variance = -1.0;   // variance of Hp at the bin; not positive: unknown
};

struct TrvSubjectFit {
  bool ok = false;
  std::string problem;  // why there is no fit, when !ok
  TrvSubjectModel model = TrvSubjectModel::kLeadLag;
  // Parameters; a parameter the model leaves out is 0 with standard error 0.
  double gain = 0.0;   // K
  double lead = 0.0;   // TL, s
  double lag = 0.0;    // TI, s
  double delay = 0.0;  // tau, s
  // Standard errors, from the Jacobian at the solution scaled by the residual variance.
  double gainError = 0.0, leadError = 0.0, lagError = 0.0, delayError = 0.0;
  // TL, TI and tau are never negative (a negative lag is an unstable pole, and no subject
  // answers before the error). One the best fit holds at its bound is 0 with standard error 0
  // and its flag set; a parameter the model leaves out is not at a bound.
  bool leadAtBound = false, lagAtBound = false, delayAtBound = false;
  // sqrt(mean |fitted - measured|^2) over the bins, in the units of Hp.
  double rmsResidual = 0.0;
  int points = 0;
  bool weighted = false;  // the bins were weighted by their variances
  int iterations = 0;

  // The subject's own model at w rad/s (without the chain).
  std::complex<double> At(double omega) const;
};

// Fits model to the points. Needs more residuals (two per point) than parameters.
TrvSubjectFit TrvFitSubject(const std::vector<TrvFitPoint>& points, const TrvLoopChain& chain,
                            TrvSubjectModel model);

// The points of an axis's results: w from the forcing sines, Hp, and the gain variance.
// Empty when the results hold no describing function.
std::vector<TrvFitPoint> TrvFitPointsOf(const TrvAnalysisResults& results);

// The fit of one analysed axis: its points, with the chain of the experiment.
TrvSubjectFit TrvFitSubjectToResults(const TrvExperimentSettings& experiment,
                                     const TrvAnalysisResults& results, TrvSubjectModel model);
