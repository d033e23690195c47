// Where the program's own files go and what they are called: its data folders under the
// current folder, and safe file names with their extension.
#pragma once

#include <string>

struct TrvGuiState;

// Where experiment files and their recovery files are kept, below the current folder.
inline constexpr char kTrvExperimentsFolder[] = "Experiments";

// The folder of the current folder named subfolder (created when missing); empty, after an
// error box naming the reason, when it cannot be made.
std::string TrvDataFolder(TrvGuiState& state, const std::string& subfolder);

// The safe file name of an experiment name + extension, never hidden and never only the
// extension: "../x" gives "_._x.trv", "" gives "Experiment.trv".
std::string TrvExperimentFileName(const std::string& name, const std::string& extension);

// path with extension added unless it ends in it (in any letter case): "comp_ks" gives
// "comp_ks.trv".
std::string TrvWithExtension(const std::string& path, const std::string& extension);
