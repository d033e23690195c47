// Picture files of plot pages, written without any window: one page to a chosen file (PNG, or
// PDF and SVG as vectors for papers), or every page that has data into a folder as PNG under
// the names the plot window's Save uses. Every file replaces its target only once it is
// complete, so a failure never costs the picture already there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/plot_page.h"

class TrvPlotter;

// Result codes of TrvWritePlotPng and TrvWritePlotPicture.
constexpr int kTrvPlotWritten = 1;
constexpr int kTrvPlotNoData = 0;
constexpr int kTrvPlotWriteFailed = -1;

// Default picture size, pixels.
constexpr int kTrvPlotDefaultWidth = 800;
constexpr int kTrvPlotDefaultHeight = 600;
// Largest picture side accepted, pixels (an image of this size needs 256 MB).
constexpr int kTrvPlotMaxSide = 8192;

// Renders the page at width x height (at least 3 x 2 margins, at most kTrvPlotMaxSide) and
// writes it to path as PNG, making a missing folder. kTrvPlotNoData when the page has no plot
// data (nothing written), kTrvPlotWriteFailed with error set (the system's reason when the
// file cannot be written) when the size is unusable or writing fails; the file at path is
// then left as it was.
int TrvWritePlotPng(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                    const std::string& path, std::string* error);

// Picture formats a page can be written in.
enum class TrvPictureFormat { kPng, kPdf, kSvg, kUnknown };
// By the extension of path, in any letter case: .png, .pdf, .svg; kUnknown otherwise.
TrvPictureFormat TrvPictureFormatOf(const std::string& path);

// As TrvWritePlotPng, in the format of path's extension; a PDF or SVG page is width x height
// points. An unknown extension gives kTrvPlotWriteFailed with error set and writes nothing.
int TrvWritePlotPicture(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                        const std::string& path, std::string* error);

// experiment name (made safe by TrvSafeFileName) + "_" + plot name + ".png"; even ".."
// yields a plain file inside the folder.
std::string TrvPlotFileName(const std::string& experimentName, const std::string& plotName);

// Writes every page that has data into folder (which must exist), for the axes the experiment's
// dimension analyses: pages 0..8 of each, the forcing-function pages 9 and 10 of each and page
// 10 for both together when both are used, page 11, and pages 12..14 of each for a
// step-response task. The paths written are
// appended to written (when not null). Returns the number of files written, or -1 when a
// file could not be written (error set to its path, ": " and the reason; files written before
// stay). When refusal is given it is asked for every page's path before anything is written;
// a non-empty answer writes nothing and returns -1 with error set to that answer.
int TrvWriteAllPlotPages(const TrvPlotter& plotter, const std::string& folder, int width,
                         int height, std::vector<std::string>* written, std::string* error,
                         const std::function<std::string(const std::string& path)>& refusal = {});
