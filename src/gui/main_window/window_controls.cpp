/*
 * Finds the main window's widgets by key in its object data and wraps the GTK calls that read or
 * write them. TrvControl warns about an unknown key and TrvOptionalControl stays silent. When a
 * widget is missing, the readers return a neutral value and the writers do nothing, so handlers
 * need no null checks of their own. TrvBusyCursor ties the watch cursor to a scope: its destructor
 * takes the cursor away again.
 */
#include "gui/main_window/window_controls.h"

#include "app/experiment_controller.h"
#include "gui/common/status_line.h"
#include "gui/common/widget_builder.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"

GtkWidget* TrvOptionalControl(const TrvGuiState& state, const std::string& name) {
  if (state.mainWindow == nullptr) return nullptr;
  // The cast is unchecked, so only widgets may be stored under the keys looked up here.
  return static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(state.mainWindow), name.c_str()));
}

GtkWidget* TrvControl(const TrvGuiState& state, const std::string& name) {
  GtkWidget* widget = TrvOptionalControl(state, name);
  // A name no builder gave is a fault in the code, not in the user's input: say so.
  if (widget == nullptr && state.mainWindow != nullptr) {
    g_warning("Widget not found: %s", name.c_str());
  }
  return widget;
}

TrvExperimentSettings* TrvCurrentExperiment(const TrvGuiState& state) {
  return state.controller == nullptr ? nullptr : state.controller->GetExperiment();
}

void TrvSetLabel(const TrvGuiState& state, const std::string& name, const std::string& text) {
  if (GtkWidget* w = TrvControl(state, name)) gtk_label_set_text(GTK_LABEL(w), text.c_str());
}

std::string TrvEntryText(const TrvGuiState& state, const std::string& name) {
  GtkWidget* w = TrvControl(state, name);
  return w == nullptr ? "" : gtk_entry_get_text(GTK_ENTRY(w));
}

void TrvSetComboIndex(const TrvGuiState& state, const std::string& name, int index) {
  GtkWidget* w = TrvControl(state, name);
  if (w == nullptr || gtk_combo_box_get_active(GTK_COMBO_BOX(w)) == index) return;
  gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
}

int TrvComboIndex(const TrvGuiState& state, const std::string& name) {
  GtkWidget* w = TrvControl(state, name);
  // GTK also gives -1 when no row is active, so a caller cannot tell that from a missing widget.
  return w == nullptr ? -1 : gtk_combo_box_get_active(GTK_COMBO_BOX(w));
}

double TrvSpinValue(const TrvGuiState& state, const std::string& name) {
  GtkWidget* w = TrvControl(state, name);
  return w == nullptr ? 0.0 : gtk_spin_button_get_value(GTK_SPIN_BUTTON(w));
}

bool TrvToggleActive(const TrvGuiState& state, const std::string& name) {
  GtkWidget* w = TrvControl(state, name);
  return w != nullptr && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
}

void TrvSetSensitive(const TrvGuiState& state, const std::string& name, bool sensitive) {
  // For tbHorNumHs this tries the control, its caption and lblHs_tbHorNumHs; only a missing
  // control draws a warning.
  for (const std::string& key : {name, TrvCaptionName(name), "lblHs_" + name}) {
    // Not every control has a caption (or an "H(s) =" beside it).
    if (GtkWidget* w = key == name ? TrvControl(state, key) : TrvOptionalControl(state, key)) {
      gtk_widget_set_sensitive(w, sensitive);
    }
  }
}

bool TrvIsSensitive(const TrvGuiState& state, const std::string& name) {
  GtkWidget* w = TrvControl(state, name);
  // Reads the widget's own flag, which can be true while an insensitive parent still greys it out.
  return w != nullptr && gtk_widget_get_sensitive(w);
}

void TrvSetStatus(const TrvGuiState& state, const std::string& text) {
  TrvShowStatus(TrvControl(state, trv_widget::kStatusBar), text);
}

std::string TrvStatusText(const TrvGuiState& state) {
  // Not a recursion: the widget argument selects the status line's overload.
  return TrvStatusText(TrvControl(state, trv_widget::kStatusBar));
}

TrvBusyCursor::TrvBusyCursor(const TrvGuiState& state, const std::string& status)
    : window_(state.mainWindow) {
  if (!status.empty()) TrvSetStatus(state, status);
  // There is no GDK window until the widget is realised; the status text above is set even then.
  if (window_ == nullptr || gtk_widget_get_window(window_) == nullptr) return;
  GdkCursor* watch = gdk_cursor_new(GDK_WATCH);
  gdk_window_set_cursor(gtk_widget_get_window(window_), watch);
  // The window keeps its own reference to the cursor, so this one is released.
  gdk_cursor_unref(watch);
  // Shown before the work blocks the loop.
  gdk_display_flush(gtk_widget_get_display(window_));
}

TrvBusyCursor::~TrvBusyCursor() {
  // Checked again because the window may have been unrealised meanwhile. The pointer is a plain
  // one, so the widget itself must outlive this object.
  if (window_ != nullptr && gtk_widget_get_window(window_) != nullptr) {
    // A null cursor falls back to the parent window's; the status text stays.
    gdk_window_set_cursor(gtk_widget_get_window(window_), nullptr);
  }
}
