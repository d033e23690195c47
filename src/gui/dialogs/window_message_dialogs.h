// Modal message boxes over a window other than the main one: an editor or the plot window
// that stays above must not hide the box it raised.
#pragma once

#include <gtk/gtk.h>

#include "gui/dialogs/message_dialogs.h"

// Boxes belonging to window (alive while they are shown); without a parent when null.
TrvMessageDialogs TrvMessageDialogsOver(GtkWidget* window);
