/*
 * Connects the File menu and its toolbar buttons to the experiment actions and keeps the submenu
 * of recent files in step with a GtkRecentManager. TrvConnectFileHandlers is the entry point; it
 * sets up the submenu through TrvUseRecentFiles, which can be called again to follow another
 * manager. Each "changed" signal of the manager rebuilds the submenu from scratch. The signal
 * handlers hold a plain pointer to the state, so it must outlive the menu.
 */
#include "gui/main_window/file_menu.h"

#include <string>
#include <vector>

#include "gui/common/callback_guard.h"
#include "gui/gui_state.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/recent_files.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"

namespace {

// The first key holds the path on each menu item, the second the state on the submenu itself.
const char kRecentPathKey[] = "TrvRecentPath";
const char kRecentStateKey[] = "TrvRecentState";

void OnRecentChosen(GtkMenuItem* item, gpointer data) {
  TrvGuard("on_recent1_item_activated", [&] {
    TrvGuiState* state = static_cast<TrvGuiState*>(data);
    const char* chosen =
        static_cast<const char*>(g_object_get_data(G_OBJECT(item), kRecentPathKey));
    if (chosen == nullptr) return;
    // Copied because opening the file notes it as recent, which can rebuild the menu and destroy
    // this item together with its string. The callback may also run only after a Save As dialog.
    const std::string path = chosen;
    TrvProceedAfterUnsavedChanges(*state, [state, path] { TrvOpenExperimentFile(*state, path); });
  });
}

void FillRecentMenu(GtkWidget* menu, TrvGuiState& state) {
  // GTK returns a fresh list here, so destroying the children while walking it is fine; afterwards
  // only the list itself is freed.
  GList* old = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* item = old; item != nullptr; item = item->next) {
    gtk_widget_destroy(GTK_WIDGET(item->data));
  }
  g_list_free(old);
  const std::vector<TrvRecentEntry> entries = TrvRecentEntries(state);
  for (const TrvRecentEntry& entry : entries) {
    // A plain label: an underscore in a file name is no access key.
    GtkWidget* item = gtk_menu_item_new_with_label(entry.label.c_str());
    gtk_widget_set_tooltip_text(item, entry.path.c_str());
    // The item owns this copy of the path and frees it when destroyed, as entries is gone once
    // this function returns.
    g_object_set_data_full(G_OBJECT(item), kRecentPathKey, g_strdup(entry.path.c_str()), g_free);
    g_signal_connect(item, "activate", G_CALLBACK(OnRecentChosen), &state);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
  }
  // With no entries the parent item is greyed out instead of opening an empty submenu.
  if (GtkWidget* recent = TrvControl(state, trv_widget::kMenuRecent)) {
    gtk_widget_set_sensitive(recent, !entries.empty());
  }
}

void OnRecentFilesChanged(GtkRecentManager*, gpointer data) {
  TrvGuard("on_recent_files_changed", [&] {
    GtkWidget* menu = GTK_WIDGET(data);
    // The signal's one data pointer is taken by the menu, so the state is fetched from the menu.
    auto* state = static_cast<TrvGuiState*>(g_object_get_data(G_OBJECT(menu), kRecentStateKey));
    if (state != nullptr) FillRecentMenu(menu, *state);
  });
}

}  // namespace

void TrvUseRecentFiles(TrvGuiState& state, GtkRecentManager* manager) {
  GtkWidget* menu = TrvControl(state, trv_widget::kMenuRecentList);
  if (menu == nullptr) return;
  // The menu follows one list: the one it followed so far lets go of it.
  g_signal_handlers_disconnect_by_func(TrvRecentManager(state),
                                       reinterpret_cast<gpointer>(OnRecentFilesChanged), menu);
  // Set only after the disconnect above, which has to find the old manager through the state. On
  // the first call there is no handler to remove, and repeating a call with the same manager does
  // not leave two.
  state.recentFiles = manager;
  g_object_set_data(G_OBJECT(menu), kRecentStateKey, &state);
  // Follows the list while the menu lives.
  g_signal_connect_object(TrvRecentManager(state), "changed", G_CALLBACK(OnRecentFilesChanged),
                          menu, GConnectFlags(0));
  // "changed" reports only later changes, so the present entries are filled in by hand.
  FillRecentMenu(menu, state);
}

void TrvConnectFileHandlers(TrvGuiState& state) {
  // Passing the state's own manager back changes nothing in the choice of list; it connects and
  // fills the submenu for the first time.
  TrvUseRecentFiles(state, state.recentFiles);
  struct Action {
    const char* name;
    const char* signal;
    void (*run)(TrvGuiState& state);
  };
  // Menu items emit "activate" and tool buttons "clicked", so an action appears once for each.
  // Save As needs a lambda because its second parameter, though defaulted, keeps it from fitting
  // the plain function pointer.
  const Action actions[] = {
      {trv_widget::kMenuNew, "activate", TrvNewExperiment},
      {trv_widget::kToolNew, "clicked", TrvNewExperiment},
      {trv_widget::kMenuOpen, "activate", TrvOpenExperiment},
      {trv_widget::kToolOpen, "clicked", TrvOpenExperiment},
      {trv_widget::kMenuSave, "activate", TrvSaveExperiment},
      {trv_widget::kToolSave, "clicked", TrvSaveExperiment},
      {trv_widget::kMenuSaveAs, "activate", [](TrvGuiState& s) { TrvSaveExperimentAs(s); }},
      {trv_widget::kToolSaveAs, "clicked", [](TrvGuiState& s) { TrvSaveExperimentAs(s); }},
  };
  for (const Action& action : actions) {
    // Copied out for the lambda, which lives on with the widget while the table ends with this
    // function.
    auto run = action.run;
    TrvConnectHandler(state, action.name, action.signal,
                      [run](TrvGuiState& s, GtkWidget*) { run(s); });
  }
}
