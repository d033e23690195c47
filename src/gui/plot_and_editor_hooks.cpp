/*
 * Fills the function hooks of the shared state with the plot window and editor entry points, so
 * callers can open these windows through the state alone. It has to run before the first hook is
 * used, and after the controller is set if the subject fit is to be drawn.
 */
#include "gui/plot_and_editor_hooks.h"

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_window.h"
#include "gui/plot_window/simulated_results.h"

void TrvInstallPlotAndEditorHooks(TrvGuiState& state) {
  // The window shows the subject model fitted to the pilot response beside the measurement.
  if (state.controller != nullptr) state.controller->GetPlotter()->SetShowSubjectFit(true);
  state.openPlotWindow = TrvReopenPlotWindow;
  state.openPlotWindowAt = TrvShowPlotWindowAt;
  state.openPlotPreview = [](TrvGuiState& s, int page, int forcingAxis) {
    // The final true asks for a fresh window each time, which replaces an open plot window and is
    // kept above the others.
    TrvShowPlotPreview(s, page, forcingAxis, true);
  };
  state.redrawPlotWindow = TrvRedrawPlotWindow;
  state.openSimulatedPlotWindow = TrvShowSimulatedPlotWindow;
  state.showResultsAxisInPlotWindow = TrvShowResultsAxisInPlotWindow;
  state.openTransferFunctionEditor = [](TrvGuiState& s, const std::string& target) {
    TrvOpenTransferFunctionEditor(s, target);
  };
  state.openForcingFunctionEditor = [](TrvGuiState& s, int axis) {
    TrvOpenForcingFunctionEditor(s, axis);
  };
}
