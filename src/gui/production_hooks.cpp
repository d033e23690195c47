/*
 * Gathers the functions that open windows, choose files and ask for a simulated subject into one
 * TrvWindowHooks value, so that code holding the shared state can call them through its members.
 * TrvGuiProgram::Start assigns the result to the hook part of its state.
 */
#include "gui/production_hooks.h"

#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/main_window/file_choice.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/simulation_flow.h"
#include "gui/plot_window/plot_window.h"
#include "gui/plot_window/simulated_results.h"

TrvWindowHooks TrvProductionWindowHooks() {
  TrvWindowHooks hooks;
  hooks.messagesOver = TrvMessageDialogsOver;
  hooks.openPlotWindow = TrvReopenPlotWindow;
  hooks.openPlotWindowAt = TrvShowPlotWindowAt;
  // The hook has no newWindow argument; true makes each preview replace an open plot window with
  // one kept above.
  hooks.openPlotPreview = [](TrvGuiState& s, int page, int forcingAxis) {
    TrvShowPlotPreview(s, page, forcingAxis, true);
  };
  hooks.redrawPlotWindow = TrvRedrawPlotWindow;
  hooks.showResultsAxisInPlotWindow = TrvShowResultsAxisInPlotWindow;
  hooks.openTransferFunctionEditor = [](TrvGuiState& s, const std::string& target) {
    TrvOpenTransferFunctionEditor(s, target);
  };
  hooks.openForcingFunctionEditor = [](TrvGuiState& s, int axis) {
    TrvOpenForcingFunctionEditor(s, axis);
  };
  hooks.refreshMainWindow = TrvRefreshMainWindow;
  hooks.chooseFile = TrvChooseFileInDialog;
  hooks.askSimulatedSubject = TrvAskSimulatedSubject;
  hooks.openSimulatedPlotWindow = TrvShowSimulatedPlotWindow;
  return hooks;
}
