// Handlers of the forcing-function page. Every change of the sine tables first asks whether
// stored runs (made with the old tables) may be discarded.
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/array.h"

namespace {

const int kPreviewPage = 10;  // the plot window's forcing-function preview

TrvForcingFunctionSettings& Forcing(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetForcingFunctionSettings();
}

void Changed(TrvGuiState& state, int axis) {
  TrvRebuildSineList(state, axis);
  TrvMarkChanged(state);
}

void DefaultList(TrvGuiState& state, int axis) {
  if (!TrvConfirmDiscardRuns(state)) return;
  TrvForcingFunctionSettings& forcing = Forcing(state);
  forcing.SetSineCount(axis, TrvForcingFunctionSettings::kDefaultSineCount);
  forcing.SetBreakFrequency(axis, TrvForcingFunctionSettings::kDefaultBreakFrequency);
  forcing.SetFilterType(axis, TrvForcingFunctionSettings::kDefaultFilterType);
  // The analysed window, not the run time: only then is every sine periodic in it and on
  // the bin the estimator reads.
  const double window = TrvCurrentExperiment(state)->GetGeneralSettings()->GetMeasurementTime();
  forcing.Regenerate(axis, window, TrvForcingFunctionSettings::kDefaultSeed);
  Changed(state, axis);
}

// to: 0 the horizontal axis becomes a copy of the vertical one, 1 the reverse.
void SameAs(TrvGuiState& state, int to) {
  TrvForcingFunctionSettings& forcing = Forcing(state);
  const int from = 1 - to;
  const TrvMatrix* table = forcing.GetSineTable(from);
  if (table == nullptr || !table->IsValid()) return;
  // The horizontal copy needs the vertical multiples as well.
  if (to == 0 && forcing.GetMultiples(from) == nullptr) return;
  if (!TrvConfirmDiscardRuns(state)) return;
  forcing.SetSineTable(to, TrvMatrix::CopyFrom(*table));
  const TrvArray* multiples = forcing.GetMultiples(from);
  forcing.SetMultiples(to, multiples == nullptr ? nullptr : multiples->Copy());
  Changed(state, to);
}

void Randomise(TrvGuiState& state, int axis) {
  if (!TrvConfirmDiscardRuns(state)) return;
  Forcing(state).RandomisePhases(axis);
  Changed(state, axis);
  if (state.redrawPlotWindow) state.redrawPlotWindow(state);
}

}  // namespace

void TrvConnectForcingFunctionHandlers(TrvGuiState& state) {
  struct Axis {
    int axis;
    const char* edit;
    const char* show;
    const char* defaults;
    const char* same;
    const char* randomise;
  };
  for (const Axis& a :
       {Axis{0, trv_widget::kEditHorizontalSines, trv_widget::kShowHorizontalSines,
             trv_widget::kDefaultHorizontalSines, trv_widget::kHorizontalSinesAsVertical,
             trv_widget::kRandomiseHorizontalPhases},
        Axis{1, trv_widget::kEditVerticalSines, trv_widget::kShowVerticalSines,
             trv_widget::kDefaultVerticalSines, trv_widget::kVerticalSinesAsHorizontal,
             trv_widget::kRandomiseVerticalPhases}}) {
    const int axis = a.axis;
    TrvConnectHandler(state, a.edit, "clicked", [axis](TrvGuiState& s, GtkWidget*) {
      if (s.openForcingFunctionEditor) s.openForcingFunctionEditor(s, axis + 1);
    });
    TrvConnectHandler(state, a.show, "clicked", [axis](TrvGuiState& s, GtkWidget*) {
      if (s.openPlotPreview) s.openPlotPreview(s, kPreviewPage, axis + 1);
    });
    TrvConnectHandler(state, a.defaults, "clicked",
                      [axis](TrvGuiState& s, GtkWidget*) { DefaultList(s, axis); });
    TrvConnectHandler(state, a.same, "clicked",
                      [axis](TrvGuiState& s, GtkWidget*) { SameAs(s, axis); });
    TrvConnectHandler(state, a.randomise, "clicked",
                      [axis](TrvGuiState& s, GtkWidget*) { Randomise(s, axis); });
  }
}
