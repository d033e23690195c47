// Closing a window from a handler of one of its own widgets. The click that asked for it may
// still be on its way through the toolkit (an accessibility action presses, releases and
// then leaves the button): destroying the window at once would free the button under it.
#pragma once

#include <gtk/gtk.h>

// Hides window now and destroys it once the main loop is back, after the signal in progress.
void TrvCloseWindowSoon(GtkWidget* window);
