// `tarvik-cli plot`: renders plot pages of a saved experiment to picture files without a window.
//   plot FILE.trv --page N [--axis 1|2] [--size WxH] -o OUT.png|OUT.pdf|OUT.svg
//   plot FILE.trv --all DIR [--size WxH]
#pragma once

#include <string>
#include <vector>

// args: the words after "plot". The experiment is loaded and analysed, then one page (0..14,
// default axis 1, default size 800x600) is written to OUT (PNG, PDF or SVG by its extension), or
// every page that has data to DIR/<experiment name>_<plot name>.png. Returns 0 on success, 1 after
// an "ERROR: ..." line on standard error (unreadable file, page without data, file not written), 2
// for a usage error.
int TrvCliPlotCommand(const std::vector<std::string>& args);
