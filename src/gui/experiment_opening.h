// Opening an experiment file in the main window: from the Open dialog or from the command
// line, with the same messages; a file that cannot be loaded leaves the experiment unchanged.
#pragma once

#include <string>

struct TrvGuiState;

// Loads path into the controller's experiment and returns the loader's code (1 loaded, 2 not
// an experiment of this version, 0 missing or empty, -1 unreadable), after telling the user
// why a file could not be loaded, or which part of a loaded file was damaged (and keeps its
// defaults). A loaded file's data are analysed, and the user is offered the plot window; the
// screen size is then the one of this machine again.
int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path);
