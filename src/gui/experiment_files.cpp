/*
 * Carries out the new, open, save and quit actions of the main window and keeps its recent-files
 * menu. A file dialog may answer after the function that opened it has returned, so the rest of an
 * action travels along as a callback. Actions that would lose unsaved work pass theirs to
 * TrvProceedAfterUnsavedChanges, which runs it at once, after a successful save, or not at all.
 * They share two fields of the state: experimentPath, where empty means that Save has to ask for a
 * file, and unsavedChanges, which a successful save clears.
 */
#include "gui/experiment_files.h"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/callback_guard.h"
#include "gui/experiment_opening.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window_handlers.h"
#include "gui/main_window_refresh.h"
#include "gui/results_views.h"
#include "gui/screen_size.h"
#include "gui/translation.h"
#include "gui/widget_lookup.h"
#include "gui/window_controls.h"
#include "numerics/safe_file_name.h"

namespace {

std::string CurrentFolder() {
  gchar* current = g_get_current_dir();
  std::string folder = current;
  g_free(current);
  return folder;
}

std::string Join(const std::string& folder, const std::string& name) {
  gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
  std::string joined = path;
  g_free(path);
  return joined;
}

// The recent-files menu offers only experiment files.
void OnRecentChosen(GtkRecentChooser* chooser, gpointer data) {
  TrvGuard("on_recent1_item_activated", [&] {
    TrvGuiState* state = static_cast<TrvGuiState*>(data);
    gchar* uri = gtk_recent_chooser_get_current_uri(chooser);
    // A URI that names no local file gives null here, which becomes an empty path and ends the
    // handler quietly.
    gchar* file = uri == nullptr ? nullptr : g_filename_from_uri(uri, nullptr, nullptr);
    const std::string path = file == nullptr ? "" : file;
    g_free(file);
    g_free(uri);
    if (path.empty()) return;
    // The path is captured by value because a Save As dialog may delay the opening until this
    // handler has long returned.
    TrvProceedAfterUnsavedChanges(*state, [state, path] { TrvOpenExperimentFile(*state, path); });
  });
}

// The File menu's "Open Recent" item, made on first use.
GtkWidget* RecentItem(TrvGuiState& state) {
  if (GtkWidget* item = TrvControl(state, "recent1")) return item;
  GtkWidget* fileMenu = TrvControl(state, "menuitem4_menu");
  if (fileMenu == nullptr) return nullptr;
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(_("Open _Recent"));
  // Just below Open.
  gtk_menu_shell_insert(GTK_MENU_SHELL(fileMenu), item, 2);
  // Registered under the name looked up at the top, so a later call finds this item instead of
  // inserting a second one.
  TrvRegisterWidget(state.mainWindow, item, "recent1");
  gtk_widget_show(item);
  return item;
}

// The menu and TrvNoteRecentFile both get their manager here, so files are noted in the same list
// that the menu shows. A null recentFiles means GTK's default manager.
GtkRecentManager* RecentManager(const TrvGuiState& state) {
  return state.recentFiles != nullptr ? state.recentFiles : gtk_recent_manager_get_default();
}

}  // namespace

void TrvUseRecentFiles(TrvGuiState& state, GtkRecentManager* manager) {
  state.recentFiles = manager;
  GtkWidget* item = RecentItem(state);
  if (item == nullptr) return;
  GtkWidget* recent = gtk_recent_chooser_menu_new_for_manager(RecentManager(state));
  GtkRecentChooser* chooser = GTK_RECENT_CHOOSER(recent);
  GtkRecentFilter* filter = gtk_recent_filter_new();
  gtk_recent_filter_set_name(filter, _("Experiment files"));
  gtk_recent_filter_add_pattern(filter, "*.trv");
  gtk_recent_chooser_set_filter(chooser, filter);
  gtk_recent_chooser_set_sort_type(chooser, GTK_RECENT_SORT_MRU);
  gtk_recent_chooser_set_limit(chooser, 10);
  gtk_recent_chooser_set_local_only(chooser, TRUE);
  gtk_recent_chooser_set_show_not_found(chooser, FALSE);
  // Setting the submenu replaces an earlier one, so this function can be called again to switch
  // managers.
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), recent);
  TrvRegisterWidget(state.mainWindow, recent, "recent1_menu");
  gtk_widget_show_all(recent);
  g_signal_connect(recent, "item-activated", G_CALLBACK(OnRecentChosen), &state);
}

