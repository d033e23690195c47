/*
 * Converts plot data to pixels in two stages: tick lists are chosen from the data's extremes, then
 * the first and last tick fix the linear map used for ticks and points alike. The series are
 * overwritten in place, so extremes must be read before mapping and a data set can be scaled only
 * once. Single-pane scalings finish in TrvMapSinglePane, while the two-pane one does its own
 * mapping because each pane has its own factor and offset. Tick pixels count up from the bottom
 * edge, series rows down from the top.
 */
#include "analysis/plot_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "numerics/array.h"

namespace {

// Enough for one tick every few pixels on the widest screens; more would only hide the axis.
constexpr double kMaxTickIntervals = 500.0;
// Decades far beyond the range of a double are never needed and would make endless lists.
constexpr double kDecadeLimit = 400.0;

TrvArray* ToArray(const std::vector<double>& values) {
  TrvArray* out = new TrvArray(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) out->At(static_cast<int>(i)) = values[i];
  return out;
}

// Makes a value fit for the cast to int, which is undefined for NaN or out-of-range numbers: NaN
// becomes 0 and infinities become the limit.
double Clamp(double v, double limit) {
  if (std::isnan(v)) return 0.0;
  return std::max(-limit, std::min(limit, v));
}

// Factor from a data span to a pixel span; 0 when the ticks collapse to one value, so the
// points gather on the axis instead of becoming infinities.
double Scale(double pixels, double first, double last) {
  const double span = last - first;
  return (span != 0.0 && std::isfinite(span)) ? pixels / span : 0.0;
}

// First and Last need a non-empty array; as ticks ascend, they are the ends of the axis.
double First(const TrvArray& a) {
  return a.Get(0);
}
double Last(const TrvArray& a) {
  return a.Get(a.Count() - 1);
}

// Ticks 0, 5, 10 with first 0, factor 44 and offset 90 become 90, 310, 530. The caller owns the
// new array.
TrvArray* MapTicks(const TrvArray& ticks, double first, double factor, double offset) {
  TrvArray* out = new TrvArray(ticks.Count());
  for (int i = 0; i < ticks.Count(); ++i) out->At(i) = (ticks.Get(i) - first) * factor + offset;
  return out;
}

}  // namespace

// A range of 37 over 800 pixels gives 10 intervals and a raw step of 3.7. The candidates are 1, 2,
// 5 and 10, and 5 is nearest.
double TrvNiceStep(double range, double length) {
  const double intervals = length * 0.0125;
  const double raw = range / intervals;
  if (!(raw > 0.0) || !std::isfinite(raw)) return 0.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double candidates[] = {p, 2 * p, 5 * p, 10 * p};
  double best = candidates[0];
  for (double c : candidates) {
    if (std::fabs(c - raw) < std::fabs(best - raw)) best = c;
  }
  return best;
}

// With max 7, min -3 and step 5 the result is -5, 0, 5, 10: each side stops at the first tick that
// reaches its limit.
TrvArray* TrvLinearTicks(double max, double min, double step) {
  if (max == min || !std::isfinite(max) || !std::isfinite(min)) {
    max = 90.0;
    min = -180.0;
  }
  // Measured from zero where the data lie on one side of it, because the ticks have to cover that
  // gap too.
  const double span = std::max(max, 0.0) - std::min(min, 0.0);
  if (!(step > 0.0) || !std::isfinite(step)) step = TrvNiceStep(span, 800.0);
  if (!(step > 0.0)) step = 1.0;
  // Zero is always a tick, so data far from zero with a tiny spread would ask for millions.
  while (span / step > kMaxTickIntervals) step *= 10.0;

  std::vector<double> below;
  std::vector<double> above;
  if (max > 0.0) {
    for (int k = 1;; ++k) {
      // Multiplying instead of adding up keeps rounding errors from accumulating along the axis.
      above.push_back(k * step);
      if (k * step >= max) break;
    }
  }
  if (min < 0.0) {
    for (int k = 1;; ++k) {
      below.push_back(-k * step);
      if (-k * step <= min) break;
    }
  }
  // The negative ticks were collected outwards from zero, so they are reversed to ascend.
  std::vector<double> ticks(below.rbegin(), below.rend());
  ticks.push_back(0.0);
  ticks.insert(ticks.end(), above.begin(), above.end());
  return ToArray(ticks);
}

