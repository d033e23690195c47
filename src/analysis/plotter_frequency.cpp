// Frequency-domain plots: power spectral densities and the two-pane frequency responses.
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/plot_data_set.h"
#include "analysis/plot_scaling.h"
#include "analysis/plot_series.h"
#include "analysis/plotter.h"
#include "analysis/subject_fit.h"
#include "experiment/experiment_settings.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "numerics/spectral.h"
#include "signals/sine_column.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;

const char* AxisWord(int axis) {
  return axis == 1 ? "Horizontal" : "Vertical";
}

// Tests for null before the count, so a missing array and one of the wrong length are refused
// alike. The response builders use it to make sure that one bin index is valid in all their
// arrays.
bool HasCount(const TrvArray* values, int count) {
  return values != nullptr && values->Count() == count;
}

TrvArray* Log10Of(const TrvArray& values) {
  TrvArray* out = new TrvArray(values.Count());
  for (int i = 0; i < values.Count(); ++i) out->At(i) = std::log10(values.Get(i));
  return out;
}

// One series of a two-pane plot: x the sine frequencies, y given, optional error values.
TrvPlotSeries* PaneSeries(const TrvArray& omega, TrvArray* y, TrvArray* errors, int pane,
                          const char* name, int red, int green, int blue) {
  // The frequencies are copied because several series are built from one omega array, while y and
  // errors are handed over as they are, so callers pass arrays made for this series alone. Colour
  // channels run up to 65535.
  TrvPlotSeries* series = new TrvPlotSeries();
  series->SetXValues(omega.Copy());
  series->SetYValues(y);
  series->SetErrorValues(errors);
  series->SetPane(pane);
  series->SetName(name);
  series->SetColour(red, green, blue);
  return series;
}

constexpr int kFitPoints = 100;

// The fitted model, chain included (as the measured points are), at kFitPoints frequencies
// spaced evenly on the logarithmic axis over the measured ones: log10 magnitude for the upper
// pane, phase in degrees for the lower, unwrapped and shifted by whole turns to lie next to
// the first measured phase. The fit is the one kept with the results (the automatic model
// choice); false when there is no reliable fit or the range is empty.
bool AddFitSeries(TrvPlotDataSet& plot, const TrvExperimentSettings& experiment,
                  const TrvAnalysisResults& results, const TrvArray& omega,
                  const TrvArray& measuredPhase) {
  // Each check that can fail comes before the first AddSeries, so a false return leaves the plot
  // as it was and the measured points are still drawn.
  if (results.GetSubjectFits() == nullptr) return false;
  const TrvSubjectFit& fit = results.GetSubjectFits()->Chosen();
  TrvLoopChain chain;
  std::string problem;
  if (!fit.ok || !TrvMakeLoopChain(experiment, chain, problem) || omega.Count() < 2) return false;
  double low = omega.Get(0);
  double high = omega.Get(0);
  // The whole table is scanned for its extremes, so the sines need not be stored in ascending
  // order.
  for (int i = 1; i < omega.Count(); ++i) {
    low = std::min(low, omega.Get(i));
    high = std::max(high, omega.Get(i));
  }
  // The negated comparisons also refuse NaN. A positive low and a strictly larger high are needed
  // for the ratio below: with equal ends all the points would fall on one frequency.
  if (!(low > 0.0) || !(high > low)) return false;
  std::unique_ptr<TrvArray> x(new TrvArray(kFitPoints));
  std::unique_ptr<TrvArray> magnitude(new TrvArray(kFitPoints));
  std::unique_ptr<TrvArray> phase(new TrvArray(kFitPoints));
  double previous = 0.0;
  for (int i = 0; i < kFitPoints; ++i) {
    // Equal ratios between neighbours give equal steps on a logarithmic axis. With low 0.5 and
    // high 8 the ratio is 16, so i = 0 gives 0.5 and i = 99 gives 0.5 * 16 = 8. The divisor is a
    // double because an integer division would give 0 for each point but the last.
    const double w = low * std::pow(high / low, i / double(kFitPoints - 1));
    const std::complex<double> value = fit.At(w) * chain.At(w);
    // A zero magnitude has no finite logarithm and an infinite one cannot be drawn, so a single
    // such point drops the whole curve.
    if (!std::isfinite(std::abs(value)) || !(std::abs(value) > 0.0)) return false;
    double degrees = std::arg(value) * kDegreesPerRadian;
    // std::arg jumps by a full turn at 180 degrees, so each point is moved by whole turns to
    // within half a turn of the one before. After 170, a raw -175 gives round(345 / 360) = 1 and
    // becomes 185.
    if (i > 0) degrees += 360.0 * std::round((previous - degrees) / 360.0);
    previous = degrees;
    x->At(i) = w;
    magnitude->At(i) = std::log10(std::abs(value));
    phase->At(i) = degrees;
  }
  // Whole turns put the curve beside the measured phases, which are unwrapped from their own
  // start.
  const double shift = 360.0 * std::round((measuredPhase.Get(0) - phase->Get(0)) / 360.0);
  // One shift for all points keeps the curve continuous. A first measured phase of -200 against a
  // curve starting at 150 gives round(-350 / 360) = -1, so the curve then starts at -210.
  for (int i = 0; i < kFitPoints; ++i) phase->At(i) += shift;
  // Ownership of both y arrays passes to the series here, while x stays with its unique_ptr
  // because PaneSeries copies it. The lower series has an empty name, so the name "Fit" is given
  // only once.
  TrvPlotSeries* upper = PaneSeries(*x, magnitude.release(), nullptr, 0, "Fit", 65535, 0, 0);
  TrvPlotSeries* lower = PaneSeries(*x, phase.release(), nullptr, 1, "", 65535, 0, 0);
  upper->SetMarkers(false);
  lower->SetMarkers(false);
  plot.AddSeries(upper);
  plot.AddSeries(lower);
  return true;
}

