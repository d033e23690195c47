// The About window: version and credits drawn over an optional picture.
#pragma once

#include <gtk/gtk.h>

struct TrvGuiState;

// The window "Aboutwindow1", not yet shown, without handlers.
GtkWidget* create_Aboutwindow1();

// Destroys an About window that is open, then builds, remembers and shows a new one; the
// reference is forgotten when the window goes.
void TrvShowAboutWindow(TrvGuiState& state);
