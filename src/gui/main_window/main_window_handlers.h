// The handlers of the main window's buttons and lists that are no setting, one group per page, and
// how they are connected: each runs inside TrvGuard and only while the controller holds an
// experiment.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "gui/main_window/window_controls.h"

struct TrvGuiState;
struct TrvMessageDialogs;
class TrvMatrix;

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
void TrvConnectSystemHandlers(TrvGuiState& state);
void TrvConnectForcingFunctionHandlers(TrvGuiState& state);
void TrvConnectInputHandlers(TrvGuiState& state);
void TrvConnectOutputHandlers(TrvGuiState& state);
void TrvConnectFileHandlers(TrvGuiState& state);

// Asked before a change that would pair the stored runs with other settings: true
// when there are none, or when the user discards them (they are then cleared).
bool TrvConfirmDiscardRuns(TrvGuiState& state);
// The same, asked through messages (a box over another window than the main one).
bool TrvConfirmDiscardRuns(TrvGuiState& state, const TrvMessageDialogs& messages);
// Before a change that makes stored runs disagree with the experiment: true when changes is
// false, there are no runs, or the user discards them; otherwise the window is refilled, so
// the control shows the setting it keeps, and false.
bool TrvAllowRunsChange(TrvGuiState& state, bool changes);
// Both present, valid and of equal elements (a setting that would not change).
bool TrvSameTable(const TrvMatrix* a, const TrvMatrix* b);
// Clears the stored runs, step results and the results shown for them.
void TrvDiscardRuns(TrvGuiState& state);
