/*
 * Owns the value arrays of one curve and makes converted copies of them. The setters take over the
 * array they are given and delete the old one, while the conversions leave the series unchanged
 * and return a new array that the caller must delete. Every conversion runs through Transformed
 * with a small per-value function.
 */
#include "analysis/plot_series.h"

#include <cmath>

#include "numerics/array.h"

namespace {

TrvArray* Transformed(const TrvArray& source, double (*op)(double, double), double factor) {
  TrvArray* out = new TrvArray(source.Count());
  for (int i = 0; i < source.Count(); ++i) out->At(i) = op(source.Get(i), factor);
  return out;
}

double Times(double v, double factor) {
  return v * factor;
}
// The unused second parameter gives it the signature Transformed expects.
double Log10(double v, double) {
  return std::log10(v);
}

}  // namespace

// Starting with empty arrays, together with setters that ignore null, means the x and y getters
// never return null.
TrvPlotSeries::TrvPlotSeries() : x_(new TrvArray(0)), y_(new TrvArray(0)) {}

TrvPlotSeries::~TrvPlotSeries() {
  delete x_;
  delete y_;
  delete errors_;
}

void TrvPlotSeries::SetColour(int red, int green, int blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
}

TrvArray* TrvPlotSeries::GetXValues() {
  return x_;
}
TrvArray* TrvPlotSeries::GetYValues() {
  return y_;
}
const TrvArray* TrvPlotSeries::GetXValues() const {
  return x_;
}
const TrvArray* TrvPlotSeries::GetYValues() const {
  return y_;
}

// Pointers obtained earlier from GetXValues dangle once the array is replaced.
void TrvPlotSeries::SetXValues(TrvArray* values) {
  if (values == nullptr || values == x_) return;
  delete x_;
  x_ = values;
}

void TrvPlotSeries::SetYValues(TrvArray* values) {
  if (values == nullptr || values == y_) return;
  delete y_;
  y_ = values;
}

// Null is ignored, so error values can be replaced but not removed.
void TrvPlotSeries::SetErrorValues(TrvArray* values) {
  if (values == nullptr || values == errors_) return;
  delete errors_;
  errors_ = values;
}

TrvArray* TrvPlotSeries::XTimes(double factor) const {
  return Transformed(*x_, Times, factor);
}
TrvArray* TrvPlotSeries::YTimes(double factor) const {
  return Transformed(*y_, Times, factor);
}
TrvArray* TrvPlotSeries::XLog10() const {
  return Transformed(*x_, Log10, 0.0);
}
TrvArray* TrvPlotSeries::YLog10() const {
  return Transformed(*y_, Log10, 0.0);
}
// The rounded factor turns 180 into 3.14159256, so converting to radians and back does not restore
// a value exactly.
TrvArray* TrvPlotSeries::XToRadians() const {
  return XTimes(0.017453292);
}
TrvArray* TrvPlotSeries::YToRadians() const {
  return YTimes(0.017453292);
}
TrvArray* TrvPlotSeries::XToDegrees() const {
  return XTimes(57.29577951);
}
TrvArray* TrvPlotSeries::YToDegrees() const {
  return YTimes(57.29577951);
}
