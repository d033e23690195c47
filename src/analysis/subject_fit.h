// The subject's own parameters from a measured describing function: the precision model
//   Hp(jw) = K (1 + TL jw) / (1 + TI jw) e^(-jw tau)
// fitted by weighted nonlinear least squares (GSL's trust-region Levenberg-Marquardt) to Hp
// at the forcing bins, with the experiment's loop chain (device filter, gain, input delay,
// loop order; analysis/loop_chain.h) as a fixed factor. The weights are the bins' printed
// variances, then once more those variances with the fitted model's Hp in place of the
// measured one. The start comes from a grid over tau
// (for each tau the other parameters follow linearly), so the fit does not stop in a local
// minimum of the delay, whose cost repeats every 2 pi / w of the highest bin. TL, TI and tau
// are bounded below by 0, K is never negative, and a fit that cannot be trusted (see
// TrvSubjectFit::ok) is reported as no reliable fit with its reason instead of numbers.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "analysis/loop_chain.h"

class TrvAnalysisResults;
class TrvExperimentSettings;

// kLag is the lead-lag model with TL held at 0: a subject who only smooths. The lead-lag fit
// trades a lead such a subject does not have against the delay (below 1 / TL a lead acts as
// a negative delay), and with TL bounded at 0 that pushes tau late.
enum class TrvSubjectModel { kGainDelay, kLead, kLeadLag, kLag };
constexpr int kTrvSubjectModelCount = 4;

// "gain-delay", "lead", "lead-lag", "lag".
const char* TrvSubjectModelName(TrvSubjectModel model);
// The model a name stands for; false for another name.
bool TrvSubjectModelFromName(const std::string& name, TrvSubjectModel& model);

// One measured bin.
struct TrvFitPoint {
  double omega = 0.0;       // rad/s, > 0
  std::complex<double> hp;  // measured describing function (chain included)
  double variance = -1.0;   // variance of Hp at the bin; not positive: unknown
  // The variance is |Hp + 1/Hsys|^2 times varianceFactor (a function of the bin's
  // signal-to-noise ratio); with both known the fit takes the variance of its model's Hp.
  std::complex<double> inverseElement;  // 1 / Hsys at the bin
  double varianceFactor = -1.0;         // not positive: unknown, the variance stays as given
};

struct TrvSubjectFit {
  // False, with the reason in problem, when there is no reliable fit: too few bins, no
  // convergence, K not positive, a standard error of K or tau above its value, a time
  // constant at the upper bound of its search or tau at the edge of the delay grid, or a loop
  // that the fitted model would make unstable. The numbers are then not to be shown.
  bool ok = false;
  std::string problem;  // why there is no reliable fit, when !ok
  TrvSubjectModel model = TrvSubjectModel::kLeadLag;
  // Parameters; a parameter the model leaves out is 0 with standard error 0.
  double gain = 0.0;   // K
  double lead = 0.0;   // TL, s
  double lag = 0.0;    // TI, s
  double delay = 0.0;  // tau, s
  // Standard errors, from the Jacobian at the solution scaled by the reduced chi-square of the
  // residuals, never below what the bins' variances give.
  double gainError = 0.0, leadError = 0.0, lagError = 0.0, delayError = 0.0;
  // TL, TI and tau are never negative (a negative lag is an unstable pole, and no subject
  // answers before the error). One the best fit holds at its bound is 0 with standard error 0
  // and its flag set; a parameter the model leaves out is not at a bound.
  bool leadAtBound = false, lagAtBound = false, delayAtBound = false;
  // sqrt(mean |fitted - measured|^2) over the bins, in the units of Hp.
  double rmsResidual = 0.0;
  // Variance accounted for over the bins used, %: 100 (1 - sum |fitted - measured|^2 /
  // sum |measured|^2).
  double vaf = 0.0;
  int points = 0;
  bool weighted = false;  // the bins were weighted by their variances
  int iterations = 0;
  int freeParameters = 0;  // K and whatever is neither left out nor held at its bound
  double criterion = 0.0;  // corrected Akaike information criterion of the fit (lower wins)

  // The subject's own model at w rad/s (without the chain).
  std::complex<double> At(double omega) const;
};

// Upper bounds of the search: no human answers after a second (the delay grid's edge), and
// no lead or lag of a subject lasts 10 s; a fit that runs to one has found no subject.
constexpr double kTrvLongestSubjectDelay = 1.0;          // s
constexpr double kTrvLongestSubjectTimeConstant = 10.0;  // s

// Fits model to the points. Needs more residuals (two per point) than parameters.
TrvSubjectFit TrvFitSubject(const std::vector<TrvFitPoint>& points, const TrvLoopChain& chain,
                            TrvSubjectModel model);

// Every model fitted to the same bins, and the one `auto` chooses.
struct TrvSubjectFits {
  TrvSubjectFit models[kTrvSubjectModelCount];  // indexed by TrvSubjectModel
  // The automatic choice among the reliable fits: the lowest corrected Akaike information
  // criterion; among the fits within kTrvCriterionTie of it, the one with the fewest free
  // parameters (then the lower criterion, then the simpler model). -1 when no fit is reliable.
  int chosen = -1;

  const TrvSubjectFit& Of(TrvSubjectModel model) const { return models[static_cast<int>(model)]; }
  // The chosen fit; without one, the lead-lag fit, whose problem says why it is not reliable.
  const TrvSubjectFit& Chosen() const;
};

// Two criteria closer than this count as a tie: a difference below 2 is no real evidence
// for the richer model.
constexpr double kTrvCriterionTie = 2.0;

// Every model fitted to the points, and the choice among them.
TrvSubjectFits TrvFitSubjectModels(const std::vector<TrvFitPoint>& points,
                                   const TrvLoopChain& chain);
// Picks fits.chosen by the rule above.
void TrvChooseSubjectModel(TrvSubjectFits& fits);

// The points of an axis's results: w from the forcing sines, Hp, and the gain variance. Only
// trusted bins (analysis/bin_reliability.h) unless allBins, and never a bin that cannot be
// measured. Empty when the results hold no describing function.
std::vector<TrvFitPoint> TrvFitPointsOf(const TrvAnalysisResults& results, bool allBins = false);

// The fits of one analysed axis (1 horizontal, 2 vertical): its points, with the chain of the
// experiment; a fit that would make the axis's loop unstable is not reliable.
TrvSubjectFits TrvFitSubjectModelsToResults(const TrvExperimentSettings& experiment,
                                            const TrvAnalysisResults& results, int axis,
                                            bool allBins = false);
// One model of the above.
TrvSubjectFit TrvFitSubjectToResults(const TrvExperimentSettings& experiment,
                                     const TrvAnalysisResults& results, int axis,
                                     TrvSubjectModel model, bool allBins = false);
