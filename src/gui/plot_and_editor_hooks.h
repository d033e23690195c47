// Connects the plot window and the two editors to the shared state, so that the main window
// opens them through its hooks; the plotter draws the fitted subject model on the pilot page.
#pragma once

struct TrvGuiState;

void TrvInstallPlotAndEditorHooks(TrvGuiState& state);
