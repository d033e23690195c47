// The main window's side of crash-safe runs: the recovery file written after every completed
// run and removed when the experiment is saved or discarded (opening offers it back).
#pragma once

#include <string>

struct TrvGuiState;

// Writes the experiment with its stored runs to the recovery file of the file it belongs to
// (or of its name in Experiments/ while it has none); a failure is shown in a box.
void TrvKeepRecovery(TrvGuiState& state);
// The experiment was saved to path, or its changes discarded (path: the file it belongs to,
// may be empty): this session's recovery file and path's go.
void TrvDropRecovery(TrvGuiState& state, const std::string& path);