// Lowest and highest phase the lower pane shows, degrees. Unwrapping noisy estimates can
// drift by many turns (-2340 degrees), which would squeeze the sound points into a line; a
// phase outside is shown by whole turns inside, where it means the same.
constexpr double kLowestPhase = -540.0;
constexpr double kHighestPhase = 180.0;

// Rewrites the phases of every pane 1 series in place, so the series must hold copies and not the
// arrays of the results. It works in degrees and therefore has to run before the plot is scaled.
void WrapLowerPane(TrvPlotDataSet& plot) {
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    TrvPlotSeries* series = plot.GetSeriesAt(s);
    if (series == nullptr || series->GetPane() != 1) continue;
    TrvArray* phases = series->GetYValues();
    for (int i = 0; i < phases->Count(); ++i) {
      const double degrees = phases->Get(i);
      // An infinite or NaN phase has no equivalent inside the range and is left untouched.
      if (!std::isfinite(degrees)) continue;
      if (degrees < kLowestPhase || degrees > kHighestPhase) {
        // Brings the value into the turn above -180 and up to 180, narrower than the range that is
        // left alone. For -600, ceil(-780 / 360) = -2 gives 120; for 200, ceil(20 / 360) = 1 gives
        // -160.
        phases->At(i) = degrees - 360.0 * std::ceil((degrees - kHighestPhase) / 360.0);
      }
    }
  }
}

void SetResponseLabels(TrvPlotDataSet& plot, const std::string& title) {
  plot.SetTitle(title);
  plot.SetXLabel("omega [rad/s]");
  plot.SetUpperLabel("magnitude");
  plot.SetLowerLabel("phase [deg]");
}

}  // namespace

TrvPlotSeries* TrvPlotter::PsdSeries(const TrvList& spectrum, double sampleTime) {
  const int n = spectrum.Count();
  // Fewer than 2 values would leave no points, and the frequency step divides by the sample time,
  // so zero, negative, NaN and infinite times are refused.
  if (n < 2 || !(sampleTime > 0.0) || !std::isfinite(sampleTime)) return nullptr;
  const int points = n / 2;
  std::unique_ptr<TrvPlotSeries> series(new TrvPlotSeries());
  TrvArray* x = new TrvArray(points);
  TrvArray* y = new TrvArray(points);
  series->SetXValues(x);
  series->SetYValues(y);
  for (int i = 0; i < points; ++i) {
    // Bin 0, the mean of the signal, is skipped because zero frequency has no place on a
    // logarithmic axis. With n = 8 and 0.5 s there are 4 points, from 2*pi/4 = 1.57 rad/s up to
    // the Nyquist frequency, 6.28 rad/s.
    const int m = i + 1;
    const TrvComplex* value = spectrum.GetAs<TrvComplex>(m);
    x->At(i) = kTwoPi * m / (n * sampleTime);
    y->At(i) = value != nullptr ? value->MagnitudeSquared() / points : 0.0;
  }
  return series.release();
}

