/*
 * Renders a plot page through cairo into a string in memory and hands the finished bytes to
 * TrvReplaceFile, so the target path is touched only after drawing and encoding have succeeded.
 * WritePicture is the shared path: it checks the size, calls Render and passes its no-data and
 * failure codes up unchanged. The single-page functions differ only in how they choose the format.
 * TrvWriteAllPlotPages builds a page list from the experiment's axes and task, puts each path to
 * the refusal callback, then writes the pages one by one.
 */
#include "render/plot_export.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cctype>
#include <filesystem>

#include "analysis/plotter.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "numerics/replace_file.h"
#include "numerics/safe_file_name.h"

namespace {

// Owns one surface reference. Cairo's create functions return an error surface rather than null,
// so the destructor also suits a failed creation, and each return in Render releases it.
struct Surface {
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() { cairo_surface_destroy(surface); }
  cairo_surface_t* surface;
};

// Lives only inside Draw, so the context is released before Render finishes or encodes the
// surface.
struct Context {
  explicit Context(cairo_surface_t* s) : cr(cairo_create(s)) {}
  ~Context() { cairo_destroy(cr); }
  cairo_t* cr;
};

// "out" and "out/" both give "out/a.png" for "a.png". The empty test comes first because back()
// needs at least one character.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Cairo calls this with each chunk of output; closure is the std::string being filled. An
// exception must not travel through cairo's C code, so a failed append becomes a status that
// Render later reads back.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// Draws the page onto surface; false when the page has no plot data.
bool Draw(cairo_surface_t* surface, const TrvPlotter& plotter, const TrvPlotPage& page, int width,
          int height) {
  Context context(surface);
  return TrvDrawPlotPage(context.cr, plotter, page, width, height, nullptr);
}

// The picture's bytes in bytes; kTrvPlotWritten, kTrvPlotNoData or kTrvPlotWriteFailed.
int Render(TrvPictureFormat format, const TrvPlotter& plotter, const TrvPlotPage& page, int width,
           int height, std::string& bytes, std::string* error) {
  cairo_surface_t* created = nullptr;
  if (format == TrvPictureFormat::kPdf) {
    created = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width, height);
  } else if (format == TrvPictureFormat::kSvg) {
    created = cairo_svg_surface_create_for_stream(AppendBytes, &bytes, width, height);
  } else {
    // Takes whatever is neither PDF nor SVG, so kUnknown has to be turned away before Render is
    // called.
    created = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  Surface surface(created);
  if (cairo_surface_status(surface.surface) != CAIRO_STATUS_SUCCESS) {
    SetError(error, cairo_status_to_string(cairo_surface_status(surface.surface)));
    return kTrvPlotWriteFailed;
  }
  // The surface is destroyed on this return and a vector one may still append to bytes; the string
  // belongs to WritePicture, outlives the surface and is then discarded.
  if (!Draw(surface.surface, plotter, page, width, height)) return kTrvPlotNoData;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (format == TrvPictureFormat::kPng) {
    status = cairo_surface_write_to_png_stream(surface.surface, AppendBytes, &bytes);
  } else {
    cairo_surface_finish(surface.surface);  // a vector surface writes its last bytes here
    status = cairo_surface_status(surface.surface);
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    SetError(error, cairo_status_to_string(status));
    return kTrvPlotWriteFailed;
  }
  return kTrvPlotWritten;
}

int WritePicture(TrvPictureFormat format, const TrvPlotter& plotter, const TrvPlotPage& page,
                 int width, int height, const std::string& path, std::string* error) {
  const double margin = plotter.GetMargin();
  // With a margin of 60 the smallest picture is 180 x 120. TrvDrawPlotPage returns true for a
  // smaller area without drawing, so without this test a blank picture would be written and
  // reported as a success.
  if (width < kTrvPlotMinWidthMargins * margin || height < kTrvPlotMinHeightMargins * margin ||
      width > kTrvPlotMaxSide || height > kTrvPlotMaxSide) {
    SetError(error, "picture size out of range");
    return kTrvPlotWriteFailed;
  }
  // Tested here for the same reason: without an experiment TrvDrawPlotPage also returns true and
  // draws nothing.
  if (plotter.GetExperiment() == nullptr) return kTrvPlotNoData;
  std::string bytes;
  const int rendered = Render(format, plotter, page, width, height, bytes, error);
  if (rendered != kTrvPlotWritten) return rendered;
  std::string reason;
  if (!TrvReplaceFile(path, bytes, &reason)) {
    SetError(error, reason);
    return kTrvPlotWriteFailed;
  }
  return kTrvPlotWritten;
}

}  // namespace

