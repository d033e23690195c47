// The Run button: one run of the experiment (a step of a step-response series in the step
// task), its results shown, and the plot window offered.
#pragma once

struct TrvGuiState;

// Runs once; does nothing while a run is in progress.
void TrvRunExperiment(TrvGuiState& state);
// Connects Run and Show Plots.
void TrvConnectRunHandlers(TrvGuiState& state);
