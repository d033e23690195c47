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
#include "gui/window_hooks.h"
#include "simulation/simulated_subject.h"

class TrvExperimentController;
class TrvFrameSource;

// The hooks (window_hooks.h) are its base: the production ones are installed at start-up.
struct TrvGuiState : TrvWindowHooks {
  TrvExperimentController* controller = nullptr;  // not owned; outlives every window
  GtkWidget* mainWindow = nullptr;
  // Each is null while its dialog is closed; opening one first destroys the open one.
  GtkWidget* aboutWindow = nullptr;
  GtkWidget* openDialog = nullptr;
  GtkWidget* saveDialog = nullptr;
  GtkWidget* transferFunctionEditor = nullptr;
  GtkWidget* forcingFunctionEditor = nullptr;
  TrvMessageDialogs messages;

  // Axis of the results views and the plot window: 1 horizontal, 2 vertical.
  int resultsAxis = 1;
  // The selected task is the step response: the plot window pages through 12..14.
  bool stepMode = false;
  // Set while a handler writes controls back; the handlers it would trigger do nothing.
  bool refreshGuard = false;
  // The plot window's page, preview mode and open window; outlives the window.
  TrvPlotState plot;

  // What Run runs the experiment on (not owned): null for the tracking window with a subject
  // at it; tests put the simulated subject here.
  TrvFrameSource* frameSource = nullptr;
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
  // The file this experiment was loaded from or saved to since start; Save writes it unasked.
  std::string experimentPath;
  // The recovery file holding this session's runs not yet saved; empty when there is none.
  std::string recoveryPath;
};

// Holds state.refreshGuard for a scope, so the handlers that writing controls emits do
// nothing; leaving the scope by an exception releases it as a return does.
class TrvRefreshScope {
 public:
  explicit TrvRefreshScope(TrvGuiState& state) : state_(state), was_(state.refreshGuard) {
    state_.refreshGuard = true;
  }
  ~TrvRefreshScope() { state_.refreshGuard = was_; }
  TrvRefreshScope(const TrvRefreshScope&) = delete;
  TrvRefreshScope& operator=(const TrvRefreshScope&) = delete;

 private:
  TrvGuiState& state_;
  bool was_;
};
