// The main window's own handlers: closing (with the quit question), Quit, About and Open of
// the File menu. The settings pages' handlers are connected beside these, in their own files.
#pragma once

struct TrvGuiState;

// Connects them on state.mainWindow; state must outlive the window.
void TrvConnectMainWindowSignals(TrvGuiState& state);

// The main loop ends when the user confirms the quit question.
void TrvAskToQuit(TrvGuiState& state);
