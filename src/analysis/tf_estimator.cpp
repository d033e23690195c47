#include "analysis/tf_estimator.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/discrete_response.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/measurement_check.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/spectral.h"
#include "signals/sine_column.h"

namespace {

constexpr double kDegreesSquaredPerRadianSquared = 3282.806349658536;

struct Columns {
  int forcing, output, input, error;
};

// Logged columns of the forcing function, system output, subject input and error per axis.
Columns ColumnsOf(int axis) {
  using C = TrvFrameColumn::Index;
  if (axis == 1) return {C::kForcingX, C::kOutputX, C::kInputX, C::kErrorX};
  return {C::kForcingY, C::kOutputY, C::kInputY, C::kErrorY};
}

// The axis's controlled element, forcing sine table and frequency multiples.
struct AxisInputs {
  const TrvMatrix* system = nullptr;
  const TrvMatrix* sineTable = nullptr;
  const TrvArray* multiples = nullptr;
};

AxisInputs InputsOf(TrvExperimentSettings& experiment, int axis) {
  AxisInputs inputs;
  const TrvSystemSettings* systems = experiment.GetSystemSettings();
  const TrvForcingFunctionSettings* forcing = experiment.GetForcingFunctionSettings();
  const int a = axis - 1;
  if (systems != nullptr) {
    inputs.system = axis == 1 ? systems->GetHorizontalSystem() : systems->GetVerticalSystem();
  }
  if (forcing != nullptr) {
    inputs.sineTable = forcing->GetSineTable(a);
    inputs.multiples = forcing->GetMultiples(a);
  }
  return inputs;
}

// Bin index of a multiple as stored (a double, truncated); -1 for anything outside
// 0 <= k < n, NaN included, so no later step can index past the spectrum.
int BinOf(double multiple, int n) {
  const double k = std::trunc(multiple);
  if (!(k >= 0.0 && k < static_cast<double>(n))) return -1;
  return static_cast<int>(k);
}

TrvList* PairItem(const TrvList& pair, int item) {
  return dynamic_cast<TrvList*>(pair.Get(item));
}

// The values of a list of exactly n TrvComplex, or false (nothing collected) when it is not
// one. The exact-type test is far cheaper than a dynamic_cast per value of a long spectrum.
bool ValuesOf(const TrvList* list, int n, std::vector<TrvComplex*>& values) {
  if (list == nullptr || list->Count() != n) return false;
  values.resize(static_cast<size_t>(n));
  // A spectrum made as one block needs no look at each value (8 MB for the longest run).
  if (TrvComplex* block = list->BlockItems<TrvComplex>(n)) {
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = block + i;
    return true;
  }
  for (int i = 0; i < n; ++i) {
    TrvObject* object = list->Get(i);
    if (object == nullptr || typeid(*object) != typeid(TrvComplex)) return false;
    values[static_cast<size_t>(i)] = static_cast<TrvComplex*>(object);
  }
  return true;
}

// A spectrum pair being filled: reused from replaced results when its two lists have the
// sizes needed (N values and one per multiple), otherwise made anew.
struct PairBuffer {
  std::unique_ptr<TrvList> pair;
  std::vector<TrvComplex*> full;
  std::vector<TrvComplex*> atBins;

  bool Prepare(std::unique_ptr<TrvList> reusable, int n, int bins) {
    if (reusable && reusable->Count() == 2 && ValuesOf(PairItem(*reusable, 0), n, full) &&
        ValuesOf(PairItem(*reusable, 1), bins, atBins)) {
      pair = std::move(reusable);
      return true;
    }
    std::unique_ptr<TrvList> spectrum(TrvNewComplexList(n));
    std::unique_ptr<TrvList> values(TrvNewComplexList(bins));
    pair.reset(new (std::nothrow) TrvList(2));
    if (!spectrum || !values || !pair || !ValuesOf(spectrum.get(), n, full) ||
        !ValuesOf(values.get(), bins, atBins)) {
      return false;
    }
    pair->Add(spectrum.release());
    pair->Add(values.release());
    return true;
  }

