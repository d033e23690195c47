// The windows lay their controls out at fixed pixel positions and sizes made for a small
// font; with the desktop's default font (or its roomy buttons) their captions would be cut off
// or run under the controls beside them. One rc style per kind of window gives them that font.
#pragma once

#include <gtk/gtk.h>

// Gives every widget inside the top-level window named windowName (an editor) the compact
// font.
void TrvUseCompactFont(const char* windowName);
// Gives the main window's pages and the About window the narrow 8-point font and tight
// buttons they are laid out for; call before building them.
void TrvUsePixelLayoutStyle();

// Widens (never narrows) the captions and buttons placed in fixed to their text, on one line:
// the layout keeps its positions whatever font the desktop gives. Call once the window is
// built (the compact font applies from then on).
void TrvFitToText(GtkWidget* fixed);
