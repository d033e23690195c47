// Refilling the main window from the experiment: every control shows its setting, the status
// bar the experiment's summary, the results pages the current results. Refreshing never writes
// back into the experiment: a stored value a control cannot show stays as it is.
#pragma once

struct TrvGuiState;

void TrvRefreshMainWindow(TrvGuiState& state);
// The experiment's one-line summary in the status bar.
void TrvRefreshStatusBar(TrvGuiState& state);
// "Tarvik - <name>", with "*" while there are unsaved changes.
void TrvRefreshTitle(TrvGuiState& state);
// A setting changed by the user: the title shows it is unsaved.
void TrvMarkChanged(TrvGuiState& state);

// The period table of the system and graphics frequency lists (100 .. 5 Hz).
constexpr int kTrvPeriodCount = 9;
// The period (s) written for index 0..8; 0 for any other index.
double TrvPeriodOfIndex(int index);
// The first index whose bound the period (s) does not exceed; 8 for any larger period.
int TrvIndexOfPeriod(double period);
// Window size of the graphics resolution list's index 0..5 (false for another index).
bool TrvResolutionOfIndex(int index, int& width, int& height);
// The list index that shows a stored window width.
int TrvIndexOfResolution(int windowWidth);
