// The transfer-function editor: one of the five transfer functions of an experiment (the
// controlled element of either axis, or the filter of one input device) typed as coefficient
// lists, shown as a fraction while typed, evaluated into the plot window's open-loop preview,
// read from and written to transfer-function files, and stored in the settings on Apply.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gui/editors/transfer_function_editor_window.h"

struct TrvGuiState;

// Closes an open editor and opens one on target: "SysHorHs", "SysVertHs", "MouseHs",
// "JoyHs" or "KeyHs". False, with nothing opened, for another target.
bool TrvOpenTransferFunctionEditor(TrvGuiState& state, const std::string& target);
// The open editor's target; empty while it is closed.
std::string TrvTransferFunctionEditorTarget(const TrvGuiState& state);

// What the file dialogs of the editor do with the chosen file. Opening a file that holds no
// two-row table shows an error and leaves the editor as it was; saving reports failure in
// an error box and success in the status bar. Both do nothing while the editor is closed.
void TrvOpenTransferFunctionFile(TrvGuiState& state, const std::string& path);
bool TrvSaveTransferFunctionFile(TrvGuiState& state, const std::string& path);
