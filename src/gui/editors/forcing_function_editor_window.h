// The widgets of the forcing-function editor "FoFuEditWindow".
#pragma once

#include <gtk/gtk.h>

// The editor window, not shown, without handlers.
GtkWidget* create_FoFuEditWindow();
