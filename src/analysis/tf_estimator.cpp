#include "analysis/tf_estimator.h"

#include <cmath>
#include <complex>
#include <memory>
#include <new>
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

// The four spectra of an axis, indexed by TrvAnalysisResults::Spectrum.
using Spectrum = TrvAnalysisResults::Spectrum;
constexpr int kAxisSpectra = 4;
using AxisSpectra = TrvRealSpectrum[kAxisSpectra];

// The logged columns of the axis in Spectrum order; false (with the message of a column
// outside the run) when one of a pair is missing, as the estimation of that pair fails.
bool SpectrumColumns(const TrvMatrix& run, int axis, int (&columns)[kAxisSpectra]) {
  const Columns c = ColumnsOf(axis);
  const int ordered[kAxisSpectra] = {c.forcing, c.output, c.input, c.error};
  for (int pair = 0; pair < kAxisSpectra; pair += 2) {
    bool inside = true;
    for (int s = pair; s < pair + 2; ++s) {
      columns[s] = ordered[s];
      if (columns[s] >= 0 && columns[s] < run.Cols()) continue;
      TrvMessage() << "Invalid Data Index provided [in TrvTFEstimator::ToFrequencyDomain()]"
                   << std::endl;
      inside = false;
    }
    if (!inside) return false;
  }
  return true;
}

// Spectra of two real columns x, y from one complex transform of z = x + j y, which halves the
// transforms of an estimation: X[k] = (Z[k] + conj Z[N-k]) / 2 and Y[k] = (Z[k] - conj Z[N-k]) /
// 2j for k up to N/2; the rest are their conjugates. z (N = 2^stages values) is overwritten.
void PairedSpectra(std::complex<double>* z, int n, int stages, TrvRealSpectrum& x,
                   TrvRealSpectrum& y) {
  FFTArray(z, stages, false);
  for (int k = 0; k <= n / 2; ++k) {
    const std::complex<double> a = z[static_cast<std::size_t>(k)];
    const std::complex<double> b = z[static_cast<std::size_t>((n - k) % n)];
    x.half[static_cast<std::size_t>(k)] = {0.5 * (a.real() + b.real()),
                                           0.5 * (a.imag() - b.imag())};
    y.half[static_cast<std::size_t>(k)] = {0.5 * (a.imag() + b.imag()),
                                           0.5 * (b.real() - a.real())};
  }
}

// The real and the imaginary parts of z as two signals of their own, each through a complex
// transform with a zero imaginary part: for a pair that holds a NaN or an infinity, which
// would spoil its partner's spectrum in a shared transform.
void SeparateSpectra(const std::complex<double>* z, int n, int stages, TrvRealSpectrum& x,
                     TrvRealSpectrum& y) {
  thread_local std::vector<std::complex<double>> work;
  work.resize(static_cast<std::size_t>(n));
  TrvRealSpectrum* spectra[2] = {&x, &y};
  for (int part = 0; part < 2; ++part) {
    for (int r = 0; r < n; ++r) {
      work[static_cast<std::size_t>(r)] = {part == 0 ? z[r].real() : z[r].imag(), 0.0};
    }
    FFTArray(work.data(), stages, false);
    for (int k = 0; k <= n / 2; ++k) {
      spectra[part]->half[static_cast<std::size_t>(k)] = work[static_cast<std::size_t>(k)];
    }
  }
}

// The spectra of the axis's four logged signals, into the arrays already in spectra where they
// are large enough: the two pairs of columns (forcing and output, input and error) are gathered
// from the row-major run in one pass, and each pair shares one transform. The multiples must
// already be known to lie inside the spectrum.
bool SpectraOf(const TrvMatrix& run, int axis, const TrvArray& multiples, AxisSpectra& spectra) {
  int columns[kAxisSpectra];
  if (!SpectrumColumns(run, axis, columns)) return false;
  const int n = run.Rows();
  const int stages = StagesOf(n);
  if (n < 2 || stages > 30 || (1 << stages) != n) return false;
  // Kept per thread and reused, so an analysis allocates no work arrays after its first.
  constexpr int kPairs = kAxisSpectra / 2;
  thread_local std::vector<std::complex<double>> paired[kPairs];
  std::complex<double>* z[kPairs];
  for (int p = 0; p < kPairs; ++p) {
    paired[p].resize(static_cast<std::size_t>(n));
    z[p] = paired[p].data();
  }
  bool finite[kPairs] = {true, true};
  for (int r = 0; r < n; ++r) {
    const double* row = run.RowData(r);
    for (int p = 0; p < kPairs; ++p) {
      const double x = row[columns[2 * p]];
      const double y = row[columns[2 * p + 1]];
      finite[p] = finite[p] && std::isfinite(x) && std::isfinite(y);
      z[p][r] = {x, y};
    }
  }
  for (TrvRealSpectrum& spectrum : spectra) {
    spectrum.samples = n;
    spectrum.half.resize(static_cast<std::size_t>(n / 2 + 1));
  }
  for (int p = 0; p < kPairs; ++p) {
    TrvRealSpectrum& x = spectra[2 * p];
    TrvRealSpectrum& y = spectra[2 * p + 1];
    if (finite[p]) {
      PairedSpectra(z[p], n, stages, x, y);
    } else {
      SeparateSpectra(z[p], n, stages, x, y);
    }
  }
  const int count = multiples.Count();
  for (TrvRealSpectrum& spectrum : spectra) {
    spectrum.atBins.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      spectrum.atBins[static_cast<std::size_t>(i)] = spectrum.At(BinOf(multiples.Get(i), n));
    }
  }
  return true;
}

