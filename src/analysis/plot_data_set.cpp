/*
 * Holds the parts of one plot and searches its series for extremes. All tick and marker setters go
 * through Replace, so they share one ownership rule, and the destructor frees what is still held.
 * The four extreme queries are a single scan, Extreme, run with different flags.
 */
#include "analysis/plot_data_set.h"

#include "analysis/plot_series.h"
#include "numerics/array.h"
#include "numerics/list.h"

namespace {

// Takes ownership of values. Passing the array already held must do nothing, or it would be
// deleted and then stored again.
void Replace(TrvArray*& slot, TrvArray* values) {
  if (values == nullptr || values == slot) return;
  delete slot;
  slot = values;
}

}  // namespace

// The list exists from the start, so the other methods use series_ without a null check.
TrvPlotDataSet::TrvPlotDataSet() : series_(new TrvList()) {}

TrvPlotDataSet::~TrvPlotDataSet() {
  delete series_;
  delete xTickPixels_;
  delete yTickPixels_;
  delete lowerTickPixels_;
  delete xTicks_;
  delete yTicks_;
  delete lowerTicks_;
  delete markerPixels_;
}

bool TrvPlotDataSet::AddSeries(TrvPlotSeries* series) {
  return series != nullptr && series_->Add(series);
}

int TrvPlotDataSet::SeriesCount() const {
  return series_->Count();
}

TrvPlotSeries* TrvPlotDataSet::GetSeriesAt(int index) const {
  return series_->GetAs<TrvPlotSeries>(index);
}

void TrvPlotDataSet::SetXTickPixels(TrvArray* values) {
  Replace(xTickPixels_, values);
}
void TrvPlotDataSet::SetYTickPixels(TrvArray* values) {
  Replace(yTickPixels_, values);
}
void TrvPlotDataSet::SetLowerTickPixels(TrvArray* values) {
  Replace(lowerTickPixels_, values);
}
void TrvPlotDataSet::SetXTicks(TrvArray* values) {
  Replace(xTicks_, values);
}
void TrvPlotDataSet::SetYTicks(TrvArray* values) {
  Replace(yTicks_, values);
}
void TrvPlotDataSet::SetLowerTicks(TrvArray* values) {
  Replace(lowerTicks_, values);
}
void TrvPlotDataSet::SetMarkerPixels(TrvArray* values) {
  Replace(markerPixels_, values);
}

// Strict comparisons let the first of equal extremes win and make NaN values lose: series with
// maxima 3, 5 and 5 give 5 and index 1. It reads the values as they stand, so after a scaling the
// results are pixels.
double TrvPlotDataSet::Extreme(bool useX, bool largest, int* series) const {
  double best = largest ? -1e100 : 1e100;
  int where = -1;
  for (int s = 0; s < SeriesCount(); ++s) {
    const TrvPlotSeries* one = GetSeriesAt(s);
    if (one == nullptr) continue;
    const TrvArray* values = useX ? one->GetXValues() : one->GetYValues();
    for (int i = 0; i < values->Count(); ++i) {
      const double v = values->Get(i);
      if (largest ? v > best : v < best) {
        best = v;
        where = s;
      }
    }
  }
  if (series != nullptr) *series = where;
  return best;
}

double TrvPlotDataSet::LargestX(int* series) const {
  return Extreme(true, true, series);
}
double TrvPlotDataSet::SmallestX(int* series) const {
  return Extreme(true, false, series);
}
double TrvPlotDataSet::LargestY(int* series) const {
  return Extreme(false, true, series);
}
double TrvPlotDataSet::SmallestY(int* series) const {
  return Extreme(false, false, series);
}
