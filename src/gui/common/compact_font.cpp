/*
 * Applies a small font to named windows through GTK resource rules, then enlarges captions that
 * still need more room.
 */
#include "gui/common/compact_font.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <string>

void TrvUseCompactFont(const char* windowName) {
  static std::set<std::string> done;
  // Each window name adds its rule once, however often the window is opened.
  if (!done.insert(windowName).second) return;
  static bool styleDefined = false;
  if (!styleDefined) {
    gtk_rc_parse_string("style \"tarvik-compact\" { font_name = \"Sans 8\" }");
    styleDefined = true;
  }
  const std::string rule = std::string("widget \"") + windowName + ".*\" style \"tarvik-compact\"";
  gtk_rc_parse_string(rule.c_str());
}

void TrvFitToText(GtkWidget* fixed) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
  for (GList* item = children; item != nullptr; item = item->next) {
    GtkWidget* child = GTK_WIDGET(item->data);
    if (!GTK_IS_LABEL(child) && !GTK_IS_BUTTON(child)) continue;
    int width = -1;
    int height = -1;
    gtk_widget_get_size_request(child, &width, &height);
    if (GTK_IS_LABEL(child)) gtk_label_set_line_wrap(GTK_LABEL(child), FALSE);
    // Clearing the request makes GTK report the natural size, so the old one is read beforehand.
    gtk_widget_set_size_request(child, -1, -1);
    GtkRequisition natural;
    gtk_widget_size_request(child, &natural);
    // A requested width of 80 grows to 95 for a 95-pixel text but stays 80 for 60.
    gtk_widget_set_size_request(child, std::max(width, natural.width),
                                std::max(height, natural.height));
  }
  // Frees the list only; the container keeps its children.
  g_list_free(children);
}