// Hp_i = U[k_i] / E[k_i], with the arithmetic of TrvComplex division, as one block of values.
TrvList* PilotOf(const TrvRealSpectrum& input, const TrvRealSpectrum& error) {
  const int count = static_cast<int>(input.atBins.size());
  if (static_cast<int>(error.atBins.size()) != count) return nullptr;
  std::unique_ptr<TrvList> pilot(TrvNewComplexList(count));
  TrvComplex* values = pilot ? pilot->BlockItems<TrvComplex>(count) : nullptr;
  if (!pilot || (values == nullptr && count > 0)) return nullptr;
  for (int i = 0; i < count; ++i) {
    const std::complex<double> u = input.atBins[static_cast<std::size_t>(i)];
    const std::complex<double> e = error.atBins[static_cast<std::size_t>(i)];
    values[i].re = u.real();
    values[i].im = u.imag();
    values[i].Divide(TrvComplex(e.real(), e.imag()));
  }
  return pilot.release();
}

// RemnantPower of the full spectrum, read from the stored half: for each excited bin the mean
// of |X[j]|^2 (magnitudes floored as TrvComplex floors them) over the unexcited neighbours.
TrvArray* RemnantOf(const TrvRealSpectrum& spectrum, const TrvArray& indices) {
  std::unique_ptr<TrvArray> power(new (std::nothrow) TrvArray(indices.Count()));
  if (!power) return nullptr;
  const int n = spectrum.samples;
  for (int i = 0; i < indices.Count(); ++i) {
    const double index = std::trunc(indices.Get(i));
    power->At(i) = -1.0;
    if (!(index >= 1.0 && index <= n)) continue;
    const int k = static_cast<int>(index);
    int neighbours[4];
    const int used = RemnantNeighbours(k, neighbours);
    double sum = 0.0;
    int averaged = 0;
    for (int j = 0; j < used; ++j) {
      const int bin = neighbours[j];
      if (indices.ContainsInteger(bin) || bin < 0 || bin >= n) continue;
      const std::complex<double> x = spectrum.At(bin);
      const double magnitude = TrvComplex(x.real(), x.imag()).Magnitude();
      sum += magnitude * magnitude;
      ++averaged;
    }
    if (averaged > 0) power->At(i) = sum / averaged;
  }
  return power.release();
}

// CalcSignalToNoise on the stored values at the excited bins.
void SignalToNoiseOf(const TrvArray& remnant, const TrvRealSpectrum& error, TrvArray& snr) {
  int count = remnant.Count();
  if (static_cast<int>(error.atBins.size()) < count) count = static_cast<int>(error.atBins.size());
  if (snr.Count() < count) count = snr.Count();
  for (int i = 0; i < count; ++i) {
    if (remnant.Get(i) == -1.0) {
      snr.At(i) = -1.0;
      continue;
    }
    const std::complex<double> e = error.atBins[static_cast<std::size_t>(i)];
    const double ratio = (e.real() * e.real() + e.imag() * e.imag()) / remnant.Get(i);
    snr.At(i) = ratio > 1.0 ? ratio - 1.0 : ratio;
  }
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
  for (int s = 0; s < kAxisSpectra; ++s) {
    results.SetSpectrum(static_cast<Spectrum>(s), std::move(spectra[s]));
  }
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
  AxisSpectra spectra;
  for (int s = 0; replaced != nullptr && s < kAxisSpectra; ++s) {
    spectra[s] = replaced->ReleaseSpectrum(static_cast<Spectrum>(s));
  }
  if (!SpectraOf(*runData, axis, multiples, spectra)) return results.release();
  const TrvRealSpectrum& input = spectra[static_cast<int>(Spectrum::kInput)];
  const TrvRealSpectrum& error = spectra[static_cast<int>(Spectrum::kError)];
  std::unique_ptr<TrvList> pilot(PilotOf(input, error));
  if (!pilot) return results.release();
  // Neighbours beyond the spectrum are skipped, so a multiple near N - 1 reads nothing past it.
  std::unique_ptr<TrvArray> remnant(RemnantOf(error, multiples));
  if (!remnant) return results.release();
  SignalToNoiseOf(*remnant, error, *signalToNoise);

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
  if (sineTable.Cols() <= TrvSineColumn::kFrequency) count = 0;
  for (int i = 0; i < count; ++i) {
    const TrvComplex* hp = pilot.GetAs<TrvComplex>(i);
    if (hp == nullptr) continue;
    const double omega = sineTable.At(i, TrvSineColumn::kFrequency);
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
