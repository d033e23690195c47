#include "gui/experiment_opening.h"

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/experiment_files.h"
#include "gui/gui_state.h"
#include "gui/main_window_refresh.h"
#include "gui/results_views.h"
#include "gui/screen_size.h"
#include "gui/translation.h"
#include "gui/window_controls.h"

int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path) {
  if (state.controller == nullptr || state.controller->GetExperiment() == nullptr) return -1;
  TrvExperimentSettings& experiment = *state.controller->GetExperiment();
  int loaded = TrvExperimentSettings::kFailed;
  bool analysed = false;
  {
    TrvBusyCursor busy(state, std::string(_("Loading ")) + path + "...");
    loaded = experiment.LoadFromFile(path);
    if (loaded == TrvExperimentSettings::kLoaded) {
      // The file carries the screen of the machine that saved it.
      if (state.mainWindow != nullptr) TrvStoreScreenSize(state.mainWindow, experiment);
      state.experimentPath = path;
      state.unsavedChanges = false;
      TrvNoteRecentFile(path);
      if (experiment.GetOutputSettings()->GetRawData() != nullptr) {
        TrvSetStatus(state, std::string(_("Analysing ")) + path + "...");
        state.controller->AnalyseLoaded();
        state.resultsCleared = false;
        analysed = true;
      } else {
        // What the analysis engine still holds belongs to the experiment before this one.
        state.resultsCleared = true;
        state.controller->GetPlotter()->SetHorizontalResults(nullptr);
        state.controller->GetPlotter()->SetVerticalResults(nullptr);
      }
    }
  }
  TrvRefreshMainWindow(state);
  TrvRebuildRawResultsView(state);
  using Kind = TrvMessageDialogs::Kind;
  switch (loaded) {
    case TrvExperimentSettings::kLoaded:
      if (analysed &&
          state.messages.ask(_("Data Analysis Complete, view graphical results now?")) &&
          state.openPlotWindow) {
        state.openPlotWindow(state);
      }
      break;
    case TrvExperimentSettings::kNotAnExperiment:
      state.messages.show(
          Kind::kInformation,
          _("Could not load the experiment file: it was created with an older version of "
            "Tarvik"));
      break;
    case TrvExperimentSettings::kEmpty:
      state.messages.show(Kind::kError,
                          _("Could not load the experiment file: it is missing or empty"));
      break;
    default:
      state.messages.show(Kind::kError, _("Unknown Error occurred while loading experiment file"));
      break;
  }
  return loaded;
}
