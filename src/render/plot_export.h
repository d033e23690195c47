// PNG files of plot pages, written without any window: one page to a chosen file, or every
// page that has data into a folder under the names the plot window's Save uses.
#pragma once

#include <string>
#include <vector>

#include "render/plot_page.h"

class TrvPlotter;

// Result codes of TrvWritePlotPng.
constexpr int kTrvPlotWritten = 1;
constexpr int kTrvPlotNoData = 0;
constexpr int kTrvPlotWriteFailed = -1;

// Default picture size, pixels.
constexpr int kTrvPlotDefaultWidth = 800;
constexpr int kTrvPlotDefaultHeight = 600;
// Largest picture side accepted, pixels (an image of this size needs 256 MB).
constexpr int kTrvPlotMaxSide = 8192;

// Renders the page at width x height (at least 3 x 2 margins, at most kTrvPlotMaxSide) and
// writes it to path. kTrvPlotNoData when the page has no plot data (nothing written),
// kTrvPlotWriteFailed with error set when the size is unusable or the file cannot be written.
int TrvWritePlotPng(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                    const std::string& path, std::string* error);

// experiment name (made safe by TrvSafeFileName) + "_" + plot name + ".png"; even ".."
// yields a plain file inside the folder.
std::string TrvPlotFileName(const std::string& experimentName, const std::string& plotName);

// Writes every page that has data into folder (which must exist): pages 0..8 of both results
// axes, the forcing-function pages 9 and 10 of both axes and page 10 for both together,
// page 11, and pages 12..14 of both axes for a step-response task. The paths written are
// appended to written (when not null). Returns the number of files written, or -1 when a
// file could not be written (error set; files written before stay).
int TrvWriteAllPlotPages(const TrvPlotter& plotter, const std::string& folder, int width,
                         int height, std::vector<std::string>* written, std::string* error);
