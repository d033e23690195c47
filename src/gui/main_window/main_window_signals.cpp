/*
 * Connects the window's closing and its Quit and About items, then has
 * TrvConnectMainWindowHandlers connect the other controls. Closing asks in delete_event and, once
 * confirmed, goes on to destroy, which ends the main loop. The Quit item asks the same question
 * but ends the loop directly.
 */
#include "gui/main_window/main_window_signals.h"

#include <gtk/gtk.h>

#include "gui/common/callback_guard.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/gui_state.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/widget_names.h"

namespace {

bool ConfirmQuit(TrvGuiState& state) {
  return TrvConfirmQuit(state);
}

void QuitMainLoop() {
  // Tests build and destroy the window without ever entering the loop.
  if (gtk_main_level() > 0) gtk_main_quit();
}

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  // Stays true until the question is answered, so a guarded body that ends early leaves the window
  // open. Returning TRUE stops GTK from destroying it.
  bool keep = true;
  TrvGuard("on_window1_delete_event",
           [&] { keep = !ConfirmQuit(*static_cast<TrvGuiState*>(data)); });
  return keep ? TRUE : FALSE;
}

void OnDestroy(GtkWidget*, gpointer data) {
  TrvGuard("on_window1_destroy", [&] {
    // With the pointer cleared TrvPagesOf returns null, so a later refresh of the window ends
    // early.
    static_cast<TrvGuiState*>(data)->mainWindow = nullptr;
    QuitMainLoop();
  });
}

void OnQuit(GtkMenuItem*, gpointer data) {
  TrvGuard("on_quit1_activate", [&] { TrvAskToQuit(*static_cast<TrvGuiState*>(data)); });
}

void OnAbout(GtkMenuItem*, gpointer data) {
  TrvGuard("on_about1_activate", [&] { TrvShowAboutWindow(*static_cast<TrvGuiState*>(data)); });
}

}  // namespace

void TrvAskToQuit(TrvGuiState& state) {
  if (ConfirmQuit(state)) QuitMainLoop();
}

void TrvConnectMainWindowSignals(TrvGuiState& state) {
  GtkWidget* window = state.mainWindow;
  g_signal_connect(window, "delete_event", G_CALLBACK(OnDeleteEvent), &state);
  g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), &state);
  g_signal_connect(lookup_widget(window, trv_widget::kMenuQuit), "activate", G_CALLBACK(OnQuit),
                   &state);
  g_signal_connect(lookup_widget(window, trv_widget::kMenuAbout), "activate", G_CALLBACK(OnAbout),
                   &state);
  TrvConnectMainWindowHandlers(state);
}
