// The tracking window's full-screen mode is chosen from the stored screen size, so it must be
// the size of this machine's monitor that holds the main window, not one read from a file.
#pragma once

#include <gtk/gtk.h>

class TrvExperimentSettings;

// Stores the pixel size of the monitor holding window (realized or not) in the general
// settings' screenWidth and screenHeight.
void TrvStoreScreenSize(GtkWidget* window, TrvExperimentSettings& experiment);
