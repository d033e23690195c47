// The widgets of the transfer-function editor "TFEditWindow".
#pragma once

#include <gtk/gtk.h>

// The editor window, not shown, without handlers.
GtkWidget* create_TFEditWindow();
