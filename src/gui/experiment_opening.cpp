#include "gui/experiment_opening.h"

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/screen_size.h"
#include "gui/translation.h"

int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path) {
  if (state.controller == nullptr || state.controller->GetExperiment() == nullptr) return -1;
  TrvExperimentSettings& experiment = *state.controller->GetExperiment();
  const int loaded = experiment.LoadFromFile(path);
  using Kind = TrvMessageDialogs::Kind;
  switch (loaded) {
    case TrvExperimentSettings::kLoaded:
      // The file carries the screen of the machine that saved it.
      if (state.mainWindow != nullptr) TrvStoreScreenSize(state.mainWindow, experiment);
      if (experiment.GetOutputSettings()->GetRawData() != nullptr) {
        state.controller->AnalyseLoaded();
        if (state.openPlotWindow &&
            state.messages.ask(_("Data Analysis Complete, view graphical results now?"))) {
          state.openPlotWindow(state);
        }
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
