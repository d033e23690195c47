// One message at a time in a window's status bar: a new one replaces the last.
#pragma once

#include <gtk/gtk.h>

#include <string>

// text is already translated.
void TrvShowStatus(GtkWidget* statusbar, const std::string& text);
// The message shown, empty when none.
std::string TrvStatusText(GtkWidget* statusbar);
