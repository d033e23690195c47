#include "gui/experiment_opening.h"

#include <fstream>
#include <iterator>

#include "app/experiment_controller.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "gui/experiment_files.h"
#include "gui/gui_state.h"
#include "gui/main_window_refresh.h"
#include "gui/recovery.h"
#include "gui/results_views.h"
#include "gui/screen_size.h"
#include "gui/translation.h"
#include "gui/window_controls.h"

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
  int loaded = TrvExperimentSettings::kFailed;
  bool analysed = false;
  std::string damage;
  {
    TrvBusyCursor busy(state, std::string(_("Loading ")) + path + "...");
    std::string text;
    loaded = Load(path, experiment, text);
    if (loaded == TrvExperimentSettings::kLoaded) {
      // The loader keeps defaults for what it cannot read; the user must know which.
      damage = TrvFindExperimentDamage(text, experiment);
      // The file carries the screen of the machine that saved it.
      if (state.mainWindow != nullptr) TrvStoreScreenSize(state.mainWindow, experiment);
      // Save writes unasked only to a file it can replace without loss: a damaged one keeps
      // what could not be read there, so Save asks for a file instead (as Save As does).
      state.experimentPath = damage.empty() ? path : std::string();
      state.unsavedChanges = false;
      TrvNoteRecentFile(state, path);
      if (experiment.GetOutputSettings()->GetRawData() != nullptr) {
        TrvSetStatus(state, std::string(_("Analysing ")) + path + "...");
        state.controller->AnalyseLoaded();
        TrvUpdateSubjectFits(state);
        analysed = true;
      } else {
        // What the analysis engine still holds belongs to the experiment before this one.
        state.controller->ClearResults();
      }
    }
  }
  TrvRefreshMainWindow(state);
  TrvRebuildRawResultsView(state);
  using Kind = TrvMessageDialogs::Kind;
  switch (loaded) {
    case TrvExperimentSettings::kLoaded:
      if (!damage.empty()) {
        state.messages.show(Kind::kWarning,
                            std::string(_("The experiment file was loaded, but part of it is "
                                          "damaged and keeps the default settings:")) +
                                "\n" + damage);
      }
      if (analysed && state.openPlotWindow &&
          state.messages.ask(_("Data Analysis Complete, view graphical results now?"))) {
        state.openPlotWindow(state);
      }
      TrvOfferRecovery(state, path);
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
