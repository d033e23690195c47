#include "gui/experiment_opening.h"

#include <fstream>
#include <iterator>

#include "app/experiment_controller.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/screen_size.h"
#include "gui/translation.h"

namespace {

// The loader's code for the file at path: its text is read here, so that a file that loads
// can also be checked for damage.
int Load(const std::string& path, TrvExperimentSettings& experiment, std::string& text) {
  if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return TrvExperimentSettings::kEmpty;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return TrvExperimentSettings::kFailed;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return TrvExperimentSettings::kFailed;
  return experiment.LoadFromString(text);
}

}  // namespace

int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path) {
  if (state.controller == nullptr || state.controller->GetExperiment() == nullptr) return -1;
  TrvExperimentSettings& experiment = *state.controller->GetExperiment();
  std::string text;
  const int loaded = Load(path, experiment, text);
  using Kind = TrvMessageDialogs::Kind;
  switch (loaded) {
    case TrvExperimentSettings::kLoaded: {
      // The loader keeps defaults for what it cannot read; the user must know which.
      const std::string damage = TrvFindExperimentDamage(text, experiment);
      if (!damage.empty()) {
        state.messages.show(Kind::kWarning,
                            std::string(_("The experiment file was loaded, but part of it is "
                                          "damaged and keeps the default settings:")) +
                                "\n" + damage);
      }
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
    }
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
