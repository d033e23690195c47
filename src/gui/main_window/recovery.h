// The main window's side of crash-safe runs: the recovery file written after every completed
// run, removed when the experiment is saved or discarded, and offered back at start-up and
// when an experiment file is opened.
#pragma once

#include <string>

struct TrvGuiState;

// Writes the experiment with its stored runs to the recovery file of the file it belongs to
// (or of its name in Experiments/ while it has none); a failure is shown in a box.
void TrvKeepRecovery(TrvGuiState& state);
// The experiment was saved to path, or its changes discarded (path: the file it belongs to,
// may be empty): this session's recovery file and path's go.
void TrvDropRecovery(TrvGuiState& state, const std::string& path);
// Offers the runs of a pending recovery file: the one of experimentPath, or with an empty
// path the newest one in Experiments/ of the current folder. Recover loads them (unsaved,
// Save goes to the experiment's own file), Discard removes the file, Later keeps it.
void TrvOfferRecovery(TrvGuiState& state, const std::string& experimentPath);
