/*
 * Makes captions fit fixed pixel layouts in two steps. GTK rc styles first give a small font to
 * the widgets matched by path, then a pass over the finished container raises size requests that
 * are still too small for their text.
 */
#include "gui/common/compact_font.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Defines the rc style name once, and gives it once to the widgets widgetPath matches.
void UseStyle(const std::string& name, const std::string& settings, const std::string& widgetPath) {
  // The prefixes keep a style and a path of the same spelling apart. A name or path seen before
  // keeps its first definition, so later settings under that name are ignored.
  static std::set<std::string> parsed;
  if (parsed.insert("style " + name).second) {
    gtk_rc_parse_string(("style \"" + name + "\" {\n" + settings + "}\n").c_str());
  }
  if (parsed.insert("widget " + widgetPath).second) {
    gtk_rc_parse_string(("widget \"" + widgetPath + "\" style \"" + name + "\"\n").c_str());
  }
}

}  // namespace

void TrvUseCompactFont(const char* windowName) {
  UseStyle("tarvik-compact", "  font_name = \"Sans 8\"\n", std::string(windowName) + ".*");
}

void TrvUsePixelLayoutStyle() {
  const char* settings =
      "  font_name = \"Sans Condensed 8\"\n"
      "  GtkWidget::focus-padding = 0\n"
      "  GtkButton::inner-border = { 0, 0, 0, 0 }\n";
  UseStyle("tarvik-pixel-layout", settings, "window1.*.notebook2.*");
  UseStyle("tarvik-pixel-layout", settings, "Aboutwindow1.*");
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
    // The old request is cleared first, because GTK would otherwise report it instead of the
    // text's own size. A width of 80 becomes 95 for text that needs 95 and stays 80 for text that
    // needs 60.
    gtk_widget_set_size_request(child, -1, -1);
    GtkRequisition natural;
    gtk_widget_size_request(child, &natural);
    gtk_widget_set_size_request(child, std::max(width, natural.width),
                                std::max(height, natural.height));
  }
  g_list_free(children);
}
