// The handlers of the main window's controls, one group per page, and how they are connected:
// each runs inside TrvGuard and only while the controller holds an experiment.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

struct TrvGuiState;
struct TrvMessageDialogs;

using TrvHandlerBody = std::function<void(TrvGuiState& state, GtkWidget* widget)>;

// Connects body to signal of the named control ("clicked", "activate", "changed", "toggled",
// "value-changed": all of them pass only the widget).
void TrvConnectHandler(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);
// A handler that writes a setting: it does nothing while the window is refilled, and marks
// the experiment changed after it ran.
void TrvConnectSetting(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body);

// Every group below; state must outlive the window.
void TrvConnectMainWindowHandlers(TrvGuiState& state);
void TrvConnectGeneralHandlers(TrvGuiState& state);
void TrvConnectSystemHandlers(TrvGuiState& state);
void TrvConnectForcingFunctionHandlers(TrvGuiState& state);
void TrvConnectInputHandlers(TrvGuiState& state);
void TrvConnectOutputHandlers(TrvGuiState& state);
void TrvConnectFileHandlers(TrvGuiState& state);

// Asked before a change that would pair the stored runs with other forcing functions: true
// when there are none, or when the user discards them (they are then cleared).
bool TrvConfirmDiscardRuns(TrvGuiState& state);
// The same, asked through messages (a box over another window than the main one).
bool TrvConfirmDiscardRuns(TrvGuiState& state, const TrvMessageDialogs& messages);
// Clears the stored runs, step results and the results shown for them.
void TrvDiscardRuns(TrvGuiState& state);
