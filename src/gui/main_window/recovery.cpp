/*
 * Preserves unsaved runs in a recovery file beyond the running session. TrvKeepRecovery writes the
 * current experiment there, TrvDropRecovery removes the file once it is no longer wanted, and
 * TrvOfferRecovery looks for a pending one and asks what to do with it. state.recoveryPath links
 * the three: it names the recovery file that belongs to the experiment now open.
 */
#include "gui/main_window/recovery.h"

#include <glib.h>

#include "app/experiment_controller.h"
#include "app/recovery_file.h"
#include "experiment/experiment_settings.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/window_controls.h"
#include "numerics/message_channel.h"

namespace {

const char kExperimentsFolder[] = "Experiments";

std::string ExperimentsFolder() {
  return TrvInCurrentFolder(kExperimentsFolder);
}

// The experiment name a recovery file holds, or its file name when it cannot be read.
std::string RecoveredName(const std::string& recovery) {
  // Loaded into a scratch object so that asking the question leaves the open experiment alone.
  TrvExperimentSettings peek;
  {
    // Messages from this trial load are swallowed, and only until the inner block ends.
    TrvMessageGuard quiet([](const std::string&) {});
    if (peek.LoadFromFile(recovery) == TrvExperimentSettings::kLoaded) {
      return peek.GetGeneralSettings()->GetExperimentName();
    }
  }
  gchar* base = g_path_get_basename(recovery.c_str());
  std::string name = base;
  g_free(base);
  return name;
}

}  // namespace

void TrvKeepRecovery(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  std::string path;
  if (!state.experimentPath.empty()) {
    path = TrvRecoveryPathFor(state.experimentPath);
  } else {
    const std::string folder = TrvDataFolder(state, kExperimentsFolder);
    if (folder.empty()) return;
    path = TrvUnsavedRecoveryPath(
        folder, TrvExperimentFileName(experiment->GetGeneralSettings()->GetExperimentName(), ""));
  }
  std::string reason;
  // The new file is written before an old one is removed. On failure the function returns with
  // state.recoveryPath unchanged, so an earlier recovery file is kept and still known.
  if (!TrvWriteRecovery(*experiment, path, &reason)) {
    state.messages.show(TrvMessageDialogs::Kind::kWarning,
                        std::string(_("The runs could not be kept in the recovery file ")) + path +
                            ": " + reason + "\n" + _("Save the experiment to keep them."));
    return;
  }
  // A renamed unsaved experiment leaves no file of its old name behind.
  if (state.recoveryPath != path) TrvRemoveRecovery(state.recoveryPath);
  state.recoveryPath = path;
  TrvMessage() << "Runs kept in " << path << std::endl;
}

void TrvDropRecovery(TrvGuiState& state, const std::string& path) {
  TrvRemoveRecovery(state.recoveryPath);
  // The file tracked in the state and the one derived from path can differ, for example when an
  // experiment first kept under its name is then given a file of its own.
  if (!path.empty()) TrvRemoveRecovery(TrvRecoveryPathFor(path));
  state.recoveryPath.clear();
}

void TrvOfferRecovery(TrvGuiState& state, const std::string& experimentPath) {
  std::string recovery;
  if (!experimentPath.empty()) {
    const std::string candidate = TrvRecoveryPathFor(experimentPath);
    if (TrvRecoveryIsPending(candidate)) recovery = candidate;
  } else {
    // Without an experiment path the whole folder is searched, but one call offers only the first
    // file found; the others stay where they are.
    const std::vector<std::string> found = TrvFindPendingRecoveries(ExperimentsFolder());
    if (!found.empty()) recovery = found.front();
  }
  if (recovery.empty() || !state.messages.askRecover) return;
  const std::string question =
      std::string(_("Recover the unsaved runs of ")) + RecoveredName(recovery) + "?";
  switch (state.messages.askRecover(question)) {
    case TrvMessageDialogs::Recovery::kRecover:
      // Opening comes first and the fields are set afterwards, so that they describe the
      // experiment's own file and not the recovery file just read. If opening fails, they are not
      // touched here and the recovery file remains.
      if (TrvOpenExperimentFile(state, recovery) == TrvExperimentSettings::kLoaded) {
        // The runs belong to the experiment's own file, and are not saved there yet.
        state.experimentPath = TrvRecoveredExperimentPath(recovery);
        state.unsavedChanges = true;
        state.recoveryPath = recovery;
        // Has to follow the change of unsavedChanges, which decides whether the title carries the
        // "*".
        TrvRefreshTitle(state);
        TrvSetStatus(state, std::string(_("Recovered the unsaved runs from ")) + recovery);
      }
      break;
    case TrvMessageDialogs::Recovery::kDiscard:
      TrvRemoveRecovery(recovery);
      break;
    // The file is left in place, so it can be offered again.
    case TrvMessageDialogs::Recovery::kLater:
      break;
  }
}