void TrvNoteRecentFile(const TrvGuiState& state, const std::string& path) {
  // g_filename_to_uri accepts absolute paths only, so a relative one is first resolved against the
  // current folder.
  gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  // A path that cannot be made into a URI is left out of the menu without a message; the save or
  // load it belongs to is not affected.
  if (uri != nullptr) gtk_recent_manager_add_item(RecentManager(state), uri);
  g_free(uri);
  g_free(absolute);
}

namespace {

// Choosing another form gives the typed name that form's extension ("Raw_data.m" becomes
// "Raw_data.mat"); the extension of each filter rides on it.
void OnFormChosen(GObject* object, GParamSpec*, gpointer) {
  TrvGuard("on_save_form_chosen", [&] {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    gchar* typed = gtk_file_chooser_get_filename(chooser);
    if (filter == nullptr || typed == nullptr) {
      // typed may be null here, which g_free accepts.
      g_free(typed);
      return;
    }
    // Borrowed from the filter, which frees it; it must not be freed here.
    const char* extension =
        static_cast<const char*>(g_object_get_data(G_OBJECT(filter), "trv-extension"));
    gchar* base = g_path_get_basename(typed);
    std::string name = base;
    g_free(base);
    g_free(typed);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "run.1.m" becomes "run.1". A dot in first place is part of the
    // name, so ".m" keeps it.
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
    // The filter gets its own copy of the extension because the request that holds forms may be
    // gone when the user picks another filter.
    g_object_set_data_full(G_OBJECT(filter), "trv-extension", g_strdup(form.second.c_str()),
                           g_free);
    gtk_file_chooser_add_filter(chooser, filter);
    // The first form is selected before the signal is connected below, so this selection does not
    // rewrite the proposed name.
    if (&form == &forms.front()) gtk_file_chooser_set_filter(chooser, filter);
  }
  if (!forms.empty())
    g_signal_connect(chooser, "notify::filter", G_CALLBACK(OnFormChosen), nullptr);
}

}  // namespace

void TrvChooseFile(TrvGuiState& state, const TrvFileRequest& request,
                   const std::function<void(const std::string& path)>& chosen) {
  // A chooser set in the state replaces the dialogs entirely. In either case the caller must not
  // rely on chosen having run when this returns.
  if (state.chooseFile) {
    state.chooseFile(state, request, chosen);
    return;
  }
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
}

std::string TrvDataFolder(TrvGuiState& state, const std::string& subfolder) {
  const std::string folder = Join(CurrentFolder(), subfolder);
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    // Read before anything else is called, since building the message could overwrite errno.
    const std::string reason = std::strerror(errno);
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not create the folder ")) + folder + ": " + reason);
    // Empty tells the caller to stop; the user has already been told why. A folder that exists
    // already counts as success.
    return "";
  }
  return folder;
}

std::string TrvExperimentFileName(const std::string& name, const std::string& extension) {
  std::string safe = TrvSafeFileName(name);
  // A leading dot would hide the file; nothing left would leave only the extension.
  if (!safe.empty() && safe[0] == '.') safe[0] = '_';
  // With ".trv" as the extension, an empty name gives "Experiment.trv", and a cleaned name of
  // ".pilot" gives "_pilot.trv".
  if (safe.empty()) safe = "Experiment";
  return safe + extension;
}

bool TrvSaveExperimentTo(TrvGuiState& state, const std::string& path) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return false;
  gchar* folder = g_path_get_dirname(path.c_str());
  // The result is not checked: if the folder is missing, the save below fails and reports its
  // reason.
  g_mkdir_with_parents(folder, 0755);
  g_free(folder);
  std::string reason;
  if (experiment->SaveToFile(path, &reason) != 1) {
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not save the experiment to ")) + path + ": " + reason);
    return false;
  }
  // Path and flag change only after a successful write. After a failure the experiment still
  // counts as unsaved and keeps its former file, so New, Open or Quit will ask again.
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

