/*
 * Builds the frame of an editor window in two steps, with the caller filling the tool bar and
 * layout in between, and ties the editor object to that window. The window owns the object through
 * data attached under a key, while a slot in the shared state points to the window. Finding an
 * open editor therefore goes from slot to window to object. The slot is a pointer to member, which
 * lets the same code serve several kinds of editor.
 */
#include "gui/editors/editor_window_shell.h"

#include "app/experiment_controller.h"
#include "gui/common/compact_font.h"
#include "gui/common/status_line.h"
#include "gui/common/widget_lookup.h"
#include "gui/escape_key.h"
#include "gui/gui_state.h"
#include "gui/toolbar_focus.h"
#include "gui/window_closing.h"

TrvEditorShell TrvBuildEditorShell(const TrvEditorShellLayout& layout) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvRegisterWidget(window, window, layout.windowName);
  gtk_window_set_title(GTK_WINDOW(window), layout.title);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);

  TrvUseCompactFont(layout.windowName);
  TrvWidgetBuilder b(window);
  GtkWidget* box = b.Named(layout.boxName, gtk_vbox_new(FALSE, 0));
  gtk_container_add(GTK_CONTAINER(window), box);

  GtkWidget* toolbar = b.Named(layout.toolbarName, gtk_toolbar_new());
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH_HORIZ);
  TrvTabThroughToolbar(toolbar);
  gtk_box_pack_start(GTK_BOX(box), toolbar, FALSE, FALSE, 0);

  GtkWidget* fixed = b.Named(layout.fixedName, gtk_fixed_new());
  gtk_widget_set_size_request(fixed, layout.width, layout.height);
  gtk_box_pack_start(GTK_BOX(box), fixed, TRUE, TRUE, 0);
  return {window, toolbar, fixed};
}

// The status bar goes into the box that holds the fixed layout, found as its parent, so the layout
// must still be where the build step packed it. Packed last, it lands at the bottom.
void TrvFinishEditorShell(const TrvEditorShell& shell, const TrvEditorShellLayout& layout) {
  gtk_widget_show_all(shell.toolbar);
  TrvFitToText(shell.fixed);
  TrvWidgetBuilder b(shell.window);
  GtkWidget* statusbar = b.Named(layout.statusbarName, gtk_statusbar_new());
  gtk_box_pack_start(GTK_BOX(gtk_widget_get_parent(shell.fixed)), statusbar, FALSE, FALSE, 0);
}

TrvEditorWindow::TrvEditorWindow(TrvGuiState& state, GtkWidget* TrvGuiState::*slot,
                                 GtkWidget* window, const char* statusbarName)
    : state_(state), slot_(slot), window_(window), statusbarName_(statusbarName) {}

GtkWidget* TrvEditorWindow::Widget(const char* name) const {
  return lookup_widget(window_, name);
}

TrvExperimentSettings* TrvEditedExperiment(const TrvGuiState& state) {
  return state.controller == nullptr ? nullptr : state.controller->GetExperiment();
}

void TrvEditorWindow::ShowStatus(const std::string& text) const {
  TrvShowStatus(Widget(statusbarName_), text);
}

void TrvEditorWindow::ShowError(const std::string& text) const {
  state_.messagesOver(window_).show(TrvMessageDialogs::Kind::kError, text);
}

// The slot is cleared at once, so lookups find no open editor although the window still exists.
// Destruction waits because the caller is usually a click handler running inside the object that
// the window would delete.
void TrvEditorWindow::Close() {
  if (state_.*slot_ == window_) state_.*slot_ = nullptr;
  TrvCloseWindowSoon(window_);
}

void TrvEditorWindow::Forget(GtkWidget* window) {
  // A closed window may go after a successor has been opened; without the comparison its late
  // "destroy" would forget the new editor.
  if (state_.*slot_ == window) state_.*slot_ = nullptr;
}

void TrvEditorWindow::EscapeClicks(const char* cancelName) const {
  TrvEscapeClicks(window_, Widget(cancelName));
}

void TrvReplaceOpenEditor(TrvGuiState& state, GtkWidget* TrvGuiState::*slot, GtkWidget* window,
                          const char* key, TrvEditorWindow* editor) {
  // The old window goes first: its handler clears the slot before the new window is stored. Its
  // editor object, with edits not applied, goes with it.
  if (state.*slot != nullptr) gtk_widget_destroy(state.*slot);
  g_object_set_data_full(G_OBJECT(window), key, editor,
                         [](gpointer data) { delete static_cast<TrvEditorWindow*>(data); });
  state.*slot = window;
}

TrvEditorWindow* TrvEditorOf(const TrvGuiState& state, GtkWidget* TrvGuiState::*slot,
                             const char* key) {
  if (state.*slot == nullptr) return nullptr;
  // The pointer is cast back to the base type it was attached as. TrvOpenEditor then casts down
  // unchecked, so slot and key must belong to the editor type asked for.
  return static_cast<TrvEditorWindow*>(g_object_get_data(G_OBJECT(state.*slot), key));
}
