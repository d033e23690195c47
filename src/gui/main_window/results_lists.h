// The main window's lists of results and sines: the per-sine frequency results, the logged
// rows, and the forcing functions' sine tables, each rebuilt whole from what it shows.
#pragma once

#include <gtk/gtk.h>

struct TrvGuiState;
class TrvAnalysisResults;

// One row per sine of results (omega from the sines the results were computed with); the view
// stays without columns for null results, and empty when the results' arrays do not match.
void TrvRebuildFrequencyResultsView(GtkTreeView* view, const TrvAnalysisResults* results);
// One row per logged sample: index, time and the eight signal columns.
void TrvRebuildRawResultsView(TrvGuiState& state);
// The main window's sine list of axis 0 (horizontal) or 1 (vertical): index, amplitude,
// frequency and phase per sine, read-only (the forcing-function editor edits them).
void TrvRebuildSineList(TrvGuiState& state, int axis);