  void CopyBins(const TrvArray& multiples) {
    const int n = static_cast<int>(full.size());
    for (size_t i = 0; i < atBins.size(); ++i) {
      atBins[i]->Assign(*full[static_cast<size_t>(BinOf(multiples.Get(static_cast<int>(i)), n))]);
    }
  }
};

// z = x + j y of two columns of the run, row by row, into the FFT's work array; false at the
// first value that is not finite (a NaN or an infinity would spoil the partner's spectrum),
// or for a column outside the run.
bool FillPaired(const TrvMatrix& run, int columnX, int columnY, std::complex<double>* z) {
  if (z == nullptr || columnX < 0 || columnY < 0 || columnX >= run.Cols() || columnY >= run.Cols())
    return false;
  for (int r = 0; r < run.Rows(); ++r) {
    const double* row = run.RowData(r);
    const double x = row[columnX];
    const double y = row[columnY];
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    z[static_cast<size_t>(r)] = {x, y};
  }
  return true;
}

// Spectrum pairs of two real columns from one complex transform of z = x + j y (filled by
// FillPaired), which halves the transforms of an estimation: X[k] = (Z[k] + conj Z[N-k]) / 2
// and Y[k] = (Z[k] - conj Z[N-k]) / 2j, and X[N-k], Y[N-k] are their conjugates. The
// multiples must already be known to lie inside the spectrum.
bool PairedSpectra(std::complex<double>* z, int n, const TrvArray& multiples, int stages,
                   std::unique_ptr<TrvList> reuseX, std::unique_ptr<TrvList> reuseY,
                   std::unique_ptr<TrvList>& pairX, std::unique_ptr<TrvList>& pairY) {
  if (n < 2 || stages < 1 || stages > 30 || (1 << stages) != n) return false;
  PairBuffer x;
  PairBuffer y;
  if (!x.Prepare(std::move(reuseX), n, multiples.Count()) ||
      !y.Prepare(std::move(reuseY), n, multiples.Count())) {
    return false;
  }
  FFTArray(z, stages, false);
  for (int k = 0; k <= n / 2; ++k) {
    const size_t lo = static_cast<size_t>(k);
    const size_t hi = static_cast<size_t>((n - k) % n);
    const std::complex<double> a = z[lo];
    const std::complex<double> b = z[hi];
    const double xr = 0.5 * (a.real() + b.real());
    const double xi = 0.5 * (a.imag() - b.imag());
    const double yr = 0.5 * (a.imag() + b.imag());
    const double yi = 0.5 * (b.real() - a.real());
    x.full[lo]->re = xr;
    x.full[lo]->im = xi;
    x.full[hi]->re = xr;
    x.full[hi]->im = -xi;
    y.full[lo]->re = yr;
    y.full[lo]->im = yi;
    y.full[hi]->re = yr;
    y.full[hi]->im = -yi;
  }
  x.CopyBins(multiples);
  y.CopyBins(multiples);
  pairX = std::move(x.pair);
  pairY = std::move(y.pair);
  return true;
}

// log2 N counted in integers: the quotient of logarithms can round just above an integer.
int StagesOf(int n) {
  int stages = 0;
  while ((1 << stages) < n) ++stages;
  return stages;
}

bool PowerOfTwo(int n) {
  if (n < 1) return false;
  const double log2n = std::log2(static_cast<double>(n));
  return std::fabs(log2n - std::trunc(log2n)) <= 1e-16;
}

// Whether a run of n samples can be estimated for the axis: long enough, every multiple
// naming a bin of this spectrum and a row of the sine table, and a controlled element.
bool Estimable(const AxisInputs& inputs, int n) {
  if (n < kTrvMinimumAnalysedSamples) return false;
  const TrvMatrix& sineTable = *inputs.sineTable;
  const TrvArray& multiples = *inputs.multiples;
  const int count = multiples.Count();
  if (count > sineTable.Rows() || (count > 0 && sineTable.Cols() <= TrvSineColumn::kFrequency)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (BinOf(multiples.Get(i), n) < 1) {
      TrvMessage() << "ERROR: Frequency multiples must lie between 1 and " << n - 1
                   << " [in TrvTFEstimator::Estimate()]" << std::endl;
      return false;
    }
  }
  return inputs.system != nullptr;
}

// The spectrum pairs of the four logged signals of an axis.
struct AxisSpectra {
  std::unique_ptr<TrvList> forcing, output, input, error;
};

// Hands over a spectrum pair of the replaced results for refilling, or null.
using SpectrumRelease = std::function<TrvList*(TrvAnalysisResults::Spectrum)>;

// Two columns share a transform only when both are finite: a NaN or an infinity would
// otherwise spoil the spectrum of its partner too.
bool SpectraOfPair(const TrvTFEstimator& estimator, TrvExperimentSettings* experiment,
                   const TrvMatrix& run, int columnX, int columnY, const TrvArray& multiples,
                   int stages, const SpectrumRelease& release, TrvAnalysisResults::Spectrum reuseX,
                   TrvAnalysisResults::Spectrum reuseY, std::unique_ptr<TrvList>& pairX,
                   std::unique_ptr<TrvList>& pairY) {
  const int n = run.Rows();
  std::complex<double>* z = FFTWorkArray(n);
  if (FillPaired(run, columnX, columnY, z)) {
    return PairedSpectra(z, n, multiples, stages, std::unique_ptr<TrvList>(release(reuseX)),
                         std::unique_ptr<TrvList>(release(reuseY)), pairX, pairY);
  }
  pairX.reset(estimator.ToFrequencyDomain(experiment, run, columnX, multiples, stages));
  pairY.reset(estimator.ToFrequencyDomain(experiment, run, columnY, multiples, stages));
  return pairX && pairY;
}

bool SpectraOf(const TrvTFEstimator& estimator, TrvExperimentSettings* experiment,
               const TrvMatrix& run, int axis, const TrvArray& multiples,
               const SpectrumRelease& release, AxisSpectra& spectra) {
  using Spectrum = TrvAnalysisResults::Spectrum;
  const Columns columns = ColumnsOf(axis);
  const int stages = StagesOf(run.Rows());
  return SpectraOfPair(estimator, experiment, run, columns.forcing, columns.output, multiples,
                       stages, release, Spectrum::kForcing, Spectrum::kOutput, spectra.forcing,
                       spectra.output) &&
         SpectraOfPair(estimator, experiment, run, columns.input, columns.error, multiples, stages,
                       release, Spectrum::kInput, Spectrum::kError, spectra.input, spectra.error);
}

// The per-sine lists and arrays the loop responses fill, and the results' copy of the table.
struct LoopLists {
  std::unique_ptr<TrvList> systemResponse, openLoop, closedLoop, bias;
  std::unique_ptr<TrvArray> gainVariance, phaseVariance;
  std::unique_ptr<TrvMatrix> sines;