// Shared body of the four density plots. The argument which (0 to 3) indexes the names, the titles
// and the spectra, so these three arrays must keep the same order, and the public wrappers must
// pass the matching number. It is not range-checked.
TrvPlotDataSet* TrvPlotter::Psd(int axis, int which, const TrvPlotArea& area) const {
  static const char* const kSeriesNames[] = {"PSD FoFu", "PSD Input", "PSD Output", "PSD Error"};
  static const char* const kTitles[] = {
      " Forcing Function Power Spectral Density", " Input Power Spectral Density",
      " Output Power Spectral Density", " Error Power Spectral Density"};
  const TrvAnalysisResults* results = GetResults(axis);
  if (experiment_ == nullptr || results == nullptr) return nullptr;
  const TrvList* pairs[] = {results->GetForcingSpectrum(), results->GetInputSpectrum(),
                            results->GetOutputSpectrum(), results->GetErrorSpectrum()};
  const TrvList* pair = pairs[which];
  // Each spectrum comes as a pair: item 0 is the full spectrum, the one PsdSeries needs, and item
  // 1 the values at the excited bins, which are not used here.
  if (pair == nullptr || pair->Count() != 2) return nullptr;
  const TrvList* spectrum = pair->GetAs<TrvList>(0);
  if (spectrum == nullptr) return nullptr;
  TrvPlotSeries* series = PsdSeries(*spectrum, experiment_->GetGeneralSettings()->GetSampleTime());
  if (series == nullptr) return nullptr;
  series->SetName(kSeriesNames[which]);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(series);
  TrvScaleLogarithmic(*plot, area);
  plot->SetTitle(AxisWord(axis) + std::string(kTitles[which]));
  plot->SetXLabel("log omega [rad/s]");
  plot->SetYLabel("log magnitude");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::ForcingPsd(int axis, int left, int top, int width, int height) const {
  return Psd(axis, 0, Area(left, top, width, height));
}
TrvPlotDataSet* TrvPlotter::InputPsd(int axis, int left, int top, int width, int height) const {
  return Psd(axis, 1, Area(left, top, width, height));
}
TrvPlotDataSet* TrvPlotter::OutputPsd(int axis, int left, int top, int width, int height) const {
  return Psd(axis, 2, Area(left, top, width, height));
}
TrvPlotDataSet* TrvPlotter::ErrorPsd(int axis, int left, int top, int width, int height) const {
  return Psd(axis, 3, Area(left, top, width, height));
}

// Sine frequencies of an analysed axis: the results' own copy of the sine table, so the
// plot matches the analysis even after the experiment's forcing function was regenerated.
static TrvArray* SineFrequencies(const TrvAnalysisResults& results, int count) {
  // Row i of the table must belong to element i of the response arrays, so a table with another
  // number of rows is refused. The caller owns the new array.
  const TrvMatrix* table = results.GetForcingSines();
  if (count <= 0 || table == nullptr || !table->IsValid() ||
      table->Cols() <= TrvSineColumn::kFrequency || table->Rows() != count) {
    return nullptr;
  }
  TrvArray* omega = new TrvArray(count);
  for (int i = 0; i < count; ++i) omega->At(i) = table->At(i, TrvSineColumn::kFrequency);
  return omega;
}

TrvPlotDataSet* TrvPlotter::PilotResponse(int axis, int left, int top, int width,
                                          int height) const {
  const TrvAnalysisResults* results = GetResults(axis);
  if (experiment_ == nullptr || results == nullptr) return nullptr;
  const TrvArray* magnitude = results->GetPilotMagnitude();
  if (magnitude == nullptr) return nullptr;
  // The pilot magnitude sets the number of bins. The other arrays must match it because they are
  // all read by the same index below.
  const int count = magnitude->Count();
  if (!HasCount(results->GetPilotPhase(), count) || !HasCount(results->GetGainVariance(), count) ||
      !HasCount(results->GetPhaseVariance(), count)) {
    return nullptr;
  }
  std::unique_ptr<TrvArray> omega(SineFrequencies(*results, count));
  if (omega == nullptr) return nullptr;
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  // Trusted bins are filled squares, reliable ones whose printed variance is not trusted open
  // diamonds, the others open squares; the legend explains the marks the plot shows.
  std::vector<TrvPointMark> marks;
  bool shown[3] = {false, false, false};
  for (int i = 0; i < count; ++i) {
    // The strongest test comes first: a bin that is both trusted and reliable gets the filled
    // square.
    const TrvPointMark mark = results->IsTrusted(i)    ? TrvPointMark::kFilledSquare
                              : results->IsReliable(i) ? TrvPointMark::kOpenDiamond
                                                       : TrvPointMark::kOpenSquare;
    marks.push_back(mark);
    // Only measurable bins put their mark into the legend, though marks holds an entry for every
    // bin to stay in step with the points. The enum value serves as index into shown.
    if (results->IsMeasurable(i)) shown[static_cast<int>(mark)] = true;
  }
  TrvPlotSeries* upper = PaneSeries(*omega, Log10Of(*magnitude),
                                    Log10Of(*results->GetGainVariance()), 0, "Pilot", 0, 0, 65535);
  // Copies are needed because WrapLowerPane changes the plotted phases in place, while the results
  // must keep their unwrapped values. Phases and their variances are drawn on a linear scale,
  // unlike the logarithms in the upper pane.
  TrvPlotSeries* lower = PaneSeries(*omega, results->GetPilotPhase()->Copy(),
                                    results->GetPhaseVariance()->Copy(), 1, "", 0, 0, 65535);
  upper->SetPointMarks(marks);
  lower->SetPointMarks(marks);
  plot->AddSeries(upper);
  plot->AddSeries(lower);
  // The result is ignored on purpose: without a usable fit the page shows the measured points
  // alone. The call precedes WrapLowerPane so that the fitted phases are held to the same range as
  // the measured ones.
  if (showSubjectFit_)
    AddFitSeries(*plot, *experiment_, *results, *omega, *results->GetPilotPhase());
  // The thresholds themselves: short enough for the legend, and they read alike in every
  // language.
  const std::string reliable = TrvFormatDouble(kTrvReliableSignalToNoise);
  const std::string trusted = TrvFormatDouble(kTrvTrustedSignalToNoise);
  if (shown[static_cast<int>(TrvPointMark::kFilledSquare)])
    plot->AddMarkCaption(TrvPointMark::kFilledSquare, "S/N >= " + trusted);
  if (shown[static_cast<int>(TrvPointMark::kOpenDiamond)])
    plot->AddMarkCaption(TrvPointMark::kOpenDiamond, "S/N " + reliable + " to " + trusted);
  if (shown[static_cast<int>(TrvPointMark::kOpenSquare)])
    plot->AddMarkCaption(TrvPointMark::kOpenSquare, "S/N < " + reliable);
  WrapLowerPane(*plot);
  TrvScaleTwoPane(*plot, Area(left, top, width, height));
  SetResponseLabels(*plot, std::string(AxisWord(axis)) + " Pilot Response");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::SystemResponse(int axis, int left, int top, int width,
                                           int height) const {
  const TrvAnalysisResults* results = GetResults(axis);
  if (experiment_ == nullptr || results == nullptr) return nullptr;
  const TrvArray* pilot = results->GetPilotMagnitude();
  if (pilot == nullptr) return nullptr;
  const int count = pilot->Count();
  const TrvArray* needed[] = {results->GetPilotPhase(),    results->GetOpenLoopMagnitude(),
                              results->GetOpenLoopPhase(), results->GetSystemMagnitude(),
                              results->GetSystemPhase(),   results->GetGainVariance(),
                              results->GetPhaseVariance()};
  // All the arrays are checked before anything is built. The two variances are required as well,
  // although this plot draws no error values.
  for (const TrvArray* values : needed) {
    if (!HasCount(values, count)) return nullptr;
  }
  std::unique_ptr<TrvArray> omega(SineFrequencies(*results, count));
  if (omega == nullptr) return nullptr;
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  // Pilot, open loop and system keep one colour each in both panes, and only the upper series are
  // named, so colour is what links a phase curve to its magnitude.
  plot->AddSeries(PaneSeries(*omega, Log10Of(*pilot), nullptr, 0, "Pilot", 0, 0, 65535));
  plot->AddSeries(PaneSeries(*omega, Log10Of(*results->GetOpenLoopMagnitude()), nullptr, 0,
                             "Open Loop", 65535, 0, 0));
  plot->AddSeries(PaneSeries(*omega, Log10Of(*results->GetSystemMagnitude()), nullptr, 0, "System",
                             0, 65535, 0));
  plot->AddSeries(
      PaneSeries(*omega, results->GetPilotPhase()->Copy(), nullptr, 1, "", 0, 0, 65535));
  plot->AddSeries(
      PaneSeries(*omega, results->GetOpenLoopPhase()->Copy(), nullptr, 1, "", 65535, 0, 0));
  plot->AddSeries(
      PaneSeries(*omega, results->GetSystemPhase()->Copy(), nullptr, 1, "", 0, 65535, 0));
  // Only crossovers above 1 rad/s are marked; -1 stands for no crossover at all.
  if (results->GetCrossoverFrequency() > 0.0) {
    // The array holds a frequency in rad/s, despite the setter's name, and is set before
    // TrvScaleTwoPane runs.
    TrvArray* marker = new TrvArray(1);
    marker->At(0) = results->GetCrossoverFrequency();
    plot->SetMarkerPixels(marker);
  }
  WrapLowerPane(*plot);
  TrvScaleTwoPane(*plot, Area(left, top, width, height));
  SetResponseLabels(*plot, std::string(AxisWord(axis)) + " System Response");
  return plot.release();
}

// Needs no analysis results: it draws the response and the sine table of the editor preview,
// paired by index, so both must have the same, non-zero length.
TrvPlotDataSet* TrvPlotter::OpenLoopPreview(int left, int top, int width, int height) const {
  if (experiment_ == nullptr) return nullptr;
  const TrvList* response = experiment_->GetPreviewResponse();
  const TrvMatrix* table = experiment_->GetPreviewTable();
  if (response == nullptr || table == nullptr || !table->IsValid() ||
      table->Cols() != TrvSineColumn::kCount || table->Rows() != response->Count() ||
      response->Count() < 1) {
    return nullptr;
  }
  const int count = response->Count();
  // This array can live on the stack because PaneSeries copies it; magnitude and phase are handed
  // over and must be allocated.
  TrvArray omega(count);
  TrvArray* magnitude = new TrvArray(count);
  TrvArray* phase = new TrvArray(count);
  for (int i = 0; i < count; ++i) {
    omega.At(i) = table->At(i, TrvSineColumn::kFrequency);
    const TrvComplex* h = response->GetAs<TrvComplex>(i);
    // A missing value is drawn at 0, which in the upper pane means a magnitude of 1.
    magnitude->At(i) = h != nullptr ? std::log10(h->Magnitude()) : 0.0;
    phase->At(i) = h != nullptr ? h->Argument() : 0.0;
  }
  // Unwrapping comes first, while the phases are still in the radians that Argument returns; the
  // conversion to degrees follows.
  UnwrapPhase(*phase);
  phase->Multiply(kDegreesPerRadian);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(PaneSeries(omega, magnitude, nullptr, 0, "Hol", 0, 0, 65535));
  plot->AddSeries(PaneSeries(omega, phase, nullptr, 1, "", 0, 0, 65535));
  TrvScaleTwoPane(*plot, Area(left, top, width, height));
  SetResponseLabels(*plot, "Open Loop Frequency Response");
  return plot.release();
}
