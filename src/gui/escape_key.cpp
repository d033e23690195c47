/*
 * Connects a window's key press signal to a handler that clicks one button on a plain Escape and
 * leaves other keys to GTK.
 */
#include "gui/escape_key.h"

#include <gdk/gdkkeysyms.h>

#include "gui/common/callback_guard.h"

namespace {

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  gboolean handled = FALSE;
  TrvGuard("on_escape_key_press_event", [&] {
    // The mask drops Caps Lock and Num Lock, so these do not block Escape.
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (event->keyval != GDK_KEY_Escape || modifiers != 0) return;
    // Set before the click, so the key counts as handled even if the click throws.
    handled = TRUE;
    gtk_button_clicked(GTK_BUTTON(data));
  });
  return handled;
}

}  // namespace

void TrvEscapeClicks(GtkWidget* window, GtkWidget* button) {
  if (window == nullptr || button == nullptr) return;
  g_signal_connect(window, "key_press_event", G_CALLBACK(OnKey), button);
}
