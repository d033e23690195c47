// The fitted subject model on the pilot-response plot. The estimator measures the subject
// times the loop chain, so the curve is the lead-lag fit times that chain: where the model
// holds it runs through the measured points.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/loop_chain.h"
#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "analysis/plotter.h"
#include "analysis/subject_fit.h"
#include "numerics/array.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Log-spaced points between the lowest and the highest forcing frequency: smooth at any
// plot width, and close enough that the phase moves less than 180 degrees between two.
constexpr int kCurvePoints = 200;

TrvPlotSeries* CurveSeries(const std::vector<double>& x, const std::vector<double>& y, int pane,
                           const char* name) {
  TrvPlotSeries* series = new TrvPlotSeries();
  TrvArray* xs = new TrvArray(static_cast<int>(x.size()));
  TrvArray* ys = new TrvArray(static_cast<int>(y.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    xs->At(static_cast<int>(i)) = x[i];
    ys->At(static_cast<int>(i)) = y[i];
  }
  series->SetXValues(xs);
  series->SetYValues(ys);
  series->SetPane(pane);
  series->SetName(name);
  series->SetColour(65535, 0, 0);
  series->SetMarked(false);
  return series;
}

}  // namespace

void TrvPlotter::AddFittedCurve(const TrvAnalysisResults& results, TrvPlotDataSet& plot) const {
  if (experiment_ == nullptr) return;
  TrvLoopChain chain;
  std::string problem;
  if (!TrvMakeLoopChain(*experiment_, chain, problem)) return;
  const std::vector<TrvFitPoint> points = TrvFitPointsOf(results);
  const TrvSubjectFit fit = TrvFitSubject(points, chain, TrvSubjectModel::kLeadLag);
  const TrvArray* measuredPhase = results.GetPilotPhase();
  if (!fit.ok || measuredPhase == nullptr ||
      measuredPhase->Count() != static_cast<int>(points.size()))
    return;
  std::size_t lowest = 0, highest = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].omega < points[lowest].omega) lowest = i;
    if (points[i].omega > points[highest].omega) highest = i;
  }
  const double from = std::log10(points[lowest].omega);
  const double to = std::log10(points[highest].omega);
  if (!(to > from)) return;
  std::vector<double> omega(kCurvePoints), magnitude(kCurvePoints), phase(kCurvePoints);
  for (int i = 0; i < kCurvePoints; ++i) {
    omega[i] = std::pow(10.0, from + (to - from) * i / (kCurvePoints - 1));
    const std::complex<double> h = fit.At(omega[i]) * chain.At(omega[i]);
    magnitude[i] = std::log10(std::abs(h));
    phase[i] = std::arg(h);
    if (!std::isfinite(magnitude[i]) || !std::isfinite(phase[i])) return;
    // Continuous along the curve, which is fine enough to tell each turn.
    if (i > 0) phase[i] += 2.0 * kPi * std::round((phase[i - 1] - phase[i]) / (2.0 * kPi));
  }
  // On the measured phase's branch: whole turns so the curve meets the lowest bin.
  const double turns = std::round(
      (measuredPhase->Get(static_cast<int>(lowest)) - phase[0] * kDegreesPerRadian) / 360.0);
  for (double& value : phase) value = value * kDegreesPerRadian + 360.0 * turns;
  plot.AddSeries(CurveSeries(omega, magnitude, 0, "Lead-lag fit"));
  plot.AddSeries(CurveSeries(omega, phase, 1, ""));
}
