// The main window: menu, tool bar, the notebook of settings and results pages, status bar.
// Every named widget is registered on the window for lookup_widget; the window owns its pages
// (main_window_pages.h).
#pragma once

#include <gtk/gtk.h>

// The window "window1", not yet shown, with no handlers connected.
GtkWidget* create_window1();
