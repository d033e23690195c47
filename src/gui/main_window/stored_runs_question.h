// The question before a change that would pair the stored runs with other settings than the
// ones they were made with, and discarding them when the user agrees.
#pragma once

struct TrvGuiState;
struct TrvMessageDialogs;
class TrvMatrix;

// True when there are no stored runs, or when the user discards them (they are then cleared).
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
