// Tick choice and the conversion of plot data into pixel coordinates. A builder fills the
// series of a data set with data values, then one of the four scalings below picks the ticks
// and rewrites every series value in place as a pixel coordinate of the drawing area.
#pragma once

class TrvArray;
class TrvPlotDataSet;

// Drawing area in pixels and the plot margin. Pictures are laid out from the area's own
// origin; left and top are carried for callers that place the area inside a larger one.
struct TrvPlotArea {
  int left = 0;
  int top = 0;
  int width = 0;   // pixels
  int height = 0;  // pixels
  double margin = 60.0;

  // Single-pane plot area: x from 1.5*margin over PlotWidth(), y from margin (measured up
  // from the bottom edge) over PlotHeight(). Two panes share PaneHeight() each.
  int PlotWidth() const { return width - static_cast<int>(4 * margin); }
  int PlotHeight() const { return height - static_cast<int>(2 * margin); }
  int PaneHeight() const { return (height - static_cast<int>(2 * margin)) / 2; }
};

// Step between ticks for a data range over an axis of `length` pixels: one interval per 80
// pixels, rounded to the nearest of 1, 2, 5, 10 times a power of ten (ties to the smaller).
// A range that gives no usable step (zero, negative, not finite) yields 0.
double TrvNiceStep(double range, double length);

// Ascending ticks at multiples of `step` that always include 0 and reach at least `max` and
// at most `min` (max == min stands for the range -180..90). A step that is not a positive
// number, or one that would give a list too long to draw, is widened first.
TrvArray* TrvLinearTicks(double max, double min, double step);

// Decades (as log10 values) covering min..max, with the log10 of 2..9 times each decade
// when `minor` is set; values at or below 1e-32 (min) and 1e-15 (max) count as 1e-32 and 1.
TrvArray* TrvDecadeTicks(double max, double min, bool minor);

// Time histories and forcing functions.
void TrvScaleLinear(TrvPlotDataSet& plot, const TrvPlotArea& area);
// Step-response plots: x symmetric about 0 too when `bothAxes`, otherwise only y. False
// (data left unscaled) when a range is empty.
bool TrvScaleSymmetric(TrvPlotDataSet& plot, const TrvPlotArea& area, bool bothAxes);
// Power spectral densities: decade ticks on both axes, series converted to log10. Leading
// zero values, which have no logarithm, are dropped from their series.
void TrvScaleLogarithmic(TrvPlotDataSet& plot, const TrvPlotArea& area);
// Frequency responses: log10 magnitudes in pane 0, phases in degrees in pane 1, a shared
// logarithmic frequency axis; also maps the marker array (log10 values).
void TrvScaleTwoPane(TrvPlotDataSet& plot, const TrvPlotArea& area);

// Maps the x/y ticks and every series of equal x and y length to pixels (y as rows, top 0).
// Does nothing while a tick array is absent.
void TrvMapSinglePane(TrvPlotDataSet& plot, const TrvPlotArea& area);
