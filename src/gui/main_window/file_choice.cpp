/*
 * Gets a path from the user and hands it to a callback. TrvChooseFile only forwards to the hook in
 * the state; TrvChooseFileInDialog is the implementation with real GTK choosers, which first shows
 * the dialog and then makes it modal and adds the filters to the widget it finds in the state. For
 * a save with several file forms, each form is a filter carrying its extension, and switching
 * filters rewrites the typed name.
 */
#include "gui/main_window/file_choice.h"

#include <utility>
#include <vector>

#include "gui/common/callback_guard.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/dialogs/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window/file_names.h"

namespace {

// Choosing another form gives the typed name that form's extension ("Raw_data.m" becomes
// "Raw_data.mat"); the extension of each filter rides on it.
void OnFormChosen(GObject* object, GParamSpec*, gpointer) {
  TrvGuard("on_save_form_chosen", [&] {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    // GTK returns a newly allocated string or null, so it is freed on both ways out; g_free
    // accepts null.
    gchar* typed = gtk_file_chooser_get_filename(chooser);
    if (filter == nullptr || typed == nullptr) {
      g_free(typed);
      return;
    }
    const char* extension =
        static_cast<const char*>(g_object_get_data(G_OBJECT(filter), "trv-extension"));
    std::string name = TrvBaseNameOf(typed);
    g_free(typed);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "run.v2.m" becomes "run.v2". A dot in first place is part of
    // the name, so ".m" is kept whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    // This call takes a bare name, not a path, which is why the folder was stripped above; the
    // chooser stays in its current folder.
    gtk_file_chooser_set_current_name(chooser, (name + extension).c_str());
  });
}

void OfferForms(GtkFileChooser* chooser,
                const std::vector<std::pair<std::string, std::string>>& forms) {
  for (const auto& form : forms) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, form.first.c_str());
    gtk_file_filter_add_pattern(filter, ("*" + form.second).c_str());
    // The filter owns its own copy of the extension, freed with it, because the request's forms
    // need not live as long as the dialog.
    g_object_set_data_full(G_OBJECT(filter), "trv-extension", g_strdup(form.second.c_str()),
                           g_free);
    gtk_file_chooser_add_filter(chooser, filter);
    // The first form is recognised by its address, which works only while the loop variable is a
    // reference; a copy would never match.
    if (&form == &forms.front()) gtk_file_chooser_set_filter(chooser, filter);
  }
  // Connected after the loop, so that selecting the first form there does not already rewrite the
  // proposed name.
  if (!forms.empty())
    g_signal_connect(chooser, "notify::filter", G_CALLBACK(OnFormChosen), nullptr);
}

}  // namespace

void TrvChooseFile(TrvGuiState& state, const TrvFileRequest& request,
                   const std::function<void(const std::string& path)>& chosen) {
  // With no hook installed nothing is asked and chosen is dropped without a call.
  if (state.chooseFile) state.chooseFile(state, request, chosen);
}

void TrvChooseFileInDialog(TrvGuiState& state, const TrvFileRequest& request,
                           const std::function<void(const std::string& path)>& chosen) {
  // What the chosen file is for travels with the dialog, so another dialog opened meanwhile
  // cannot change it; modal, so none can be opened meanwhile anyway.
  if (request.save) {
    TrvShowSaveDialog(state, request.subfolder, request.proposedName, chosen);
    // The dialog is read back from the state and may be null, hence the checks before it is used.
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

// Fills in folder and filter only; a proposed name for saving is left to the caller, as
// TrvSaveExperimentAs does.
TrvFileRequest TrvExperimentFileRequest(const TrvGuiState& state, bool save) {
  TrvFileRequest request;
  request.save = save;
  // Where the experiment came from, else the experiments folder.
  if (!state.experimentPath.empty()) {
    request.subfolder = TrvFolderOf(state.experimentPath);
  } else {
    request.subfolder = kTrvExperimentsFolder;
  }
  request.filterName = _("Experiment files");
  request.filterPattern = "*.trv";
  return request;
}
