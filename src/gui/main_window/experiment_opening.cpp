#include "gui/main_window/experiment_opening.h"

#include "app/experiment_controller.h"
#include "app/recovery_file.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/file_names.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/recent_files.h"
#include "gui/main_window/recovery.h"
#include "gui/main_window/results_lists.h"
#include "gui/main_window/screen_size.h"
#include "gui/main_window/window_controls.h"
#include "numerics/message_channel.h"

namespace {

// The experiment name a recovery file holds, or its file name when it cannot be read.
std::string RecoveredName(const std::string& recovery) {
  TrvExperimentSettings peek;
  {
    TrvMessageGuard quiet([](const std::string&) {});
    if (peek.LoadFromFile(recovery) == TrvExperimentSettings::kLoaded) {
      return peek.GetGeneralSettings()->GetExperimentName();
    }
  }
  return TrvBaseNameOf(recovery);
}

}  // namespace

int TrvOpenExperimentFile(TrvGuiState& state, const std::string& path) {
  if (state.controller == nullptr || state.controller->GetExperiment() == nullptr) return -1;
  TrvExperimentSettings& experiment = *state.controller->GetExperiment();
  TrvCheckedLoad loaded = TrvCheckedLoad::kRefused;
  bool analysed = false;
  // The command line's loader: the same refusals (not a regular file, not an experiment file,
  // too large) with the same reasons, and the whole rows of a file cut off in its data.
  std::string problem;
  {
    TrvBusyCursor busy(state, std::string(_("Loading ")) + path + "...");
    loaded = TrvLoadCheckedExperiment(path, experiment, problem);
    if (loaded != TrvCheckedLoad::kRefused) {
      // The file carries the screen of the machine that saved it.
      if (state.mainWindow != nullptr) TrvStoreScreenSize(state.mainWindow, experiment);
      // Save writes unasked only to a file it can replace without loss: a damaged one keeps
      // what could not be read there, so Save asks for a file instead (as Save As does).
      state.experimentPath = loaded == TrvCheckedLoad::kLoaded ? path : std::string();
      state.unsavedChanges = false;
      TrvNoteRecentFile(state, path);
      if (experiment.GetOutputSettings()->GetRawData() != nullptr) {
        TrvSetStatus(state, std::string(_("Analysing ")) + path + "...");
        state.controller->AnalyseLoaded();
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
  if (loaded == TrvCheckedLoad::kRefused) {
    state.messages.show(Kind::kError,
                        std::string(_("Could not load the experiment file: ")) + problem);
    return TrvExperimentSettings::kFailed;
  }
  if (loaded == TrvCheckedLoad::kDamaged) {
    state.messages.show(Kind::kWarning,
                        std::string(_("The experiment file was loaded, but part of it is "
                                      "damaged and keeps the default settings:")) +
                            "\n" + problem);
  }
  if (analysed && state.openPlotWindow &&
      state.messages.ask(_("Data Analysis Complete, view graphical results now?"))) {
    state.openPlotWindow(state);
  }
  TrvOfferRecovery(state, path);
  return TrvExperimentSettings::kLoaded;
}

void TrvOfferRecovery(TrvGuiState& state, const std::string& experimentPath) {
  std::string recovery;
  if (!experimentPath.empty()) {
    const std::string candidate = TrvRecoveryPathFor(experimentPath);
    if (TrvRecoveryIsPending(candidate)) recovery = candidate;
  } else {
    const std::vector<std::string> found =
        TrvFindPendingRecoveries(TrvInCurrentFolder(kTrvExperimentsFolder));
    if (!found.empty()) recovery = found.front();
  }
  if (recovery.empty() || !state.messages.askRecover) return;
  const std::string question =
      std::string(_("Recover the unsaved runs of ")) + RecoveredName(recovery) + "?";
  switch (state.messages.askRecover(question)) {
    case TrvMessageDialogs::Recovery::kRecover:
      if (TrvOpenExperimentFile(state, recovery) == TrvExperimentSettings::kLoaded) {
        // The runs belong to the experiment's own file, and are not saved there yet.
        state.experimentPath = TrvRecoveredExperimentPath(recovery);
        state.unsavedChanges = true;
        state.recoveryPath = recovery;
        TrvRefreshTitle(state);
        TrvSetStatus(state, std::string(_("Recovered the unsaved runs from ")) + recovery);
      }
      break;
    case TrvMessageDialogs::Recovery::kDiscard:
      TrvRemoveRecovery(recovery);
      break;
    case TrvMessageDialogs::Recovery::kLater:
      break;
  }
}
