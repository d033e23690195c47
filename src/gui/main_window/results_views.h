// The results page of the main window: which results belong to the experiment, and the labels
// of the run summary, its statistics and the fitted subject model (the lists of the results
// and sine tables are in results_lists.h). All read the experiment and the analysis engine;
// none writes them.
#pragma once

// The page's lists, which those who refill the page rebuild beside it.
#include "gui/main_window/results_lists.h"

struct TrvGuiState;
class TrvAnalysisResults;

// True when the analysis engine holds results of axis (1 horizontal, 2 vertical) that belong
// to the current experiment.
bool TrvHasResults(const TrvGuiState& state, int axis);
// Either axis.
bool TrvHasAnyResults(const TrvGuiState& state);
// The results of axis when TrvHasResults, else null.
TrvAnalysisResults* TrvResultsOf(const TrvGuiState& state, int axis);

// Labels, the axis lists and the frequency results view for state.resultsAxis.
void TrvRefreshOutputPage(TrvGuiState& state);
