// The plot window "Plotwindow1": one plot page at a time for the results axis, paged with
// Previous and Next, switched between the axes, saved as a picture. It keeps no plot: every
// expose builds the page's data set for the drawing area's size, draws it and drops it.
#pragma once

#include "gui/plot_window/plot_saving.h"
#include "gui/plot_window/plot_window_widgets.h"

struct TrvGuiState;

// Destroys an open plot window, clears preview mode, creates and shows a new one with the
// radio of resultsAxis on, at state.plot.page; a page without data turns on as Next does.
void TrvShowPlotWindow(TrvGuiState& state);
// The same at page (0..8, or 12..14 in step mode).
void TrvShowPlotWindowAt(TrvGuiState& state, int page);
// The same at the results page shown last (Show Plot).
void TrvReopenPlotWindow(TrvGuiState& state);
// An editor's or the main window's preview: page 9, 10 or 11 of forcingAxis (1, 2, 3 both),
// in preview mode. newWindow: close an open plot window and open one kept above; otherwise
// an open window switches to the page (one is opened when none is open).
void TrvShowPlotPreview(TrvGuiState& state, int page, int forcingAxis, bool newWindow);
// Redraws the drawing area; nothing while the window is closed.
void TrvRedrawPlotWindow(TrvGuiState& state);
// Switches the open window's axis radio to resultsAxis (the main window's axis changed).
void TrvShowResultsAxisInPlotWindow(TrvGuiState& state);
// Destroys the open plot window.
void TrvClosePlotWindow(TrvGuiState& state);

// Previous (-1) and Next (+1); nothing in preview mode.
void TrvTurnPlotWindowPage(TrvGuiState& state, int direction);
// The axis radios: resultsAxis becomes axis (1, 2); the main window follows.
void TrvSelectPlotWindowAxis(TrvGuiState& state, int axis);
