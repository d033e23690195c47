// The results of a simulated run, shown like those of a real one but on their own: a plot
// window of every page, titled as simulated, with the run's summary above the plots. It works
// on the simulated copy's controller, never on the experiment.
#pragma once

#include <string>

class TrvExperimentController;
struct TrvGuiState;

// The summary the Output page would show for the copy's run: task and axes, then per analysed
// axis the score (not for a step task), time on target and the error and input statistics.
std::string TrvSimulatedResultsText(const TrvExperimentController& simulated);

// Opens a plot window on state.simulation (which must hold simulated) titled title, at the
// first page with data (the step-response page in a step task). It lives on its own until
// closed, and keeps the copy with it.
void TrvShowSimulatedPlotWindow(TrvGuiState& state, TrvExperimentController& simulated,
                                const std::string& title);
