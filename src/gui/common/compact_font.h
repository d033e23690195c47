// The editors lay their controls out at fixed pixel positions and sizes made for a small
// font; with the desktop's default font their captions would be cut off.
#pragma once

#include <gtk/gtk.h>

// Gives every widget inside the top-level window named windowName the compact font.
void TrvUseCompactFont(const char* windowName);

// Widens (never narrows) the captions and buttons placed in fixed to their text, on one line:
// the layout keeps its positions whatever font the desktop gives. Call once the window is
// built (the compact font applies from then on).
void TrvFitToText(GtkWidget* fixed);
