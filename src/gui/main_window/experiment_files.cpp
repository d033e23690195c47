#include "gui/main_window/experiment_files.h"

#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/callback_guard.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/dialogs/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/recent_files.h"
#include "gui/main_window/recovery.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/screen_size.h"
#include "gui/main_window/window_controls.h"
#include "numerics/safe_file_name.h"

namespace {

// Choosing another form gives the typed name that form's extension ("Raw_data.m" becomes
// "Raw_data.mat"); the extension of each filter rides on it.
void OnFormChosen(GObject* object, GParamSpec*, gpointer) {
  TrvGuard("on_save_form_chosen", [&] {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    gchar* typed = gtk_file_chooser_get_filename(chooser);
    if (filter == nullptr || typed == nullptr) {
      g_free(typed);
      return;
    }
    const char* extension =
        static_cast<const char*>(g_object_get_data(G_OBJECT(filter), "trv-extension"));
    gchar* base = g_path_get_basename(typed);
    std::string name = base;
    g_free(base);
    g_free(typed);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    gtk_file_chooser_set_current_name(chooser, (name + extension).c_str());
  });
}

void OfferForms(GtkFileChooser* chooser,
                const std::vector<std::pair<std::string, std::string>>& forms) {
  for (const auto& form : forms) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, form.first.c_str());
    gtk_file_filter_add_pattern(filter, ("*" + form.second).c_str());
    g_object_set_data_full(G_OBJECT(filter), "trv-extension", g_strdup(form.second.c_str()),
                           g_free);
    gtk_file_chooser_add_filter(chooser, filter);
    if (&form == &forms.front()) gtk_file_chooser_set_filter(chooser, filter);
  }
  if (!forms.empty())
    g_signal_connect(chooser, "notify::filter", G_CALLBACK(OnFormChosen), nullptr);
}

}  // namespace

void TrvChooseFile(TrvGuiState& state, const TrvFileRequest& request,
                   const std::function<void(const std::string& path)>& chosen) {
  if (state.chooseFile) state.chooseFile(state, request, chosen);
}

void TrvChooseFileInDialog(TrvGuiState& state, const TrvFileRequest& request,
                           const std::function<void(const std::string& path)>& chosen) {
  // What the chosen file is for travels with the dialog, so another dialog opened meanwhile
  // cannot change it; modal, so none can be opened meanwhile anyway.
  if (request.save) {
    TrvShowSaveDialog(state, request.subfolder, request.proposedName, chosen);
    if (state.saveDialog != nullptr) gtk_window_set_modal(GTK_WINDOW(state.saveDialog), TRUE);
    if (state.saveDialog != nullptr) OfferForms(GTK_FILE_CHOOSER(state.saveDialog), request.forms);
  } else {
    TrvShowOpenDialog(state, request.subfolder, chosen);
    if (state.openDialog != nullptr) gtk_window_set_modal(GTK_WINDOW(state.openDialog), TRUE);
  }
  GtkWidget* dialog = request.save ? state.saveDialog : state.openDialog;
  if (dialog != nullptr && !request.filterPattern.empty()) {
    TrvOfferFileFilter(dialog, request.filterName, request.filterPattern);
  }
}

std::string TrvDataFolder(TrvGuiState& state, const std::string& subfolder) {
  const std::string folder = TrvInCurrentFolder(subfolder);
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    const std::string reason = std::strerror(errno);
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not create the folder ")) + folder + ": " + reason);
    return "";
  }
  return folder;
}

std::string TrvExperimentFileName(const std::string& name, const std::string& extension) {
  std::string safe = TrvSafeFileName(name);
  // A leading dot would hide the file; nothing left would leave only the extension.
  if (!safe.empty() && safe[0] == '.') safe[0] = '_';
  if (safe.empty()) safe = "Experiment";
  return safe + extension;
}

bool TrvSaveExperimentTo(TrvGuiState& state, const std::string& path) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return false;
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0755);
  g_free(folder);
  std::string reason;
  if (experiment->SaveToFile(path, &reason) != 1) {
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not save the experiment to ")) + path + ": " + reason);
    return false;
  }
  TrvDropRecovery(state, path);
  state.experimentPath = path;
  state.unsavedChanges = false;
  TrvNoteRecentFile(state, path);
  TrvRefreshTitle(state);
  TrvSetStatus(state, std::string(_("Saved ")) + path);
  return true;
}

void TrvSaveExperiment(TrvGuiState& state) {
  if (state.saveDialog != nullptr) gtk_widget_destroy(state.saveDialog);
  if (state.experimentPath.empty()) {
    TrvSaveExperimentAs(state);
    return;
  }
  TrvSaveExperimentTo(state, state.experimentPath);
}

std::string TrvWithExtension(const std::string& path, const std::string& extension) {
  if (extension.empty() || path.size() < extension.size()) return path + extension;
  gchar* tail = g_ascii_strdown(path.c_str() + path.size() - extension.size(), -1);
  gchar* wanted = g_ascii_strdown(extension.c_str(), -1);
  const bool has = std::strcmp(tail, wanted) == 0;
  g_free(tail);
  g_free(wanted);
  return has ? path : path + extension;
}

