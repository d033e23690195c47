// What the windows of the tarvik program share: the one controller, the main window, the one
// open instance of each dialog kind, and how the user is told and asked things.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "gui/message_dialogs.h"

class TrvExperimentController;

struct TrvGuiState {
  TrvExperimentController* controller = nullptr;  // not owned; outlives every window
  GtkWidget* mainWindow = nullptr;
  // Each is null while its dialog is closed; opening one first destroys the open one.
  GtkWidget* aboutWindow = nullptr;
  GtkWidget* openDialog = nullptr;
  GtkWidget* saveDialog = nullptr;
  TrvMessageDialogs messages;
  // Opens the plot window at its first page; empty while the program has none.
  std::function<void(TrvGuiState&)> openPlotWindow;
};
