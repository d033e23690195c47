// What the plot window and its picture saving ask about the page shown: the plotter, the page
// with the axes the state selects, the drawing area's size and whether a page has a plot. All
// of them answer (with nothing to draw) while the window is closed.
#pragma once

#include <functional>
#include <string>

#include "render/plot_page.h"

class TrvPlotter;
struct TrvGuiState;

// Pixels of the drawing area; 0 x 0 while the window is closed.
struct TrvPlotAreaSize {
  int width = 0;
  int height = 0;
};

// The controller's plotter; null without a controller.
TrvPlotter* TrvPlotWindowPlotter(const TrvGuiState& state);
// page (0..14) of the results axis and the preview pages' forcing axis.
TrvPlotPage TrvPlotWindowPage(const TrvGuiState& state, int page);
TrvPlotAreaSize TrvPlotWindowAreaSize(const TrvGuiState& state);
bool TrvPlotAreaLargeEnough(const TrvPlotter& plotter, const TrvPlotAreaSize& size);

// Whether the expose handler would report a drawn page: an area too small for a picture, or
// no experiment, draws nothing and counts as drawn, so paging does not run past it.
bool TrvPlotPageHasData(const TrvGuiState& state, const TrvPlotPage& page,
                        const TrvPlotAreaSize& size);
// The same for page at the window's size, as paging asks it.
std::function<bool(int page)> TrvPlotPagesWithData(const TrvGuiState& state);

// text (translated) in the window's status bar; nothing while it is closed.
void TrvShowPlotWindowStatus(const TrvGuiState& state, const std::string& text);
// An error box over the plot window, or over the main window while it is closed.
void TrvShowPlotWindowError(TrvGuiState& state, const std::string& text);