  bool Allocate(const TrvMatrix& sineTable, int count) {
    for (std::unique_ptr<TrvList>* list : {&systemResponse, &openLoop, &closedLoop, &bias}) {
      list->reset(new (std::nothrow) TrvList(count));
    }
    gainVariance.reset(new (std::nothrow) TrvArray(sineTable.Rows()));
    phaseVariance.reset(new (std::nothrow) TrvArray(sineTable.Rows()));
    sines.reset(new (std::nothrow) TrvMatrix(sineTable));
    return systemResponse && openLoop && closedLoop && bias && gainVariance && phaseVariance &&
           sines;
  }
};

// The sine table goes first: storing the open loop computes the crossover from it.
void Store(TrvAnalysisResults& results, AxisSpectra& spectra, LoopLists& loop,
           std::unique_ptr<TrvList> pilot, std::unique_ptr<TrvArray> signalToNoise) {
  results.SetForcingSines(loop.sines.release());
  results.SetForcingSpectrum(spectra.forcing.release());
  results.SetErrorSpectrum(spectra.error.release());
  results.SetInputSpectrum(spectra.input.release());
  results.SetOutputSpectrum(spectra.output.release());
  results.SetPilotBias(loop.bias.release());
  results.SetSystemResponse(loop.systemResponse.release());
  results.SetOpenLoopResponse(loop.openLoop.release());
  results.SetClosedLoopResponse(loop.closedLoop.release());
  results.SetPilotResponse(pilot.release());
  results.SetGainVariance(loop.gainVariance.release());
  results.SetPhaseVariance(loop.phaseVariance.release());
  results.SetSignalToNoise(signalToNoise.release());
}

}  // namespace

TrvAnalysisResults* TrvTFEstimator::Estimate(TrvExperimentSettings* experiment,
                                             const TrvMatrix* runData, int axis) const {
  return Estimate(experiment, runData, axis, nullptr);
}

