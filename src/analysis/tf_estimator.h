// Estimates, for one axis of one run, the subject's describing function Hp = U/E at the
// forcing-function bins and from it the open and closed loop, the bias and variances of Hp
// and the signal-to-noise ratio of the error. Every forcing sine sits exactly on DFT bin k
// of the N-point run, so the responses are read straight from the spectra.
#pragma once

#include "numerics/object.h"

class TrvAnalysisResults;
class TrvArray;
class TrvExperimentSettings;
struct TrvDiscreteResponse;
class TrvList;
class TrvMatrix;

class TrvTFEstimator : public TrvObject {
 public:
  // Probability parameter passed to the bias/variance factors.
  static constexpr double kVarianceProbability = 0.01;

  // axis: 1 horizontal, 2 vertical. runData: N rows (samples) of the 13 logged columns.
  // Returns a new results object owned by the caller: filled, or empty (no field set) when
  // N is not a power of two, N < 128, a multiple lies outside 1 <= k < N, there are more
  // multiples than sine-table rows, or a step fails.
  // Returns null for an axis other than 1 or 2, a null experiment or run data, or when the
  // axis has no sine table or multiples.
  TrvAnalysisResults* Estimate(TrvExperimentSettings* experiment, const TrvMatrix* runData,
                               int axis) const;
  // The same, for a caller that discards `replaced` (may be null) whenever a results object
  // comes back: once that is certain, the spectrum arrays of `replaced` are refilled in place
  // for the new results where their sizes fit, instead of allocating them anew.
  TrvAnalysisResults* Estimate(TrvExperimentSettings* experiment, const TrvMatrix* runData,
                               int axis, TrvAnalysisResults* replaced) const;

  // Spectrum pair of one column: a new TrvList [full N-point spectrum, copies of X[k_i] for
  // each multiple k_i], both lists of TrvComplex; stages = log2 N. Null (with a message)
  // when the column lies outside the run data or a multiple outside 0 <= k < N; null also
  // when N is not 2^stages.
  TrvList* ToFrequencyDomain(TrvExperimentSettings* experiment, const TrvMatrix& runData,
                             int column, const TrvArray& multiples, int stages) const;

  // New list of Hp_i = U[k_i] / E[k_i]; null unless both pairs hold exactly two lists of
  // as many values as there are multiples.
  TrvList* CalcPilotResponse(const TrvList& inputPair, const TrvList& errorPair,
                             const TrvArray& multiples) const;

  // snr_i from the remnant power and the error values at the excited bins; -1 where the
  // remnant is -1. Writes min(counts) entries of snr.
  void CalcSignalToNoise(const TrvArray& remnant, const TrvList& errorAtBins, TrvArray& snr) const;

  // Per sine i: Hsys (the element as the loop steps it), Ho = Hsys*Hp, Hc = Ho/(1+Ho)
  // appended to their lists; bias and the gain/phase variances from snr_i (all -1, bias
  // (-1, 0), where snr_i is -1).
  void CalcLoopResponses(const TrvDiscreteResponse& system, const TrvMatrix& sineTable,
                         const TrvList& pilot, TrvList& systemResponse, TrvList& openLoop,
                         TrvList& closedLoop, TrvList& bias, TrvArray& gainVariance,
                         TrvArray& phaseVariance, const TrvArray& signalToNoise,
                         double probability) const;
};