// The 0.2 and 0.25 leave room at the ends, so data lying exactly on a decade get another one
// beyond it. For max 20 and min 0.5, lo is floor(-0.50) = -1 and hi is ceil(1.55) = 2, giving -1,
// 0, 1, 2, or 28 ticks with minor ones.
TrvArray* TrvDecadeTicks(double max, double min, bool minor) {
  const double m = min > 1e-32 ? min : 1e-32;
  const double top = max > 1e-15 ? max : 1.0;
  const int lo = static_cast<int>(Clamp(std::floor(std::log10(m) - 0.2), kDecadeLimit));
  const int hi = static_cast<int>(Clamp(std::ceil(std::log10(top) + 0.25), kDecadeLimit));
  std::vector<double> ticks;
  for (int k = lo; k < hi; ++k) {
    ticks.push_back(k);
    if (minor) {
      for (int j = 2; j <= 9; ++j) ticks.push_back(k + std::log10(static_cast<double>(j)));
    }
  }
  // Closes the last decade, and is the only tick when lo is not below hi, so the list is never
  // empty.
  ticks.push_back(hi);
  return ToArray(ticks);
}

void TrvMapSinglePane(TrvPlotDataSet& plot, const TrvPlotArea& area) {
  const TrvArray* xt = plot.GetXTicks();
  const TrvArray* yt = plot.GetYTicks();
  if (xt == nullptr || yt == nullptr || xt->Count() == 0 || yt->Count() == 0) return;
  const double x0 = First(*xt);
  const double y0 = First(*yt);
  const double fx = Scale(area.PlotWidth(), x0, Last(*xt));
  const double fy = Scale(area.PlotHeight(), y0, Last(*yt));
  const double left = 1.5 * area.margin;
  const double bottom = area.margin;
  plot.SetXTickPixels(MapTicks(*xt, x0, fx, left));
  plot.SetYTickPixels(MapTicks(*yt, y0, fy, bottom));
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    TrvPlotSeries* series = plot.GetSeriesAt(s);
    TrvArray* x = series->GetXValues();
    TrvArray* y = series->GetYValues();
    if (x->Count() != y->Count()) continue;
    for (int i = 0; i < x->Count(); ++i) {
      x->At(i) = (x->At(i) - x0) * fx + left;
      // Flips y into rows. With height 600, margin 60 and ticks 0 to 10, fy is 48, so value 0
      // lands on row 540 and value 10 on row 60.
      y->At(i) = area.height - ((y->At(i) - y0) * fy + bottom);
    }
  }
}

void TrvScaleLinear(TrvPlotDataSet& plot, const TrvPlotArea& area) {
  // Without data the maximum is below the minimum, which leaves TrvLinearTicks with the single
  // tick 0.
  const double maxX = plot.LargestX();
  const double minX = plot.SmallestX();
  const double maxY = plot.LargestY();
  const double minY = plot.SmallestY();
  if (maxX != minX) {
    plot.SetXTicks(TrvLinearTicks(maxX, minX, TrvNiceStep(maxX - minX, area.width)));
  } else {
    plot.SetXTicks(TrvLinearTicks(maxX, 0.0, TrvNiceStep(maxX, area.width)));
  }
  if (maxY != minY) {
    plot.SetYTicks(TrvLinearTicks(maxY, minY, TrvNiceStep(maxY - minY, area.height)));
  } else {
    // A constant curve gets a range symmetric about zero; the magnitude keeps a negative
    // constant from giving an empty range.
    const double a = std::fabs(maxY);
    // A curve of zeros makes both limits equal, so the ticks fall back to the -180..90 range, here
    // -180 to 100 in steps of 20.
    plot.SetYTicks(TrvLinearTicks(a, -a, TrvNiceStep(2 * a, area.height)));
  }
  TrvMapSinglePane(plot, area);
}

bool TrvScaleSymmetric(TrvPlotDataSet& plot, const TrvPlotArea& area, bool bothAxes) {
  const double maxX = plot.LargestX();
  const double minX = plot.SmallestX();
  const double maxY = plot.LargestY();
  const double minY = plot.SmallestY();
  double xLow = minX;
  double xHigh = maxX;
  if (bothAxes) {
    const double a = std::max(std::fabs(maxX), std::fabs(minX));
    xLow = -a;
    xHigh = a;
  }
  const double b = std::max(std::fabs(maxY), std::fabs(minY));
  double yLow = -b;
  double yHigh = b;
  // A single x value gets a range from zero to one beyond its magnitude: 3 gives 0..4.
  if (xLow == xHigh) {
    xHigh = std::fabs(xLow) + 1.0;
    xLow = 0.0;
  }
  if (xLow > 0.0 && xHigh > 0.0) xLow = 0.0;
  if (yLow > 0.0 && yHigh > 0.0) yLow = 0.0;
  // Tested before any setter runs, so a refused plot keeps its ticks and values. All-zero y data
  // end here.
  if (xHigh == xLow || yHigh == yLow) return false;
  plot.SetXTicks(TrvLinearTicks(xHigh, xLow, TrvNiceStep(xHigh - xLow, area.width)));
  plot.SetYTicks(TrvLinearTicks(yHigh, yLow, TrvNiceStep(yHigh - yLow, area.height)));
  TrvMapSinglePane(plot, area);
  return true;
}