TrvAnalysisResults* TrvTFEstimator::Estimate(TrvExperimentSettings* experiment,
                                             const TrvMatrix* runData, int axis,
                                             TrvAnalysisResults* replaced) const {
  if (experiment == nullptr || runData == nullptr) return nullptr;
  std::unique_ptr<TrvAnalysisResults> results(new (std::nothrow) TrvAnalysisResults());
  if (!results) return nullptr;
  const int n = runData->IsValid() ? runData->Rows() : 0;
  if (!PowerOfTwo(n)) return results.release();
  if (axis != 1 && axis != 2) return nullptr;
  const AxisInputs inputs = InputsOf(*experiment, axis);
  if (inputs.sineTable == nullptr || inputs.multiples == nullptr) return nullptr;
  if (!Estimable(inputs, n)) return results.release();
  const TrvMatrix& sineTable = *inputs.sineTable;
  const TrvArray& multiples = *inputs.multiples;
  std::unique_ptr<TrvArray> signalToNoise(new (std::nothrow) TrvArray(sineTable.Rows()));
  if (!signalToNoise) return nullptr;

  // From here on a results object is returned, so the replaced one may give up its spectra.
  const SpectrumRelease release = [replaced](TrvAnalysisResults::Spectrum which) {
    return replaced ? replaced->ReleaseSpectrum(which) : nullptr;
  };
  AxisSpectra spectra;
  if (!SpectraOf(*this, experiment, *runData, axis, multiples, release, spectra)) {
    return results.release();
  }
  std::unique_ptr<TrvList> pilot(CalcPilotResponse(*spectra.input, *spectra.error, multiples));
  if (!pilot) return results.release();
  // Neighbours beyond the spectrum are skipped, so a multiple near N - 1 reads nothing past it.
  std::unique_ptr<TrvArray> remnant(RemnantPower(*PairItem(*spectra.error, 0), multiples));
  if (!remnant) return results.release();
  CalcSignalToNoise(*remnant, *PairItem(*spectra.error, 1), *signalToNoise);

  LoopLists loop;
  if (!loop.Allocate(sineTable, multiples.Count())) return results.release();
  // The element as the loop steps it (three outputs, as the dynamics engine realises it), not
  // the continuous H(jw): at 50 Hz the two differ by 0.4 to 12 degrees over the forcing bins.
  TrvDiscreteResponse system;
  std::string problem;
  const double dt = experiment->GetGeneralSettings()->GetSampleTime();
  if (!TrvMakeDiscreteResponse(*inputs.system, dt, 3, system, problem)) return results.release();
  CalcLoopResponses(system, sineTable, *pilot, *loop.systemResponse, *loop.openLoop,
                    *loop.closedLoop, *loop.bias, *loop.gainVariance, *loop.phaseVariance,
                    *signalToNoise, kVarianceProbability);

  Store(*results, spectra, loop, std::move(pilot), std::move(signalToNoise));
  results->SetBinStatus(
      TrvClassifyBins(*results->GetSignalToNoise(), sineTable, multiples.Count(), dt));
  return results.release();
}

TrvList* TrvTFEstimator::ToFrequencyDomain(TrvExperimentSettings* /*experiment*/,
                                           const TrvMatrix& runData, int column,
                                           const TrvArray& multiples, int stages) const {
  if (column < 0 || column >= runData.Cols()) {
    TrvMessage() << "Invalid Data Index provided [in TrvTFEstimator::ToFrequencyDomain()]"
                 << std::endl;
    return nullptr;
  }
  const int n = runData.Rows();
  if (n < 1 || stages < 0 || stages > 30 || (1 << stages) != n) return nullptr;
  for (int i = 0; i < multiples.Count(); ++i) {
    if (BinOf(multiples.Get(i), n) < 0) {
      TrvMessage() << "ERROR: Frequency multiple outside the spectrum "
                      "[in TrvTFEstimator::ToFrequencyDomain()]"
                   << std::endl;
      return nullptr;
    }
  }

  std::unique_ptr<TrvList> spectrum(TrvNewComplexList(n));
  std::unique_ptr<TrvList> atBins(new (std::nothrow) TrvList(multiples.Count()));
  std::unique_ptr<TrvList> pair(new (std::nothrow) TrvList(2));
  if (!spectrum || !atBins || !pair) return nullptr;
  for (int r = 0; r < n; ++r)
    static_cast<TrvComplex*>(spectrum->Get(r))->re = runData.At(r, column);
  FFT(*spectrum, stages, false);
  for (int i = 0; i < multiples.Count(); ++i) {
    const TrvComplex* value = spectrum->GetAs<TrvComplex>(BinOf(multiples.Get(i), n));
    if (!atBins->Add(new (std::nothrow) TrvComplex(*value))) return nullptr;
  }
  pair->Add(spectrum.release());
  pair->Add(atBins.release());
  return pair.release();
}

