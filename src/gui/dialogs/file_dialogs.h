// The file choosers for loading and for saving experiments, transfer functions, images and
// data. What the chosen file is used for is given by whoever opens the dialog.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

struct TrvGuiState;

// Runs with the chosen file's path after the dialog has closed.
using TrvFileChosen = std::function<void(const std::string& path)>;

// The dialogs "fileOpenDialog" and "fileSaveDialog", not yet shown, without handlers.
GtkWidget* create_fileOpenDialog();
GtkWidget* create_fileSaveDialog();

// Destroys the open dialog of the same kind, builds, remembers and shows a new one in
// subfolder of the current folder (or the absolute folder subfolder) when that exists, else
// in the current folder, proposing proposedName for saving. No folder is made.
// Open or Save closes the dialog and runs chosen; Cancel and the close box only close it.
void TrvShowOpenDialog(TrvGuiState& state, const std::string& subfolder, TrvFileChosen chosen);
// Offers the files matching pattern (named name) first and "All files" beside them.
void TrvOfferFileFilter(GtkWidget* dialog, const std::string& name, const std::string& pattern);
void TrvShowSaveDialog(TrvGuiState& state, const std::string& subfolder,
                       const std::string& proposedName, TrvFileChosen chosen);
