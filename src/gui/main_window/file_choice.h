// The files the user chooses, for every purpose: asked through the state's chooser (a test
// answers it), or in a modal file chooser that offers the file forms of a save.
#pragma once

#include <functional>
#include <string>

#include "gui/window_hooks.h"

struct TrvGuiState;

// Asks through state.chooseFile; chosen runs with the path only when a file was chosen.
void TrvChooseFile(TrvGuiState& state, const TrvFileRequest& request,
                   const std::function<void(const std::string& path)>& chosen);
// The production chooseFile: a modal file chooser.
void TrvChooseFileInDialog(TrvGuiState& state, const TrvFileRequest& request,
                           const std::function<void(const std::string& path)>& chosen);

// The file chooser for an experiment file: in the folder of the file loaded or saved last,
// else in "Experiments"; experiment files shown first.
TrvFileRequest TrvExperimentFileRequest(const TrvGuiState& state, bool save);
