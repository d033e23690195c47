/*
 * Defers a window's destruction to one idle call, with a reference keeping the object valid until
 * then.
 */
#include "gui/window_closing.h"

void TrvCloseWindowSoon(GtkWidget* window) {
  if (window == nullptr) return;
  gtk_widget_hide(window);
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(data));
        return FALSE;
      },
      g_object_ref(window), g_object_unref);
}
