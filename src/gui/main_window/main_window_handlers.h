// The handlers of the main window's controls, one group per page, and how they are connected:
// each runs inside TrvGuard and only while the controller holds an experiment.
#pragma once

#include "gui/main_window/handler_connection.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/window_controls.h"

struct TrvGuiState;

// Every group below; state must outlive the window.
void TrvConnectMainWindowHandlers(TrvGuiState& state);
void TrvConnectGeneralHandlers(TrvGuiState& state);
void TrvConnectSystemHandlers(TrvGuiState& state);
void TrvConnectForcingFunctionHandlers(TrvGuiState& state);
void TrvConnectInputHandlers(TrvGuiState& state);
void TrvConnectOutputHandlers(TrvGuiState& state);
