// The widgets of the plot window "Plotwindow1": a tool bar (Save, Save As, Previous, Next, the
// axis radios, Close) over the drawing area over a status bar.
#pragma once

#include <gtk/gtk.h>

#include <string>

// Data key on each axis radio: the axis it selects (1 horizontal, 2 vertical).
extern const char kTrvPlotAxisKey[];

// The window, not shown, without handlers.
GtkWidget* create_Plotwindow1();

// A simulated run's summary text (translated) as a selectable label between the tool bar and
// the plots of window, registered as "lblSimulatedSummary".
void TrvAddSimulatedSummary(GtkWidget* window, const std::string& text);