TrvPictureFormat TrvPictureFormatOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // The cast keeps tolower defined for bytes above 127, which are negative where char is signed.
  // "run.PDF" becomes ".pdf".
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png") return TrvPictureFormat::kPng;
  if (extension == ".pdf") return TrvPictureFormat::kPdf;
  if (extension == ".svg") return TrvPictureFormat::kSvg;
  return TrvPictureFormat::kUnknown;
}

int TrvWritePlotPicture(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                        const std::string& path, std::string* error) {
  const TrvPictureFormat format = TrvPictureFormatOf(path);
  if (format == TrvPictureFormat::kUnknown) {
    SetError(error, "pictures are written as .png, .pdf or .svg files");
    return kTrvPlotWriteFailed;
  }
  return WritePicture(format, plotter, page, width, height, path, error);
}

// Writes PNG data whatever extension path has; TrvWritePlotPicture is the one that goes by the
// extension.
int TrvWritePlotPng(const TrvPlotter& plotter, const TrvPlotPage& page, int width, int height,
                    const std::string& path, std::string* error) {
  return WritePicture(TrvPictureFormat::kPng, plotter, page, width, height, path, error);
}

std::string TrvPlotFileName(const std::string& experimentName, const std::string& plotName) {
  return TrvSafeFileName(experimentName) + "_" + plotName + ".png";
}

int TrvWriteAllPlotPages(const TrvPlotter& plotter, const std::string& folder, int width,
                         int height, std::vector<std::string>* written, std::string* error,
                         const std::function<std::string(const std::string& path)>& refusal) {
  const TrvExperimentSettings* experiment = plotter.GetExperiment();
  if (experiment == nullptr) return 0;
  const std::string& name = experiment->GetGeneralSettings()->GetExperimentName();
  const bool stepTask = TrvIsStepTask(*experiment);

  // Only the axes the experiment uses: the other axis's columns and forcing table hold
  // nothing of the run, yet would draw as pages of their own.
  const std::vector<int> axes = TrvAnalysedAxes(experiment->GetGeneralSettings()->GetDimension());
  // Two axes give 18 + 2 + 2 + 1 + 1 = 24 pages, or 30 for a step task; one axis gives 12 or 15.
  // Each entry has its own plot name, so no page overwrites another's file.
  std::vector<TrvPlotPage> pages;
  for (int axis : axes) {
    for (int p = 0; p <= 8; ++p) pages.push_back({p, axis, axis});
  }
  // Pages 9 and 10 follow forcingAxis, so the resultsAxis of 1 is only a filler here.
  for (int axis : axes) pages.push_back({9, 1, axis});
  for (int axis : axes) pages.push_back({10, 1, axis});
  if (axes.size() == 2) pages.push_back({10, 1, 3});
  pages.push_back({11, 1, 1});
  if (stepTask) {
    for (int axis : axes) {
      for (int p = 12; p <= 14; ++p) pages.push_back({p, axis, axis});
    }
  }

  // Every file is asked about first, so a refusal leaves the folder as it was.
  if (refusal) {
    // Pages that turn out to have no data are asked about too, since that is known only after
    // drawing. The path must be built exactly as in the writing loop below.
    for (const TrvPlotPage& page : pages) {
      const std::string why =
          refusal(JoinPath(folder, TrvPlotFileName(name, TrvPlotPageName(page))));
      if (!why.empty()) {
        if (error != nullptr) *error = why;
        return -1;
      }
    }
  }
  int count = 0;
  for (const TrvPlotPage& page : pages) {
    const std::string path = JoinPath(folder, TrvPlotFileName(name, TrvPlotPageName(page)));
    const int result = TrvWritePlotPng(plotter, page, width, height, path, error);
    if (result == kTrvPlotWriteFailed) {
      // Which of the many files failed, with the system's reason.
      if (error != nullptr) *error = path + ": " + *error;
      return -1;
    }
    // A page without data is neither counted nor listed, and the loop goes on to the next.
    if (result == kTrvPlotWritten) {
      ++count;
      if (written != nullptr) written->push_back(path);
    }
  }
  return count;
}
