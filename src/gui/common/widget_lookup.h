// Named widgets: every builder registers each widget it names on its top-level window, so that
// handlers find a control by name from any widget of the same window.
#pragma once

#include <gtk/gtk.h>

// Registers widget under name on toplevel (holding a reference until the toplevel goes) and
// gives the widget that name. The toplevel itself is registered without a reference.
void TrvRegisterWidget(GtkWidget* toplevel, GtkWidget* widget, const char* name);

// The widget registered under name on the top-level window that holds widget: up through
// parents, from a menu to the widget it is attached to, and from a parentless widget to the
// one stored under "GladeParentKey". Null, with the warning "Widget not found: %s", when
// nothing is registered under name.
GtkWidget* lookup_widget(GtkWidget* widget, const gchar* name);
