/*
 * Writes the current experiment's runs to a recovery file and removes such files once they are no
 * longer needed. state.recoveryPath links the two: it names the file last written successfully, so
 * that a later write under another path, or a drop, can find and remove it.
 */
#include "gui/main_window/recovery.h"

#include <glib.h>

#include "app/experiment_controller.h"
#include "app/recovery_file.h"
#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/file_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/message_channel.h"

void TrvKeepRecovery(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  std::string path;
  if (!state.experimentPath.empty()) {
    path = TrvRecoveryPathFor(state.experimentPath);
  } else {
    const std::string folder = TrvDataFolder(state, kTrvExperimentsFolder);
    if (folder.empty()) return;
    path = TrvUnsavedRecoveryPath(
        folder, TrvExperimentFileName(experiment->GetGeneralSettings()->GetExperimentName(), ""));
  }
  std::string reason;
  // The new file is written before the old one is removed; on failure the return leaves the
  // earlier file and state.recoveryPath as they were.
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
  // The two can differ: an experiment kept while unsaved has its file under the experiment's name,
  // not under path.
  TrvRemoveRecovery(state.recoveryPath);
  if (!path.empty()) TrvRemoveRecovery(TrvRecoveryPathFor(path));
  state.recoveryPath.clear();
}
