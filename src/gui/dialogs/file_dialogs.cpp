/*
 * Builds the open and save choosers and hands the chosen path to a callback. Both show functions
 * destroy the previous dialog of their kind, record the new one in the shared state and let
 * Present attach the callback, the handlers and the starting folder. They return as soon as the
 * dialog is shown; the answer arrives later in OnResponse, which closes the dialog before running
 * the callback. ForgetDialog clears the record whichever way a dialog is destroyed.
 */
#include "gui/dialogs/file_dialogs.h"

#include "gui/common/callback_guard.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"

namespace {

const char kChosenKey[] = "TrvFileChosen";

// Builds what both choosers have in common. The accepting button comes from the caller, since its
// caption differs, and is packed into the dialog here.
GtkWidget* FileDialog(const char* name, const char* title, GtkFileChooserAction action,
                      const char* actionAreaName, const char* cancelName, GtkWidget* ok,
                      const char* okName) {
  // Created without buttons, so that the ones added below can be registered under names, and
  // without a parent, which Present sets.
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title, nullptr, action, nullptr, nullptr);
  TrvRegisterWidget(dialog, dialog, name);
  gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);
  GtkWidget* actionArea = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
  TrvRegisterWidget(dialog, actionArea, actionAreaName);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(actionArea), GTK_BUTTONBOX_END);

  GtkWidget* cancel = gtk_button_new_from_stock(GTK_STOCK_CANCEL);
  TrvRegisterWidget(dialog, cancel, cancelName);
  gtk_widget_show(cancel);
  // The response id given with each button is what OnResponse receives when it is clicked.
  gtk_dialog_add_action_widget(GTK_DIALOG(dialog), cancel, GTK_RESPONSE_CANCEL);
  TrvRegisterWidget(dialog, ok, okName);
  // The order matters: a widget must be able to be the default, and already be inside the window,
  // before it can grab the default. Enter then activates it.
  gtk_widget_set_can_default(ok, TRUE);
  gtk_widget_show(ok);
  gtk_dialog_add_action_widget(GTK_DIALOG(dialog), ok, GTK_RESPONSE_OK);
  gtk_widget_grab_default(ok);
  return dialog;
}

// Serves both kinds of dialog, so it checks both records. The comparison leaves a record alone
// when it holds another dialog.
void ForgetDialog(GtkWidget* dialog, gpointer data) {
  TrvGuiState* state = static_cast<TrvGuiState*>(data);
  if (state->openDialog == dialog) state->openDialog = nullptr;
  if (state->saveDialog == dialog) state->saveDialog = nullptr;
}

void OnResponse(GtkDialog* dialog, gint response, gpointer) {
  TrvGuard("on_file_dialog_response", [&] {
    if (response != GTK_RESPONSE_OK) {
      // Cancel closes; the close box has already closed it (GTK_RESPONSE_DELETE_EVENT).
      if (response != GTK_RESPONSE_DELETE_EVENT) gtk_widget_destroy(GTK_WIDGET(dialog));
      return;
    }
    gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (file == nullptr) return;  // nothing chosen yet: the dialog stays
    // Copied so that the GLib string can be freed at once and the path survives the dialog.
    const std::string path = file;
    g_free(file);
    // A copy, not a reference: the stored function belongs to the dialog and may be deleted with
    // it on the next line, before it is called.
    const TrvFileChosen chosen =
        *static_cast<TrvFileChosen*>(g_object_get_data(G_OBJECT(dialog), kChosenKey));
    // Closed first, so that the messages the action shows are not hidden behind it.
    gtk_widget_destroy(GTK_WIDGET(dialog));
    // An empty function is skipped. By now ForgetDialog has cleared the record, so the callback
    // may itself open another dialog of the same kind.
    if (chosen) chosen(path);
  });
}

// The current folder's subfolder, when there is one; otherwise the current folder.
void EnterSubfolder(GtkWidget* dialog, const std::string& subfolder) {
  const std::string folder = TrvInCurrentFolder(subfolder);
  // A plain file of that name fails this test too, and the dialog then starts in the current
  // folder.
  const bool exists = g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog),
                                      exists ? folder.c_str() : TrvCurrentFolder().c_str());
}

void Present(TrvGuiState& state, GtkWidget* dialog, const std::string& subfolder,
             TrvFileChosen chosen) {
  // The function moves to the heap and belongs to the dialog, which deletes it when it is
  // finalized.
  g_object_set_data_full(G_OBJECT(dialog), kChosenKey, new TrvFileChosen(std::move(chosen)),
                         [](gpointer data) { delete static_cast<TrvFileChosen*>(data); });
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), nullptr);
  // The handler keeps the address of state, so state must outlive the dialog.
  g_signal_connect(dialog, "destroy", G_CALLBACK(ForgetDialog), &state);
  if (state.mainWindow != nullptr) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(state.mainWindow));
  }
  EnterSubfolder(dialog, subfolder);
  gtk_widget_show(dialog);
}

}  // namespace

GtkWidget* create_fileOpenDialog() {
  return FileDialog("fileOpenDialog", _("Tarvik: Load Experiment"), GTK_FILE_CHOOSER_ACTION_OPEN,
                    "dialog_action_area1", "bFileOpenCancel",
                    gtk_button_new_from_stock(GTK_STOCK_OPEN), "bFileOpen");
}

GtkWidget* create_fileSaveDialog() {
  GtkWidget* dialog =
      FileDialog("fileSaveDialog", _("Tarvik: Save Experiment/Data"), GTK_FILE_CHOOSER_ACTION_SAVE,
                 "dialog_action_area2", "bFileSaveCancel", gtk_button_new_with_mnemonic(_("_Save")),
                 "bFileSave");
  // An experiment file holds runs that cannot be repeated: never replace one unasked.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  return dialog;
}

void TrvShowOpenDialog(TrvGuiState& state, const std::string& subfolder, TrvFileChosen chosen) {
  // Destroying a dialog emits no response, so the callback of the replaced one is dropped without
  // running. ForgetDialog clears the record before the new dialog is stored in it.
  if (state.openDialog != nullptr) gtk_widget_destroy(state.openDialog);
  state.openDialog = create_fileOpenDialog();
  Present(state, state.openDialog, subfolder, std::move(chosen));
}

// Each call adds two more filters to the chooser, so it is meant to be called once per dialog. The
// pattern is a shell-style glob: "*.txt" accepts "run.txt" but not "run.dat".
void TrvOfferFileFilter(GtkWidget* dialog, const std::string& name, const std::string& pattern) {
  GtkFileFilter* files = gtk_file_filter_new();
  gtk_file_filter_set_name(files, name.c_str());
  gtk_file_filter_add_pattern(files, pattern.c_str());
  // The chooser takes over the new filter's floating reference, so nothing is released here.
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), files);
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, _("All files"));
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), all);
  // Adding filters only lists them; this makes the specific one the current choice instead of "All
  // files".
  gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog), files);
}

void TrvShowSaveDialog(TrvGuiState& state, const std::string& subfolder,
                       const std::string& proposedName, TrvFileChosen chosen) {
  if (state.saveDialog != nullptr) gtk_widget_destroy(state.saveDialog);
  state.saveDialog = create_fileSaveDialog();
  GtkWidget* dialog = state.saveDialog;
  Present(state, dialog, subfolder, std::move(chosen));
  // The proposal is only text in the name field, so no such file needs to exist. An empty proposal
  // leaves the field as the chooser made it.
  if (!proposedName.empty()) {
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), proposedName.c_str());
  }
}
