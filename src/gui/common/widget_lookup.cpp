/*
 * Uses the top-level window's GObject data as a table from names to widgets: registering writes an
 * entry there, and lookup climbs to the topmost widget and reads it.
 */
#include "gui/common/widget_lookup.h"

void TrvRegisterWidget(GtkWidget* toplevel, GtkWidget* widget, const char* name) {
  gtk_widget_set_name(widget, name);
  // A window holding a counted reference to itself would never be finalized. Registering a used
  // name again replaces the earlier entry.
  if (widget == toplevel) {
    g_object_set_data(G_OBJECT(toplevel), name, widget);
    return;
  }
  g_object_set_data_full(G_OBJECT(toplevel), name, g_object_ref(widget), g_object_unref);
}

GtkWidget* lookup_widget(GtkWidget* widget, const gchar* name) {
  GtkWidget* toplevel = widget;
  for (GtkWidget* parent = nullptr; toplevel != nullptr; toplevel = parent) {
    if (GTK_IS_MENU(toplevel)) {
      parent = gtk_menu_get_attach_widget(GTK_MENU(toplevel));
    } else {
      parent = gtk_widget_get_parent(toplevel);
    }
    if (parent == nullptr) {
      parent = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(toplevel), "GladeParentKey"));
    }
    if (parent == nullptr) break;
  }
  GtkWidget* found = toplevel == nullptr
                         ? nullptr
                         : static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(toplevel), name));
  if (found == nullptr) g_warning("Widget not found: %s", name);
  return found;
}