TrvFileRequest TrvExperimentFileRequest(const TrvGuiState& state, bool save) {
  TrvFileRequest request;
  request.save = save;
  // Where the experiment came from, else the experiments folder.
  if (!state.experimentPath.empty()) {
    request.subfolder = TrvFolderOf(state.experimentPath);
  } else {
    request.subfolder = "Experiments";
  }
  request.filterName = _("Experiment files");
  request.filterPattern = "*.trv";
  return request;
}

void TrvSaveExperimentAs(TrvGuiState& state, const std::function<void()>& saved) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  TrvFileRequest request = TrvExperimentFileRequest(state, true);
  request.proposedName =
      TrvExperimentFileName(general.GetExperimentName(), general.GetFileExtension());
  TrvGuiState* s = &state;
  const std::string extension = general.GetFileExtension();
  TrvChooseFile(state, request, [s, saved, extension](const std::string& chosen) {
    // The chooser confirmed replacing the name typed, not the one with the extension added.
    const std::string path = TrvWithExtension(chosen, extension);
    if (path != chosen && g_file_test(path.c_str(), G_FILE_TEST_EXISTS) &&
        !s->messages.ask(std::string(_("The file already exists. Replace it?")) + "\n" + path)) {
      return;
    }
    if (TrvSaveExperimentTo(*s, path) && saved) saved();
  });
}

void TrvProceedAfterUnsavedChanges(TrvGuiState& state, const std::function<void()>& proceed) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  if (!state.unsavedChanges) {
    proceed();
    return;
  }
  const std::string question = std::string(_("Save changes to ")) +
                               experiment->GetGeneralSettings()->GetExperimentName() + "?";
  switch (state.messages.askSaveChanges(question)) {
    case TrvMessageDialogs::Choice::kDiscard:
      TrvDropRecovery(state, state.experimentPath);
      proceed();
      break;
    case TrvMessageDialogs::Choice::kSave:
      if (state.experimentPath.empty()) {
        TrvSaveExperimentAs(state, proceed);
      } else if (TrvSaveExperimentTo(state, state.experimentPath)) {
        proceed();
      }
      break;
    case TrvMessageDialogs::Choice::kCancel:
      break;
  }
}

void TrvNewExperiment(TrvGuiState& state) {
  TrvGuiState* s = &state;
  auto renew = [s] {
    s->controller->NewExperiment();
    // The analysis engine keeps the old experiment's results; they are not this one's.
    s->controller->ClearResults();
    s->experimentPath.clear();
    s->unsavedChanges = false;
    if (s->mainWindow != nullptr)
      TrvStoreScreenSize(s->mainWindow, *s->controller->GetExperiment());
    TrvRefreshMainWindow(*s);
    TrvRebuildRawResultsView(*s);
  };
  if (state.unsavedChanges) {
    TrvProceedAfterUnsavedChanges(state, renew);
  } else if (state.messages.ask(_("This will erase the current (unsaved) experiment settings and "
                                  "results, Are you sure you want to continue?"))) {
    renew();
  }
}

void TrvOpenExperiment(TrvGuiState& state) {
  TrvGuiState* s = &state;
  TrvProceedAfterUnsavedChanges(state, [s] {
    TrvChooseFile(*s, TrvExperimentFileRequest(*s, false),
                  [s](const std::string& path) { TrvOpenExperimentFile(*s, path); });
  });
}

bool TrvConfirmQuit(TrvGuiState& state) {
  if (!state.unsavedChanges || TrvCurrentExperiment(state) == nullptr) {
    return state.messages.ask(_("Are you sure you want to quit Tarvik?"));
  }
  state.quitConfirmed = false;
  TrvGuiState* s = &state;
  // A Save As dialog answers later: the loop then ends once the file is saved.
  TrvProceedAfterUnsavedChanges(state, [s] {
    s->quitConfirmed = true;
    if (gtk_main_level() > 0) gtk_main_quit();
  });
  return state.quitConfirmed;
}

void TrvConnectFileHandlers(TrvGuiState& state) {
  TrvUseRecentFiles(state, state.recentFiles);
  struct Action {
    const char* name;
    const char* signal;
    void (*run)(TrvGuiState& state);
  };
  const Action actions[] = {
      {"new1", "activate", TrvNewExperiment},
      {"bToolNew", "clicked", TrvNewExperiment},
      {"open1", "activate", TrvOpenExperiment},
      {"bToolOpen", "clicked", TrvOpenExperiment},
      {"save1", "activate", TrvSaveExperiment},
      {"bToolSave", "clicked", TrvSaveExperiment},
      {"save_as1", "activate", [](TrvGuiState& s) { TrvSaveExperimentAs(s); }},
      {"bToolSaveAs", "clicked", [](TrvGuiState& s) { TrvSaveExperimentAs(s); }},
  };
  for (const Action& action : actions) {
    auto run = action.run;
    TrvConnectHandler(state, action.name, action.signal,
                      [run](TrvGuiState& s, GtkWidget*) { run(s); });
  }
}
