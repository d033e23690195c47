// The results pages of the main window and the sine lists: labels of the run summary and
// statistics, the per-sine frequency results, the logged rows, and the forcing functions' sine
// tables. All read the experiment and the analysis engine; none writes them.
#pragma once

#include <gtk/gtk.h>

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
// One row per sine of results (omega from the sines the results were computed with); the view
// stays without columns for null results, and empty when the results' arrays do not match.
void TrvRebuildFrequencyResultsView(GtkTreeView* view, const TrvAnalysisResults* results);
// One row per logged sample: index, time and the eight signal columns.
void TrvRebuildRawResultsView(TrvGuiState& state);
// The main window's sine list of axis 0 (horizontal) or 1 (vertical): index, amplitude,
// frequency and phase per sine, read-only (the forcing-function editor edits them).
void TrvRebuildSineList(TrvGuiState& state, int axis);
