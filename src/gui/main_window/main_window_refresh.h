// Refilling the main window from the experiment: every page shows its settings, the status
// bar the experiment's summary, the results pages the current results. Refreshing never writes
// back into the experiment: a stored value a control cannot show stays as it is.
#pragma once

struct TrvGuiState;
struct TrvSettingBinding;

void TrvRefreshMainWindow(TrvGuiState& state);
// What row's table says to show again once its setting was written.
void TrvRefreshAfterWrite(TrvGuiState& state, const TrvSettingBinding& row);
// The experiment's one-line summary in the status bar.
void TrvRefreshStatusBar(TrvGuiState& state);
// "Tarvik - <name>", with "*" while there are unsaved changes.
void TrvRefreshTitle(TrvGuiState& state);
// A setting changed by the user: the title shows it is unsaved.
void TrvMarkChanged(TrvGuiState& state);
