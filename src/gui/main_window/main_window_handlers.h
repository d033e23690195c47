// Connecting every handler of the main window's controls: the setting rows of the pages'
// tables, and one group per page for its buttons and other controls.
#pragma once

struct TrvGuiState;

// Every group below and the flows' (files, run, simulation); state must outlive the window.
void TrvConnectMainWindowHandlers(TrvGuiState& state);
void TrvConnectSystemHandlers(TrvGuiState& state);
void TrvConnectForcingFunctionHandlers(TrvGuiState& state);
void TrvConnectInputHandlers(TrvGuiState& state);
void TrvConnectOutputHandlers(TrvGuiState& state);
