// Escape in a small window does what its Cancel (or OK) button does, so the keyboard alone
// can leave every dialog the way the mouse does.
#pragma once

#include <gtk/gtk.h>

// Escape pressed anywhere in window clicks button (a button of that window).
void TrvEscapeClicks(GtkWidget* window, GtkWidget* button);
