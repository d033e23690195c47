// The main window's own handlers: closing (with the quit question), Quit and About, and with
// them the handlers of every control (main_window_handlers.h).
#pragma once

struct TrvGuiState;

// Connects them on state.mainWindow; state must outlive the window.
void TrvConnectMainWindowSignals(TrvGuiState& state);

// The main loop ends when the user confirms the quit question.
void TrvAskToQuit(TrvGuiState& state);
