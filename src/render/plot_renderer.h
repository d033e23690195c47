// Draws a built plot data set onto a cairo context with Pango text: the points in the
// page's style, the frame, ticks and tick labels, axis labels, title and legend. The plot
// window's expose handler and PNG export share it, so both show the same picture.
#pragma once

#include <cairo.h>

#include <string>

#include "render/plot_style.h"

class TrvPlotDataSet;

class TrvPlotRenderer {
 public:
  // width, height: size of the drawing area in pixels; margin: the plotter's margin.
  TrvPlotRenderer(int width, int height, double margin);

  // Draws the series, then the axes and the legend of the style. Pixel coordinates come from
  // the data set; missing tick arrays leave the axes (or, for two panes, everything) undrawn.
  void Draw(cairo_t* cr, const TrvPlotDataSet& plot, TrvPlotStyle style) const;

  // Label of a single-pane tick: the value with six significant digits, or on logarithmic
  // axes the exponent of a whole decade ("+2", "0", "-1") and nothing between decades.
  static std::string TickLabel(double value, bool logarithmic);

  // Side of the marker squares of line plots and line pitch of legends, in pixels.
  static constexpr int kMarkerSize = 10;
  static constexpr int kLegendPitch = 12;

 private:
  void DrawLines(cairo_t* cr, const TrvPlotDataSet& plot) const;
  void DrawMarkers(cairo_t* cr, const TrvPlotDataSet& plot) const;
  void DrawStaircase(cairo_t* cr, const TrvPlotDataSet& plot) const;
  void DrawTwoPane(cairo_t* cr, const TrvPlotDataSet& plot, bool markers) const;
  void DrawSinglePaneAxes(cairo_t* cr, const TrvPlotDataSet& plot, bool logarithmic) const;
  void DrawTwoPaneAxes(cairo_t* cr, const TrvPlotDataSet& plot) const;
  void DrawLegend(cairo_t* cr, const TrvPlotDataSet& plot, bool twoPane) const;

  int width_;
  int height_;
  double margin_;
};
