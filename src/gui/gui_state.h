// What the windows of the tarvik program share: the one controller, the main window, the one
// open instance of each dialog kind, and how the user is told and asked things.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/message_dialogs.h"
#include "gui/dialogs/window_message_dialogs.h"
#include "gui/plot_window/plot_state.h"
#include "simulation/simulated_subject.h"

class TrvExperimentController;
class TrvFrameSource;

// A file the user is asked for; tests answer these without a file chooser.
struct TrvFileRequest {
  bool save = false;         // a save dialog (confirms before replacing a file)
  std::string subfolder;     // of the current folder, or an absolute folder: where it starts
  std::string proposedName;  // save dialogs only
  // Files shown first ("*.trv", named filterName); "All files" is offered beside them.
  std::string filterPattern;
  std::string filterName;
  // Save dialogs: the file forms offered, as (filter name, extension such as ".mat"); the
  // first is chosen, and choosing another changes the typed name's extension to its own.
  std::vector<std::pair<std::string, std::string>> forms;
};

struct TrvGuiState {
  TrvExperimentController* controller = nullptr;  // not owned; outlives every window
  GtkWidget* mainWindow = nullptr;
  // Each is null while its dialog is closed; opening one first destroys the open one.
  GtkWidget* aboutWindow = nullptr;
  GtkWidget* openDialog = nullptr;
  GtkWidget* saveDialog = nullptr;
  GtkWidget* transferFunctionEditor = nullptr;
  GtkWidget* forcingFunctionEditor = nullptr;
  TrvMessageDialogs messages;
  // Message boxes over another window than the main one (an editor that stays above must
  // not hide its own box). Tests replace it to answer them.
  std::function<TrvMessageDialogs(GtkWidget* parent)> messagesOver = TrvMessageDialogsOver;

  // Axis of the results views and the plot window: 1 horizontal, 2 vertical.
  int resultsAxis = 1;
  // The selected task is the step response: the plot window pages through 12..14.
  bool stepMode = false;
  // Set while a handler writes controls back; the handlers it would trigger do nothing.
  bool refreshGuard = false;
  // The plot window's page, preview mode and open window; outlives the window.
  TrvPlotState plot;

  // Opens the plot window at the page it showed last; empty while the program has none.
  std::function<void(TrvGuiState&)> openPlotWindow;
  // Opens the plot window at page (0 after a run, 12 after a step run).
  std::function<void(TrvGuiState&, int page)> openPlotWindowAt;
  // The main window's preview of the forcing functions: page 10 of forcingAxis (1, 2, 3 both)
  // in a new plot window kept above.
  std::function<void(TrvGuiState&, int page, int forcingAxis)> openPlotPreview;
  // Redraws the open plot window (nothing when it is closed).
  std::function<void(TrvGuiState&)> redrawPlotWindow;
  // The main window changed resultsAxis: the open plot window's radio follows.
  std::function<void(TrvGuiState&)> showResultsAxisInPlotWindow;
  // target: "SysHorHs", "SysVertHs", "MouseHs", "JoyHs" or "KeyHs".
  std::function<void(TrvGuiState&, const std::string& target)> openTransferFunctionEditor;
  // axis: 1 horizontal, 2 vertical.
  std::function<void(TrvGuiState&, int axis)> openForcingFunctionEditor;

  // Refills the main window from the experiment; the editors call it after Apply.
  std::function<void(TrvGuiState&)> refreshMainWindow;
  // What Run runs the experiment on (not owned): null for the tracking window with a subject
  // at it; tests put the simulated subject here.
  TrvFrameSource* frameSource = nullptr;
  // Asks for a file and calls chosen with its path (never for a cancelled choice). Empty: the
  // modal file choosers.
  std::function<void(TrvGuiState&, const TrvFileRequest&,
                     const std::function<void(const std::string&)>& chosen)>
      chooseFile;

  // The model subject for Simulate and the runs to average; false when the user cancelled.
  // Empty: a modal dialog.
  std::function<bool(TrvGuiState&, TrvSubjectParameters& subject, int& runs)> askSimulatedSubject;
  // Shows the results of a simulated copy of the experiment in a plot window titled title.
  std::function<void(TrvGuiState&, TrvExperimentController& simulated, const std::string& title)>
      openSimulatedPlotWindow;
  // The copy the last Simulate ran on, kept while its results may be shown.
  std::shared_ptr<TrvExperimentController> simulation;

  // The recently used files the File menu offers; null for the user's own list.
  GtkRecentManager* recentFiles = nullptr;

  // Main-window state.
  bool running = false;  // a run is in progress: Run does nothing
  bool unsavedChanges = false;
  // Set by a setting's handler that left the setting as it was (the user cancelled the
  // change, or the control showed the stored value again): nothing to mark as changed.
  bool changeCancelled = false;
  bool quitConfirmed = false;  // the unsaved-changes question let the program end
  // The subject model fitted to the current results of each axis (horizontal, vertical), as
  // the results page shows it; empty while the axis has no results.
  std::string subjectFit[2];
  // The file this experiment was loaded from or saved to since start; Save writes it unasked.
  std::string experimentPath;
  // The recovery file holding this session's runs not yet saved; empty when there is none.
  std::string recoveryPath;
};
