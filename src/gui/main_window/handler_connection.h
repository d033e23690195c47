// How the main window's handlers are connected: each runs inside TrvGuard and only while the
// controller holds an experiment; a setting's handler also does nothing while the window is
// refilled (the refresh guard), and marks the experiment changed after it ran.
#pragma once

#include <gtk/gtk.h>

#include <functional>

struct TrvGuiState;

using TrvHandlerBody = std::function<void(TrvGuiState& state, GtkWidget* widget)>;

// Connects body to signal of the named control ("clicked", "activate", "changed", "toggled",
// "value-changed": all of them pass only the widget).
void TrvConnectHandler(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);
// A handler that writes a setting.
void TrvConnectSetting(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);
// A handler that writes how the window shows things (which axis's results), not the
// experiment: it too does nothing while the window is refilled, and marks nothing.
void TrvConnectViewChoice(TrvGuiState& state, const char* name, const char* signal,
                          TrvHandlerBody body);
