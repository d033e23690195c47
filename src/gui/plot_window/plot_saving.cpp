#include "gui/plot_window/plot_saving.h"

#include <gtk/gtk.h>

#include <cerrno>
#include <memory>

#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"
#include "gui/common/callback_guard.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/dialogs/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_page_queries.h"
#include "render/plot_export.h"
#include "render/plot_page.h"

namespace {

using AreaSize = TrvPlotAreaSize;

TrvPlotter* Plotter(const TrvGuiState& state) {
  return TrvPlotWindowPlotter(state);
}

TrvPlotPage PageShown(const TrvGuiState& state) {
  return TrvPlotWindowPage(state, state.plot.page);
}

// Why the page cannot be saved at size (already translated), or empty when it can.
std::string NothingToSave(const TrvGuiState& state, const TrvPlotPage& page, const AreaSize& size) {
  const TrvPlotter* plotter = Plotter(state);
  if (plotter == nullptr || !TrvPlotAreaLargeEnough(*plotter, size)) {
    return _("The plot area is too small for a picture; nothing was saved.");
  }
  if (!TrvPlotPageHasData(state, page, size)) return _("This page has no plot; nothing was saved.");
  return "";
}

// Writes page at size to path through the picture writer, so nothing lying over the window
// can end up in the file.
bool WritePicture(TrvGuiState& state, const TrvPlotPage& page, const AreaSize& size,
                  const std::string& path) {
  const std::string nothing = NothingToSave(state, page, size);
  if (!nothing.empty()) {
    TrvShowPlotWindowStatus(state, nothing);
    return false;
  }
  std::string error;
  const int result =
      TrvWritePlotPicture(*Plotter(state), page, size.width, size.height, path, &error);
  if (result == kTrvPlotNoData) {
    TrvShowPlotWindowStatus(state, _("This page has no plot; nothing was saved."));
    return false;
  }
  if (result != kTrvPlotWritten) {
    TrvShowPlotWindowError(state, std::string(_("Could not save the plot:")) + "\n" + error);
    return false;
  }
  TrvShowPlotWindowStatus(state, std::string(_("Plot saved as ")) + path);
  return true;
}

// The current folder's "Plots", made when missing; empty (after an error box) when it cannot
// be made.
std::string PlotsFolder(TrvGuiState& state) {
  const std::string result = TrvInCurrentFolder("Plots");
  if (g_mkdir_with_parents(result.c_str(), 0755) != 0 ||
      !g_file_test(result.c_str(), G_FILE_TEST_IS_DIR)) {
    const int reason = errno;
    TrvShowPlotWindowError(state, std::string(_("Could not save the plot:")) + "\n" + result +
                                      ": " + g_strerror(reason != 0 ? reason : ENOTDIR));
    return "";
  }
  return result;
}

// The page shown and the drawing area's size, when there is an experiment and a picture to
// save; otherwise false, after saying why in the status bar (and no folder made for it).
bool PictureToSave(const TrvGuiState& state, TrvPlotPage& page, AreaSize& size) {
  const TrvPlotter* plotter = Plotter(state);
  if (plotter == nullptr || plotter->GetExperiment() == nullptr) return false;
  page = PageShown(state);
  size = TrvPlotWindowAreaSize(state);
  const std::string nothing = NothingToSave(state, page, size);
  if (nothing.empty()) return true;
  TrvShowPlotWindowStatus(state, nothing);
  return false;
}

}  // namespace

std::string TrvPlotWindowFileName(const TrvGuiState& state) {
  const TrvPlotter* plotter = Plotter(state);
  const TrvExperimentSettings* experiment = plotter == nullptr ? nullptr : plotter->GetExperiment();
  const std::string name =
      experiment == nullptr ? "" : experiment->GetGeneralSettings()->GetExperimentName();
  return TrvPlotFileName(name, TrvPlotPageName(PageShown(state)));
}

bool TrvWritePlotWindowPicture(TrvGuiState& state, const std::string& path) {
  return WritePicture(state, PageShown(state), TrvPlotWindowAreaSize(state), path);
}

