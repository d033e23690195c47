// The pages of the plot window: which plot each page number shows for a results axis, its
// drawing style and the plot name used in PNG file names, and drawing one page the way the
// window's expose handler does.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "render/plot_style.h"

class TrvPlotDataSet;
class TrvPlotter;

// Page numbers 0..14.
constexpr int kTrvPlotPageCount = 15;
// Smallest drawing area that gets a picture, in margins (the plotter's margin, 60 pixels).
constexpr double kTrvPlotMinWidthMargins = 3.0;
constexpr double kTrvPlotMinHeightMargins = 2.0;

// What a page shows: resultsAxis 1 horizontal, 2 vertical. forcingAxis (1, 2, or 3 for
// both) chooses the forcing function of the editor preview pages 9 and 10.
struct TrvPlotPage {
  int page = 0;
  int resultsAxis = 1;
  int forcingAxis = 1;
};

// Plot name of the page ("Hor_TimeHist1", ...); empty for a page or axis outside the table.
std::string TrvPlotPageName(const TrvPlotPage& page);
TrvPlotStyle TrvPlotPageStyle(int page);
// New data set owned by the caller, or null when the page has no plot data.
TrvPlotDataSet* TrvBuildPlotPage(const TrvPlotter& plotter, const TrvPlotPage& page, int width,
                                 int height);

// The expose handler's drawing of one page onto an area of width x height pixels. An area
// too small for the margins, or a plotter without experiment, draws nothing and gives true;
// otherwise the area is filled white and the page drawn. False when the page has no plot
// data. plotName (when not null) receives the page's plot name whenever a page is built.
// translate (when given) turns the title, axis labels and legends into the user's language;
// the plot name stays English.
bool TrvDrawPlotPage(cairo_t* cr, const TrvPlotter& plotter, const TrvPlotPage& page, int width,
                     int height, std::string* plotName,
                     const std::function<std::string(const std::string&)>& translate = {});
