// New, Open, Save and Save As of experiment files, and the question about unsaved changes
// before an experiment is replaced or the program quits.
#pragma once

#include <functional>
#include <string>

struct TrvGuiState;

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
