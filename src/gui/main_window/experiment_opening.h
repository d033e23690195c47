// Opening an experiment file in the main window: from the Open dialog or from the command
// line, with the same messages; a file that cannot be loaded leaves the experiment unchanged.
#pragma once

#include <string>

struct TrvGuiState;

// Loads path into the controller's experiment by the command line's checked loader and
// returns 1 when it was loaded (whole or damaged), -1 when it was refused, after telling the
// user why a file could not be loaded, naming it, or which part of a loaded file was damaged
// (and keeps its defaults, or how many logged rows were kept). A loaded file's data are analysed,
// and the user is offered the plot window; the screen size is then the one of this machine again.
int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path);
