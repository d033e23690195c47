// Tab moves through a tool bar button by button, as through any other row of controls; the
// toolkit's own tool bar takes one Tab stop and leaves the rest to the arrow keys.
#pragma once

#include <gtk/gtk.h>

// Every button of toolbar becomes a Tab stop of its own, in order.
void TrvTabThroughToolbar(GtkWidget* toolbar);