TrvList* TrvTFEstimator::CalcPilotResponse(const TrvList& inputPair, const TrvList& errorPair,
                                           const TrvArray& multiples) const {
  if (inputPair.Count() != 2 || errorPair.Count() != 2) return nullptr;
  const TrvList* input = PairItem(inputPair, 1);
  const TrvList* error = PairItem(errorPair, 1);
  const int count = multiples.Count();
  if (input == nullptr || error == nullptr || input->Count() != count || error->Count() != count) {
    return nullptr;
  }
  std::unique_ptr<TrvList> pilot(new (std::nothrow) TrvList(count));
  if (!pilot) return nullptr;
  for (int i = 0; i < count; ++i) {
    const TrvComplex* u = input->GetAs<TrvComplex>(i);
    const TrvComplex* e = error->GetAs<TrvComplex>(i);
    if (u == nullptr || e == nullptr || !pilot->Add(u->Quotient(*e))) return nullptr;
  }
  return pilot.release();
}

void TrvTFEstimator::CalcSignalToNoise(const TrvArray& remnant, const TrvList& errorAtBins,
                                       TrvArray& snr) const {
  int count = remnant.Count();
  if (errorAtBins.Count() < count) count = errorAtBins.Count();
  if (snr.Count() < count) count = snr.Count();
  for (int i = 0; i < count; ++i) {
    const TrvComplex* e = errorAtBins.GetAs<TrvComplex>(i);
    if (remnant.Get(i) == -1.0 || e == nullptr) {
      snr.At(i) = -1.0;
      continue;
    }
    const double ratio = e->MagnitudeSquared() / remnant.Get(i);
    // Power above the noise floor; at or below it the ratio is kept as it is.
    snr.At(i) = ratio > 1.0 ? ratio - 1.0 : ratio;
  }
}

void TrvTFEstimator::CalcLoopResponses(const TrvDiscreteResponse& system,
                                       const TrvMatrix& sineTable, const TrvList& pilot,
                                       TrvList& systemResponse, TrvList& openLoop,
                                       TrvList& closedLoop, TrvList& bias, TrvArray& gainVariance,
                                       TrvArray& phaseVariance, const TrvArray& signalToNoise,
                                       double probability) const {
  int count = pilot.Count();
  if (sineTable.Rows() < count) count = sineTable.Rows();
  if (sineTable.Cols() < 2) count = 0;
  for (int i = 0; i < count; ++i) {
    const TrvComplex* hp = pilot.GetAs<TrvComplex>(i);
    if (hp == nullptr) continue;
    const double omega = sineTable.At(i, 1);
    const std::complex<double> element = system.At(omega);
    TrvComplex* hsys = new TrvComplex(element.real(), element.imag());
    TrvComplex* ho = hsys->Product(*hp);
    TrvComplex onePlusHo(ho->re + 1.0, ho->im);
    TrvComplex* hc = ho->Quotient(onePlusHo);
    TrvComplex d(1.0, 0.0);
    d.Divide(*hsys);
    d.Add(*hp);

    const double snr = i < signalToNoise.Count() ? signalToNoise.Get(i) : -1.0;
    TrvComplex* b = nullptr;
    double gain = -1.0;
    double phase = -1.0;
    if (snr != -1.0) {
      double biasFactor = 0.0;
      double varianceFactor = 0.0;
      BiasVarianceFactors(snr, probability, biasFactor, varianceFactor);
      gain = d.MagnitudeSquared() * varianceFactor;
      b = new TrvComplex(d);
      b->Scale(-biasFactor);
      phase = gain * kDegreesSquaredPerRadianSquared / hp->MagnitudeSquared();
    } else {
      b = new TrvComplex(-1.0, 0.0);
    }
    if (i < gainVariance.Count()) gainVariance.At(i) = gain;
    if (i < phaseVariance.Count()) phaseVariance.At(i) = phase;
    systemResponse.Add(hsys);
    openLoop.Add(ho);
    closedLoop.Add(hc);
    bias.Add(b);
  }
}