void TrvSavePlotWindow(TrvGuiState& state) {
  try {
    TrvPlotPage page;
    AreaSize size;
    if (!PictureToSave(state, page, size)) return;
    const std::string folder = PlotsFolder(state);
    if (folder.empty()) return;
    gchar* path = g_build_filename(folder.c_str(), TrvPlotWindowFileName(state).c_str(), nullptr);
    const std::string file = path;
    g_free(path);
    WritePicture(state, page, size, file);
  } catch (...) {
    TrvShowPlotWindowError(state, _("Error: Unable to save plot"));
  }
}

namespace {

struct PictureType {
  const char* name;
  const char* pattern;
  const char* extension;
};

// The formats the picture writer knows; PDF and SVG keep the lines as vectors for papers.
const PictureType kPictureTypes[] = {
    {N_("PNG image"), "*.png", ".png"},
    {N_("PDF document"), "*.pdf", ".pdf"},
    {N_("SVG drawing"), "*.svg", ".svg"},
};

// What the Save As dialog remembers while it is open: the proposed name without extension
// and the extension of the type chosen.
struct SaveAsChoice {
  std::string stem;
  std::string extension = ".png";
};

const char kChoiceKey[] = "TrvPlotSaveAsChoice";

// Choosing a type proposes the plot's name with that type's extension.
void OnFilterChosen(GObject* dialog, GParamSpec*, gpointer) {
  TrvGuard("on_fileSaveDialog_filter_changed", [&] {
    auto* held = static_cast<std::shared_ptr<SaveAsChoice>*>(g_object_get_data(dialog, kChoiceKey));
    SaveAsChoice* choice = held == nullptr ? nullptr : held->get();
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
    if (choice == nullptr || filter == nullptr) return;
    const char* chosen = gtk_file_filter_get_name(filter);
    for (const PictureType& type : kPictureTypes) {
      if (chosen != nullptr && std::string(chosen) == _(type.name)) {
        choice->extension = type.extension;
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog),
                                          (choice->stem + type.extension).c_str());
      }
    }
  });
}

void OfferPictureTypes(GtkWidget* dialog, std::shared_ptr<SaveAsChoice> choice) {
  for (const PictureType& type : kPictureTypes) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, _(type.name));
    gtk_file_filter_add_pattern(filter, type.pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  // Shared with the dialog's file action, which runs after the dialog has gone.
  g_object_set_data_full(
      G_OBJECT(dialog), kChoiceKey, new std::shared_ptr<SaveAsChoice>(std::move(choice)),
      [](gpointer data) { delete static_cast<std::shared_ptr<SaveAsChoice>*>(data); });
  g_signal_connect(dialog, "notify::filter", G_CALLBACK(OnFilterChosen), nullptr);
}

}  // namespace

void TrvSavePlotWindowAs(TrvGuiState& state) {
  // The picture asked for is the one shown now, whatever happens while the dialog is open.
  TrvPlotPage page;
  AreaSize size;
  if (!PictureToSave(state, page, size)) return;
  const std::string proposed = TrvPlotWindowFileName(state);
  auto choice = std::make_shared<SaveAsChoice>();
  choice->stem = proposed.substr(0, proposed.size() - 4);  // without ".png"
  TrvGuiState* shared = &state;
  TrvShowSaveDialog(
      state, "Plots", proposed, [shared, page, size, choice](const std::string& path) {
        // A name without a known extension is written in the type chosen.
        const std::string file = TrvPictureFormatOf(path) == TrvPictureFormat::kUnknown
                                     ? path + choice->extension
                                     : path;
        WritePicture(*shared, page, size, file);
      });
  if (state.saveDialog == nullptr) return;
  OfferPictureTypes(state.saveDialog, choice);
  if (state.plot.window != nullptr) {
    gtk_window_set_transient_for(GTK_WINDOW(state.saveDialog), GTK_WINDOW(state.plot.window));
  }
}