void TrvScaleLogarithmic(TrvPlotDataSet& plot, const TrvPlotArea& area) {
  // Both tick lists come from the raw values, since TrvDecadeTicks takes the logarithms itself;
  // the series are converted only afterwards.
  plot.SetXTicks(TrvDecadeTicks(plot.LargestX(), plot.SmallestX(), true));
  plot.SetYTicks(TrvDecadeTicks(plot.LargestY(), plot.SmallestY(), false));
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    TrvPlotSeries* series = plot.GetSeriesAt(s);
    const TrvArray* x = series->GetXValues();
    TrvArray* y = series->GetYValues();
    if (x->Count() != y->Count()) continue;
    int j0 = 0;
    while (j0 < y->Count() && y->Get(j0) == 0.0) ++j0;
    if (j0 == y->Count()) {
      // An all-zero series becomes a flat line at log10 value -16 rather than minus infinity, and
      // keeps all its points.
      for (int i = 0; i < y->Count(); ++i) y->At(i) = 1e-16;
      j0 = 0;
    }
    // Points before the first non-zero value have no place on a logarithmic scale.
    const int n = x->Count() - j0;
    TrvArray* lx = new TrvArray(n);
    TrvArray* ly = new TrvArray(n);
    for (int i = 0; i < n; ++i) {
      lx->At(i) = std::log10(x->Get(i + j0));
      ly->At(i) = std::log10(y->Get(i + j0));
    }
    // The setters delete the old arrays, so x and y must not be used after this.
    series->SetXValues(lx);
    series->SetYValues(ly);
  }
  TrvMapSinglePane(plot, area);
}

void TrvScaleTwoPane(TrvPlotDataSet& plot, const TrvPlotArea& area) {
  plot.SetXTicks(TrvDecadeTicks(plot.LargestX(), plot.SmallestX(), true));
  double upperMax = -1e100;
  double upperMin = 1e100;
  double lowerMax = -1e100;
  double lowerMin = 1e100;
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    const TrvPlotSeries* series = plot.GetSeriesAt(s);
    const TrvArray* y = series->GetYValues();
    const bool upper = series->GetPane() == 0;
    double& high = upper ? upperMax : lowerMax;
    double& low = upper ? upperMin : lowerMin;
    for (int i = 0; i < y->Count(); ++i) {
      high = std::max(high, y->Get(i));
      low = std::min(low, y->Get(i));
    }
  }
  // The upper series already hold log10 magnitudes, so they are raised back for TrvDecadeTicks:
  // 1.3 becomes about 20. A pane without values ends up with one tick and a factor of 0.
  plot.SetYTicks(TrvDecadeTicks(std::pow(10.0, upperMax), std::pow(10.0, upperMin), true));
  plot.SetLowerTicks(TrvLinearTicks(lowerMax, lowerMin, 90.0));

  // These references stay valid below because only pixel arrays are replaced from here on.
  const TrvArray& xt = *plot.GetXTicks();
  const TrvArray& ut = *plot.GetYTicks();
  const TrvArray& lt = *plot.GetLowerTicks();
  const double pane = area.PaneHeight();
  const double left = 1.5 * area.margin;
  const double x0 = First(xt);
  const double u0 = First(ut);
  const double l0 = First(lt);
  const double fx = Scale(area.PlotWidth(), x0, Last(xt));
  const double fu = Scale(pane, u0, Last(ut));
  const double fl = Scale(pane, l0, Last(lt));
  plot.SetXTickPixels(MapTicks(xt, x0, fx, left));
  // The upper pane sits on top of the lower one: height 600 and margin 60 make panes of 240,
  // starting 300 and 60 pixels above the bottom edge.
  plot.SetYTickPixels(MapTicks(ut, u0, fu, area.margin + pane));
  plot.SetLowerTickPixels(MapTicks(lt, l0, fl, area.margin));
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    TrvPlotSeries* series = plot.GetSeriesAt(s);
    TrvArray* x = series->GetXValues();
    TrvArray* y = series->GetYValues();
    if (x->Count() != y->Count()) continue;
    const bool upper = series->GetPane() == 0;
    const double first = upper ? u0 : l0;
    const double factor = upper ? fu : fl;
    const double offset = upper ? area.margin + pane : area.margin;
    for (int i = 0; i < x->Count(); ++i) {
      // Only x still needs its logarithm here; y is already in the units of its pane's ticks.
      x->At(i) = (std::log10(x->At(i)) - x0) * fx + left;
      y->At(i) = area.height - ((y->At(i) - first) * factor + offset);
    }
    TrvArray* errors = series->GetErrorValues();
    // Errors are lengths, not positions, so they take the factor without offset or flip.
    if (errors != nullptr && errors->Count() == x->Count()) errors->Multiply(factor);
  }
  if (TrvArray* markers = plot.GetMarkerPixels()) {
    for (int i = 0; i < markers->Count(); ++i) markers->At(i) = (markers->At(i) - x0) * fx + left;
  }
}
