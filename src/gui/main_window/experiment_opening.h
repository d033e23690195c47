// Opening an experiment file in the main window: from the Open dialog or from the command
// line, with the same messages; a file that cannot be loaded leaves the experiment unchanged.
// The runs a recovery file kept are offered back at start-up and with the file they belong to.
#pragma once

#include <string>

struct TrvGuiState;

// Loads path into the controller's experiment by the command line's checked loader and
// returns 1 when it was loaded (whole or damaged), -1 when it was refused, after telling the
// user why a file could not be loaded, naming it, or which part of a loaded file was damaged
// (and keeps its defaults, or how many logged rows were kept). A loaded file's data are analysed,
// and the user is offered the plot window; the screen size is then the one of this machine again.
int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path);
// Offers the runs of a pending recovery file: the one of experimentPath, or with an empty
// path the newest one in Experiments/ of the current folder. Recover loads them (unsaved,
// Save goes to the experiment's own file), Discard removes the file, Later keeps it.
void TrvOfferRecovery(TrvGuiState& state, const std::string& experimentPath);
