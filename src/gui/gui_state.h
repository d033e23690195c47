// What the windows of the tarvik program share: the one controller, the main window, the one
// open instance of each dialog kind, and how the user is told and asked things.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "gui/message_dialogs.h"

class TrvExperimentController;

// How one run of the tracking task ended, as the Run button reports it.
struct TrvRunOutcome {
  enum class Kind {
    kCompleted,   // a frame came back and was folded and analysed
    kNotStarted,  // the run could not begin (no window, no display): reason says why
    kRefused,     // the run began but delivered no usable frame (ended early, damaged)
  };
  Kind kind = Kind::kNotStarted;
  std::string reason;    // a line for the user; empty when there is nothing to add
  double seconds = 0.0;  // s, duration of the run that took place
};

// A file the user is asked for; tests answer these without a file chooser.
struct TrvFileRequest {
  bool save = false;         // a save dialog (confirms before replacing a file)
  std::string subfolder;     // of the current folder, where the chooser starts
  std::string proposedName;  // save dialogs only
};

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
  // Opens the plot window at its step-response page; empty: openPlotWindow is used.
  std::function<void(TrvGuiState&)> openStepPlotWindow;
  // The transfer-function editor on "SysHorHs", "SysVertHs", "MouseHs", "JoyHs" or "KeyHs".
  std::function<void(TrvGuiState&, const std::string& target)> openTransferFunctionEditor;
  // The forcing-function editor on axis 1 (horizontal) or 2 (vertical).
  std::function<void(TrvGuiState&, int axis)> openForcingFunctionEditor;
  // The forcing-function preview of the plot window for axis 1 or 2, kept above the others.
  std::function<void(TrvGuiState&, int axis)> openForcingFunctionPreview;
  // Redraws an open plot window (after the phases changed); empty while none is open.
  std::function<void(TrvGuiState&)> redrawPlotWindow;
  // Shows the results axis in an open plot window.
  std::function<void(TrvGuiState&, int axis)> showPlotAxis;

  // Refills the main window from the experiment; the editors call it after Apply.
  std::function<void(TrvGuiState&)> refreshMainWindow;
  // One run of the experiment folded into it and analysed. Empty: the tracking window; tests
  // and the simulation put the simulated subject here.
  std::function<TrvRunOutcome(TrvGuiState&)> runOnce;
  // Asks for a file and calls chosen with its path (never for a cancelled choice). Empty: the
  // modal file choosers.
  std::function<void(TrvGuiState&, const TrvFileRequest&,
                     const std::function<void(const std::string&)>& chosen)>
      chooseFile;

  // Main-window state.
  bool stepMode = false;    // the selected task is the step response
  int resultsAxis = 1;      // 1 horizontal, 2 vertical: shown by the results views and plots
  bool refreshing = false;  // the window is being refilled: the setting handlers do nothing
  bool running = false;     // a run is in progress: Run does nothing
  bool unsavedChanges = false;
  bool quitConfirmed = false;  // the unsaved-changes question let the program end
  // The results the analysis engine holds belong to an experiment that is gone (New, or the
  // runs were discarded); views and exports treat them as absent until the next analysis.
  bool resultsCleared = false;
  // The file this experiment was loaded from or saved to since start; Save writes it unasked.
  std::string experimentPath;
};
