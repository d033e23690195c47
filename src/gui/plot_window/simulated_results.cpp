/*
 * Shows a simulated run in a plot window with its own state, apart from the main window's.
 * TrvShowSimulatedPlotWindow builds a second TrvGuiState around the simulated controller, opens
 * the plot window on it and puts the text of TrvSimulatedResultsText above the plots. The state
 * and a share of the controller are then tied to the window, so a later simulation can replace
 * state.simulation while this window stays open.
 */
#include "gui/plot_window/simulated_results.h"

#include <memory>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_window.h"
#include "gui/plot_window/plot_window_widgets.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "numerics/owned_matrix.h"

namespace {

const char kViewKey[] = "TrvSimulatedView";
const int kFirstPage = 0;
const int kStepResponsePage = 12;

// The window's own state: the plot window reads its controller, axis and pages from it.
struct SimulatedView {
  // Declared before state, so it is destroyed after it: state.controller is a plain pointer to
  // this object.
  std::shared_ptr<TrvExperimentController> controller;
  TrvGuiState state;
};

// Rows 0, 1 and 2 of the table's column, joined by slashes after name. Returns an empty string
// when the table is missing, invalid or too small; column 1, the vertical axis, needs at least two
// columns.
std::string Statistics(const char* name, const TrvMatrix* table, int column) {
  if (table == nullptr || !table->IsValid() || table->Rows() < 3 || table->Cols() <= column) {
    return "";
  }
  return std::string(name) + " " + TrvFormatDouble(table->At(0, column)) + " / " +
         TrvFormatDouble(table->At(1, column)) + " / " + TrvFormatDouble(table->At(2, column));
}

}  // namespace

std::string TrvSimulatedResultsText(const TrvExperimentController& simulated) {
  const TrvExperimentSettings& experiment = *simulated.GetExperiment();
  TrvAnalysisEngine& engine = *simulated.GetAnalysisEngine();
  const bool stepTask = TrvIsStepTask(experiment);
  std::string text = std::string(_("Simulated run of ")) + experiment.Summary();
  const double onTarget = experiment.GetOutputSettings()->GetTimeOnTarget();
  const double time = experiment.GetGeneralSettings()->GetExperimentTime();
  // Time on target is also given as a share of the experiment time: 30 s of 120 s gives 25 %. An
  // experiment time of 0 gives 0 % instead of a division by zero.
  text += std::string("\n") + _("Time on Target") + ": " + TrvFormatDouble(onTarget) + " s (" +
          TrvFormatDouble(time > 0.0 ? onTarget * 100.0 / time : 0.0) + " %)";
  const TrvOwnedMatrix error(engine.getErrorStatistics());
  const TrvOwnedMatrix input(engine.getInputStatistics());
  for (int axis : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    const bool results = axis == 1 ? engine.hasHorizontalResults() : engine.hasVerticalResults();
    text += std::string("\n") +
            (axis == 1 ? _("Horizontal error score: ") : _("Vertical error score: "));
    // A step task has no score but still gets its statistics. Any other task without results ends
    // its line here, and the loop goes on to the next axis.
    if (stepTask) {
      text += "-";
    } else if (!results) {
      text += _("No Results");
      continue;
    } else {
      const double score = axis == 1 ? engine.getHorizontalScore() : engine.getVerticalScore();
      text += TrvFormatDouble(score) + " %";
    }
    // Mean / standard deviation / RMS, as the Output page shows them.
    text += "; " + Statistics(_("error"), error.get(), axis - 1) + "; " +
            Statistics(_("input"), input.get(), axis - 1);
  }
  return text;
}

void TrvShowSimulatedPlotWindow(TrvGuiState& state, TrvExperimentController& simulated,
                                const std::string& title) {
  auto view = std::make_unique<SimulatedView>();
  view->controller = state.simulation;
  if (view->controller.get() != &simulated) return;  // only the copy state keeps alive
  TrvGuiState& own = view->state;
  own.controller = &simulated;
  own.messages = state.messages;
  own.messagesOver = state.messagesOver;
  own.chooseFile = state.chooseFile;
  const TrvExperimentSettings& experiment = *simulated.GetExperiment();
  own.stepMode = TrvIsStepTask(experiment);
  // Horizontal is shown first unless the experiment is vertical only; with both axes the radios
  // switch.
  own.resultsAxis =
      experiment.GetGeneralSettings()->GetDimension() == TrvDimension::kVertical ? 2 : 1;
  simulated.GetPlotter()->SetShowSubjectFit(true);
  TrvShowPlotWindowAt(own, own.stepMode ? kStepResponsePage : kFirstPage);
  GtkWidget* window = own.plot.window;
  // Without a window the view is still held by the unique_ptr and is freed on return.
  if (window == nullptr) return;
  // Set after opening, because create_Plotwindow1 gives the window its general title.
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  // The summary stands between the tool bar and the plots.
  TrvAddSimulatedSummary(window, TrvSimulatedResultsText(simulated));
  // The window owns its state from here. The handler that destroys the window still writes
  // into the state once the window is gone, so the state goes when the main loop is idle.
  g_object_set_data_full(G_OBJECT(window), kViewKey, view.release(), [](gpointer data) {
    // The callback must return G_SOURCE_REMOVE: a second call would delete the same view twice.
    g_idle_add(
        [](gpointer state) {
          delete static_cast<SimulatedView*>(state);
          return G_SOURCE_REMOVE;
        },
        data);
  });
}
