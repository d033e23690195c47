// The plot window, the editors and the About window are each one object that owns its window;
// their handlers are members, connected from one table per window of {widget name, signal,
// member}. Every call runs inside TrvGuard, so nothing thrown crosses GTK's C frames, and a
// row marked as a setting does nothing while the refresh guard is held.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gui/common/callback_guard.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"

// One connection: signal of the widget registered as widget on the window (the window itself
// by its own name). Signals that pass only the widget ("clicked", "changed", "toggled",
// "value_changed", "destroy") go to handler; event signals go to event, whose result tells GTK
// whether the event was handled.
template <typename Owner>
struct TrvSignalRow {
  const char* widget;
  const char* signal;
  void (Owner::*handler)(GtkWidget* widget);
  bool (Owner::*event)(GtkWidget* widget, GdkEvent* event) = nullptr;
  bool setting = false;  // writes a setting: skipped while the refresh guard is held
};

namespace trv_signal_table {

template <typename Owner>
struct Binding {
  Owner* owner;
  TrvGuiState* state;
  TrvSignalRow<Owner> row;
  std::string place;  // "on_<widget>_<signal>", named in the error line of a failure
};

template <typename Owner>
void RunPlain(GtkWidget* widget, gpointer data) {
  const auto* binding = static_cast<const Binding<Owner>*>(data);
  TrvGuard(binding->place.c_str(), [&] {
    if (binding->row.setting && binding->state->refreshGuard) return;
    (binding->owner->*binding->row.handler)(widget);
  });
}

template <typename Owner>
gboolean RunEvent(GtkWidget* widget, GdkEvent* event, gpointer data) {
  const auto* binding = static_cast<const Binding<Owner>*>(data);
  // A handler that failed has taken the event; nobody else should act on it half done.
  bool handled = true;
  TrvGuard(binding->place.c_str(), [&] {
    if (binding->row.setting && binding->state->refreshGuard) return;
    handled = (binding->owner->*binding->row.event)(widget, event);
  });
  return handled ? TRUE : FALSE;
}

}  // namespace trv_signal_table

// Connects every row to owner's members; owner must outlive the window's widgets (it is
// deleted with the window). A name not registered on window is warned about by the lookup.
template <typename Owner, size_t N>
void TrvConnectSignalTable(Owner& owner, TrvGuiState& state, GtkWidget* window,
                           const TrvSignalRow<Owner> (&rows)[N]) {
  using Binding = trv_signal_table::Binding<Owner>;
  for (const TrvSignalRow<Owner>& row : rows) {
    GtkWidget* widget = lookup_widget(window, row.widget);
    if (widget == nullptr) continue;
    auto* binding =
        new Binding{&owner, &state, row, std::string("on_") + row.widget + "_" + row.signal};
    GCallback callback = row.event != nullptr ? G_CALLBACK(trv_signal_table::RunEvent<Owner>)
                                              : G_CALLBACK(trv_signal_table::RunPlain<Owner>);
    g_signal_connect_data(
        widget, row.signal, callback, binding,
        [](gpointer data, GClosure*) { delete static_cast<Binding*>(data); }, GConnectFlags(0));
  }
}
