// The frequency-domain analysis of one axis: spectra of the four logged signals, the
// per-sine responses (controlled element, open loop, closed loop, subject and its bias),
// variances, signal-to-noise ratios and the magnitude/phase arrays derived from them.
// Filled by TrvTFEstimator, owned by TrvAnalysisEngine, read by views, plots and export.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analysis/bin_reliability.h"
#include "analysis/real_spectrum.h"
#include "analysis/subject_fit.h"
#include "numerics/object.h"
#include "numerics/owned_matrix.h"

class TrvArray;
class TrvList;

class TrvAnalysisResults : public TrvObject {
 public:
  TrvAnalysisResults();
  ~TrvAnalysisResults() override;
  TrvAnalysisResults(const TrvAnalysisResults&) = delete;
  TrvAnalysisResults& operator=(const TrvAnalysisResults&) = delete;

  enum class Spectrum { kForcing, kOutput, kInput, kError };

  // The analysis summary (multi-line); absent fields print as nothing.
  std::string ToString() const override;
  void Print() const override;

  // Every setter takes ownership of a non-null argument and destroys the object it replaces;
  // a null argument is ignored and the previous value stays.
  // Spectrum pairs: a TrvList holding [full N-point spectrum, values at the excited bins],
  // both lists of TrvComplex.
  void SetForcingSpectrum(TrvList* pair);
  void SetOutputSpectrum(TrvList* pair);
  void SetInputSpectrum(TrvList* pair);
  void SetErrorSpectrum(TrvList* pair);
  // The same spectrum as the estimator keeps it, in plain arrays; its list form is made from
  // them on the first request. An empty spectrum is ignored like a null pair.
  void SetSpectrum(Spectrum which, TrvRealSpectrum spectrum);
  // Per-sine lists of TrvComplex, in sine order; each also rebuilds its magnitude and
  // unwrapped phase arrays (degrees). The open loop also recomputes the crossover frequency
  // from the stored sine table, so store the sine table first.
  void SetSystemResponse(TrvList* list);
  void SetOpenLoopResponse(TrvList* list);
  void SetClosedLoopResponse(TrvList* list);
  void SetPilotResponse(TrvList* list);
  void SetPilotBias(TrvList* list);  // (-1, 0) where no remnant estimate exists
  // Per-sine arrays; -1 where no remnant estimate exists.
  void SetGainVariance(TrvArray* values);
  void SetPhaseVariance(TrvArray* values);  // degrees squared
  void SetSignalToNoise(TrvArray* values);
  // Sine table of the axis (amplitude, frequency rad/s, phase rad per row). An invalid
  // matrix is ignored as well and stays with the caller.
  void SetForcingSines(TrvMatrix* table);

  // Getters return the owned object (null when absent); callers must not destroy it.
  TrvList* GetForcingSpectrum() const { return SpectrumList(Spectrum::kForcing); }
  TrvList* GetOutputSpectrum() const { return SpectrumList(Spectrum::kOutput); }
  TrvList* GetInputSpectrum() const { return SpectrumList(Spectrum::kInput); }
  TrvList* GetErrorSpectrum() const { return SpectrumList(Spectrum::kError); }
  // The arrays of a spectrum set by SetSpectrum; empty when it was set as a list or not set.
  const TrvRealSpectrum& GetRealSpectrum(Spectrum which) const;
  TrvList* GetSystemResponse() const { return systemResponse_; }
  TrvList* GetOpenLoopResponse() const { return openLoopResponse_; }
  TrvList* GetClosedLoopResponse() const { return closedLoopResponse_; }
  TrvList* GetPilotResponse() const { return pilotResponse_; }
  TrvList* GetPilotBias() const { return pilotBias_; }
  TrvArray* GetGainVariance() const { return gainVariance_; }
  TrvArray* GetPhaseVariance() const { return phaseVariance_; }
  TrvArray* GetSignalToNoise() const { return signalToNoise_; }
  TrvArray* GetPilotPhase() const { return pilotPhase_; }  // degrees, unwrapped
  TrvArray* GetPilotMagnitude() const { return pilotMagnitude_; }
  TrvArray* GetBiasPhase() const { return biasPhase_; }  // degrees, unwrapped
  TrvArray* GetBiasMagnitude() const { return biasMagnitude_; }
  TrvArray* GetOpenLoopMagnitude() const { return openLoopMagnitude_; }
  TrvArray* GetOpenLoopPhase() const { return openLoopPhase_; }  // degrees, unwrapped
  TrvArray* GetClosedLoopMagnitude() const { return closedLoopMagnitude_; }
  TrvArray* GetClosedLoopPhase() const { return closedLoopPhase_; }  // degrees, unwrapped
  TrvArray* GetSystemMagnitude() const { return systemMagnitude_; }
  TrvArray* GetSystemPhase() const { return systemPhase_; }  // degrees, unwrapped
  TrvMatrix* GetForcingSines() const { return forcingSines_.get(); }
  // log10 of the open-loop crossover frequency in rad/s, or -1 when there is none.
  double GetCrossoverFrequency() const { return crossoverFrequency_; }

