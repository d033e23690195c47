#include "render/plot_export.h"

#include <cairo.h>

#include <cstring>

#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"

namespace {

struct Surface {
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() { cairo_surface_destroy(surface); }
  cairo_surface_t* surface;
};

struct Context {
  explicit Context(cairo_surface_t* s) : cr(cairo_create(s)) {}
  ~Context() { cairo_destroy(cr); }
  cairo_t* cr;
};

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

int TrvWritePlotPng(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                    const std::string& path, std::string* error) {
  const double margin = plotter.GetMargin();
  if (width < kTrvPlotMinWidthMargins * margin || height < kTrvPlotMinHeightMargins * margin ||
      width > kTrvPlotMaxSide || height > kTrvPlotMaxSide) {
    if (error != nullptr) *error = "picture size out of range";
    return kTrvPlotWriteFailed;
  }
  if (plotter.GetExperiment() == nullptr) return kTrvPlotNoData;
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(image.surface) != CAIRO_STATUS_SUCCESS) {
    if (error != nullptr) *error = cairo_status_to_string(cairo_surface_status(image.surface));
    return kTrvPlotWriteFailed;
  }
  bool drawn = false;
  {
    Context context(image.surface);
    drawn = TrvDrawPlotPage(context.cr, plotter, page, width, height, nullptr);
  }
  if (!drawn) return kTrvPlotNoData;
  const cairo_status_t status = cairo_surface_write_to_png(image.surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error != nullptr) *error = std::string(cairo_status_to_string(status)) + ": " + path;
    return kTrvPlotWriteFailed;
  }
  return kTrvPlotWritten;
}

std::string TrvSafeFileName(const std::string& text) {
  static const char kAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_.";
  std::string out = text;
  for (char& c : out) {
    if (c == '\0' || std::strchr(kAllowed, c) == nullptr) c = '_';
  }
  return out;
}

std::string TrvPlotFileName(const std::string& experimentName, const std::string& plotName) {
  return TrvSafeFileName(experimentName) + "_" + plotName + ".png";
}

int TrvWriteAllPlotPages(const TrvPlotter& plotter, const std::string& folder, int width,
                         int height, std::vector<std::string>* written, std::string* error) {
  const TrvExperimentSettings* experiment = plotter.GetExperiment();
  if (experiment == nullptr) return 0;
  const std::string& name = experiment->GetGeneralSettings()->GetExperimentName();
  const bool stepTask = experiment->GetGeneralSettings()->GetTaskType() == TrvTask::kStep;

  std::vector<TrvPlotPage> pages;
  for (int axis = 1; axis <= 2; ++axis) {
    for (int p = 0; p <= 8; ++p) pages.push_back({p, axis, axis});
  }
  for (int axis = 1; axis <= 2; ++axis) pages.push_back({9, 1, axis});
  for (int axis = 1; axis <= 3; ++axis) pages.push_back({10, 1, axis});
  pages.push_back({11, 1, 1});
  if (stepTask) {
    for (int axis = 1; axis <= 2; ++axis) {
      for (int p = 12; p <= 14; ++p) pages.push_back({p, axis, axis});
    }
  }

  int count = 0;
  for (const TrvPlotPage& page : pages) {
    const std::string path = JoinPath(folder, TrvPlotFileName(name, TrvPlotPageName(page)));
    const int result = TrvWritePlotPng(plotter, page, width, height, path, error);
    if (result == kTrvPlotWriteFailed) return -1;
    if (result == kTrvPlotWritten) {
      ++count;
      if (written != nullptr) written->push_back(path);
    }
  }
  return count;
}
