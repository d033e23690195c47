// Saving the plot window's page as a picture: Save into the current folder's "Plots", Save As
// to a chosen file in the type chosen. The picture is the page at the drawing area's size,
// written by the picture writer, so nothing lying over the window can end up in the file.
#pragma once

#include <string>

struct TrvGuiState;

// Save: the page shown, at the drawing area's size, into the current folder's "Plots" (made
// when missing) under the experiment's plot-file name. A page without data is not saved and
// the status bar says so; a failure shows an error box with the reason.
void TrvSavePlotWindow(TrvGuiState& state);
// Save As: the same picture to a file chosen in a save dialog, as PNG, PDF or SVG by the type
// chosen there (or the extension typed).
void TrvSavePlotWindowAs(TrvGuiState& state);
// Writes the page shown at the drawing area's size to path; true when written. Reports
// no data in the status bar and failures in an error box.
bool TrvWritePlotWindowPicture(TrvGuiState& state, const std::string& path);

// The plot file name of the page shown: experiment name (made safe) + "_" + plot name.
std::string TrvPlotWindowFileName(const TrvGuiState& state);
