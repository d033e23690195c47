// The main window: menu, tool bar, the notebook of settings and results pages, status bar.
// Every named widget is registered on the window for lookup_widget.
#pragma once

#include <gtk/gtk.h>

// The window "window1", not yet shown, with no handlers connected.
GtkWidget* create_window1();
