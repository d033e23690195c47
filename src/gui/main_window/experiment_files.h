// New, Open, Save and Save As of experiment files, the question about unsaved changes before
// an experiment is replaced or the program quits, and the choice of files for every purpose.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_state.h"

struct TrvGuiState;

// Asks through state.chooseFile; chosen runs with the path only when a file was chosen.
void TrvChooseFile(TrvGuiState& state, const TrvFileRequest& request,
                   const std::function<void(const std::string& path)>& chosen);
// The production chooseFile: a modal file chooser.
void TrvChooseFileInDialog(TrvGuiState& state, const TrvFileRequest& request,
                           const std::function<void(const std::string& path)>& chosen);

// The folder of the current folder named subfolder (created when missing); empty, after an
// error box naming the reason, when it cannot be made.
std::string TrvDataFolder(TrvGuiState& state, const std::string& subfolder);

// The safe file name of an experiment name + extension, never hidden and never only the
// extension: "../x" gives "_._x.trv", "" gives "Experiment.trv".
std::string TrvExperimentFileName(const std::string& name, const std::string& extension);

// path with extension added unless it ends in it (in any letter case): "comp_ks" gives
// "comp_ks.trv".
std::string TrvWithExtension(const std::string& path, const std::string& extension);
// The file chooser for an experiment file: in the folder of the file loaded or saved last,
// else in "Experiments"; experiment files shown first.
TrvFileRequest TrvExperimentFileRequest(const TrvGuiState& state, bool save);

// Writes the experiment to path; success shows "Saved <path>" in the status bar and makes
// path the target of Save, failure an error box with the reason. True when written.
bool TrvSaveExperimentTo(TrvGuiState& state, const std::string& path);
// Save: to the file loaded or saved since start, else as Save As.
void TrvSaveExperiment(TrvGuiState& state);
// Save As: asks for the file, proposing the safe name of the experiment.
void TrvSaveExperimentAs(TrvGuiState& state, const std::function<void()>& saved = {});
// New: replaces the experiment by a default one after the user agreed.
void TrvNewExperiment(TrvGuiState& state);
// Open: asks for a file and loads it.
void TrvOpenExperiment(TrvGuiState& state);

// Before the experiment is replaced or the program ends: with unsaved changes the user may
// save them (then proceed runs once saved), discard them or cancel; without, proceed runs.
void TrvProceedAfterUnsavedChanges(TrvGuiState& state, const std::function<void()>& proceed);
// Whether quitting may go on: the unsaved-changes question, or the quit question.
bool TrvConfirmQuit(TrvGuiState& state);
// Connects New, Open, Save, Save As and the recent files.
void TrvConnectFileHandlers(TrvGuiState& state);