  // Magnitudes (floored at 1e-15) and unwrapped phases in radians of a list of TrvComplex.
  // Both outputs are new arrays owned by the caller; on allocation failure they stay null.
  static void CalcMagAndAngle(const TrvList& list, TrvArray*& magnitudes, TrvArray*& phases);

  // New S x 7 table owned by the caller, one row per sine: w [rad/s], |Hp|, <Hp [deg], |Ho|,
  // <Ho [deg], |Hc|, <Hc [deg]; the shared error matrix when an input is missing or the
  // counts disagree.
  TrvMatrix* getEstPilotModelMatrix() const;

  // Per sine: trusted, reliable, unreliable (signal-to-noise below kTrvReliableSignalToNoise)
  // or not measurable at the sample time (analysis/bin_reliability.h). Empty for results made
  // without one; every bin then counts as trusted.
  void SetBinStatus(std::vector<TrvBinStatus> status) { binStatus_ = std::move(status); }
  const std::vector<TrvBinStatus>& GetBinStatus() const { return binStatus_; }
  // True unless the bin is marked unreliable or unmeasurable.
  bool IsReliable(int sine) const;
  // True when the bin's printed variance may be trusted: no status, or marked trusted.
  bool IsTrusted(int sine) const;
  bool IsMeasurable(int sine) const;

  // The subject models fitted once to these results by the analysis; every view, plot and
  // export formats these instead of fitting again. Null until set.
  void SetSubjectFits(const TrvSubjectFits& fits) { fits_.reset(new TrvSubjectFits(fits)); }
  const TrvSubjectFits* GetSubjectFits() const { return fits_.get(); }

 private:
  friend class TrvTFEstimator;
  static constexpr int kSpectra = 4;
  // Hands one spectrum's arrays to the estimation that replaces these results, which refills
  // them in place; these results then hold neither the arrays nor the list form.
  TrvRealSpectrum ReleaseSpectrum(Spectrum which);
  // The list form of a spectrum, made from its arrays on the first request.
  TrvList* SpectrumList(Spectrum which) const;
  void SetSpectrumList(Spectrum which, TrvList* pair);

  void RebuildDerived(const TrvList& list, TrvArray*& magnitudes, TrvArray*& phases);
  void ComputeCrossover();

  TrvRealSpectrum spectra_[kSpectra];  // indexed by Spectrum
  // The list forms, set directly or made from spectra_ on demand; the lock lets const readers
  // on several threads share one results object.
  mutable TrvList* spectrumLists_[kSpectra] = {nullptr, nullptr, nullptr, nullptr};
  mutable std::mutex spectrumListLock_;
  TrvList* systemResponse_ = nullptr;
  TrvList* openLoopResponse_ = nullptr;
  TrvList* closedLoopResponse_ = nullptr;
  TrvList* pilotResponse_ = nullptr;
  TrvList* pilotBias_ = nullptr;
  TrvArray* gainVariance_ = nullptr;
  TrvArray* phaseVariance_ = nullptr;
  TrvArray* signalToNoise_ = nullptr;
  TrvArray* pilotPhase_ = nullptr;
  TrvArray* pilotMagnitude_ = nullptr;
  TrvArray* biasPhase_ = nullptr;
  TrvArray* biasMagnitude_ = nullptr;
  TrvArray* openLoopMagnitude_ = nullptr;
  TrvArray* openLoopPhase_ = nullptr;
  TrvArray* closedLoopMagnitude_ = nullptr;
  TrvArray* closedLoopPhase_ = nullptr;
  TrvArray* systemMagnitude_ = nullptr;
  TrvArray* systemPhase_ = nullptr;
  TrvOwnedMatrix forcingSines_;
  double crossoverFrequency_ = 0.0;
  std::vector<TrvBinStatus> binStatus_;
  std::unique_ptr<TrvSubjectFits> fits_;
};
