// How a main-window control is tied to what it does: each handler runs inside TrvGuard and
// only while the controller holds an experiment, and one that writes a setting marks the
// experiment changed.
#pragma once

#include <gtk/gtk.h>

#include <functional>

struct TrvGuiState;

using TrvHandlerBody = std::function<void(TrvGuiState& state, GtkWidget* widget)>;

// Connects body to signal of the named control ("clicked", "activate", "changed", "toggled",
// "value-changed": all of them pass only the widget).
void TrvConnectHandler(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);
// A handler that writes a setting: it does nothing while the window is refilled, and marks
// the experiment changed after it ran.
void TrvConnectSetting(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);
