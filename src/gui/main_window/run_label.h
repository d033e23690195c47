// The Run button says what it will do: go on with a step-response series under way, or run.
#pragma once

struct TrvGuiState;

// "Continue Step" while a step series is under way, else "Run".
void TrvRefreshRunLabel(TrvGuiState& state);
