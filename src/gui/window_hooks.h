// How one window opens or asks through another without including it: the hooks of the shared
// state. TrvProductionWindowHooks (production_hooks.h) fills every one of them; a test
// replaces single members to answer a chooser or count the windows opened.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/message_dialogs.h"
#include "gui/dialogs/window_message_dialogs.h"

class TrvExperimentController;
struct TrvGuiState;
struct TrvSubjectParameters;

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

struct TrvWindowHooks {
  // Message boxes over another window than the main one (an editor that stays above must
  // not hide its own box).
  std::function<TrvMessageDialogs(GtkWidget* parent)> messagesOver = TrvMessageDialogsOver;
  // Opens the plot window at the page it showed last.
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
  // Asks for a file and calls chosen with its path (never for a cancelled choice).
  std::function<void(TrvGuiState&, const TrvFileRequest&,
                     const std::function<void(const std::string&)>& chosen)>
      chooseFile;
  // The model subject for Simulate and the runs to average; false when the user cancelled.
  std::function<bool(TrvGuiState&, TrvSubjectParameters& subject, int& runs)> askSimulatedSubject;
  // Shows the results of a simulated copy of the experiment in a plot window titled title.
  std::function<void(TrvGuiState&, TrvExperimentController& simulated, const std::string& title)>
      openSimulatedPlotWindow;
};

// The names of the hooks that are empty in hooks, in declaration order.
std::vector<std::string> TrvEmptyWindowHooks(const TrvWindowHooks& hooks);