void TrvSaveExperimentAs(TrvGuiState& state, const std::function<void()>& saved) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  // The folder is made before the dialog that starts in it; a failure has been reported and ends
  // the action.
  if (TrvDataFolder(state, "Experiments").empty()) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  TrvFileRequest request;
  request.save = true;
  request.subfolder = "Experiments";
  request.proposedName =
      TrvExperimentFileName(general.GetExperimentName(), general.GetFileExtension());
  // The callback can outlive this call, so it holds the state's address and a copy of saved; the
  // state must outlive the dialog.
  TrvGuiState* s = &state;
  TrvChooseFile(state, request, [s, saved](const std::string& path) {
    // saved runs after a successful write only, so an action waiting on it does not go on when the
    // file could not be written.
    if (TrvSaveExperimentTo(*s, path) && saved) saved();
  });
}

// Runs proceed now, later or not at all, so whatever depends on it belongs inside proceed and not
// after the call.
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
      proceed();
      break;
    case TrvMessageDialogs::Choice::kSave:
      if (state.experimentPath.empty()) {
        // Without a file the answer has to wait for the dialog, so proceed is handed on and runs
        // once the file is written.
        TrvSaveExperimentAs(state, proceed);
      } else if (TrvSaveExperimentTo(state, state.experimentPath)) {
        // A failed save stops here, which keeps the unsaved experiment from being replaced.
        proceed();
      }
      break;
    case TrvMessageDialogs::Choice::kCancel:
      break;
  }
}

void TrvNewExperiment(TrvGuiState& state) {
  TrvGuiState* s = &state;
  // Held as a callback because it may have to wait for a Save As dialog. The path is cleared so
  // that the next Save asks for a file instead of overwriting the previous experiment's, and the
  // views are refreshed last, when the state is complete.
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
  // With unsaved changes the user is asked about saving; without them a plain confirmation is
  // still needed, because the results on screen go too.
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
    TrvFileRequest request;
    request.subfolder = "Experiments";
    TrvChooseFile(*s, request, [s](const std::string& path) { TrvOpenExperimentFile(*s, path); });
  });
}

bool TrvConfirmQuit(TrvGuiState& state) {
  if (!state.unsavedChanges || TrvCurrentExperiment(state) == nullptr) {
    return state.messages.ask(_("Are you sure you want to quit Tarvik?"));
  }
  // Cleared first, so that an earlier confirmation cannot count as the answer to this question.
  state.quitConfirmed = false;
  TrvGuiState* s = &state;
  // A Save As dialog answers later: the loop then ends once the file is saved.
  TrvProceedAfterUnsavedChanges(state, [s] {
    s->quitConfirmed = true;
    // gtk_main_quit needs a running main loop, hence the test of the level.
    if (gtk_main_level() > 0) gtk_main_quit();
  });
  // True when the answer came at once, by discarding or by saving to the known file. With a Save
  // As dialog still open, or after Cancel, it is false and the callback above ends the loop if a
  // save follows.
  return state.quitConfirmed;
}

void TrvConnectFileHandlers(TrvGuiState& state) {
  TrvUseRecentFiles(state, state.recentFiles);
  for (const char* name : {"new1", "bToolNew"}) {
    // Menu items emit "activate" and tool buttons "clicked"; the first letter tells them apart,
    // since the button names here begin with 'b'. The loops below do the same.
    TrvConnectHandler(state, name, name[0] == 'n' ? "activate" : "clicked",
                      [](TrvGuiState& s, GtkWidget*) { TrvNewExperiment(s); });
  }
  for (const char* name : {"open1", "bToolOpen"}) {
    TrvConnectHandler(state, name, name[0] == 'o' ? "activate" : "clicked",
                      [](TrvGuiState& s, GtkWidget*) { TrvOpenExperiment(s); });
  }
  for (const char* name : {"save1", "bToolSave"}) {
    TrvConnectHandler(state, name, name[0] == 's' ? "activate" : "clicked",
                      [](TrvGuiState& s, GtkWidget*) { TrvSaveExperiment(s); });
  }
  for (const char* name : {"save_as1", "bToolSaveAs"}) {
    TrvConnectHandler(state, name, name[0] == 's' ? "activate" : "clicked",
                      [](TrvGuiState& s, GtkWidget*) { TrvSaveExperimentAs(s); });
  }
}
