/*
 * Keeps the message twice: on the bar's message stack for display, and as a string attached to the
 * widget, from which TrvStatusText reads it back.
 */
#include "gui/common/status_line.h"

namespace {

const char kContext[] = "tarvik";
const char kTextKey[] = "TrvStatusText";

}  // namespace

void TrvShowStatus(GtkWidget* statusbar, const std::string& text) {
  if (statusbar == nullptr || !GTK_IS_STATUSBAR(statusbar)) return;
  GtkStatusbar* bar = GTK_STATUSBAR(statusbar);
  const guint context = gtk_statusbar_get_context_id(bar, kContext);
  // Popping a context without messages does nothing, so the first message needs no special case.
  gtk_statusbar_pop(bar, context);
  gtk_statusbar_push(bar, context, text.c_str());
  g_object_set_data_full(G_OBJECT(statusbar), kTextKey, g_strdup(text.c_str()), g_free);
}

std::string TrvStatusText(GtkWidget* statusbar) {
  if (statusbar == nullptr) return "";
  const char* text = static_cast<const char*>(g_object_get_data(G_OBJECT(statusbar), kTextKey));
  return text == nullptr ? "" : text;
}
