/*
 * Moves experiments between memory and disk and decides when an experiment in memory may be given
 * up. Each write goes through TrvSaveExperimentTo, which on success brings the save path, the
 * unsaved flag, the recovery file and the title into line. New, Open and Quit hand their real work
 * as a callback to TrvProceedAfterUnsavedChanges, which may run it at once, after a later Save As,
 * or not at all. The callbacks keep a pointer to the state, so the state must outlive a dialog
 * that is still open.
 */
#include "gui/main_window/experiment_files.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/file_choice.h"
#include "gui/main_window/file_names.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/recent_files.h"
#include "gui/main_window/recovery.h"
#include "gui/main_window/results_lists.h"
#include "gui/main_window/screen_size.h"
#include "gui/main_window/window_controls.h"

bool TrvSaveExperimentTo(TrvGuiState& state, const std::string& path) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return false;
  // The result is not looked at: if the folder could not be made, the write below fails and
  // reports the reason.
  g_mkdir_with_parents(TrvFolderOf(path).c_str(), 0755);
  std::string reason;
  // Only 1 means written. On another code the function leaves before path, flag and recovery file
  // are touched, so the changes still count as unsaved.
  if (experiment->SaveToFile(path, &reason) != 1) {
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not save the experiment to ")) + path + ": " + reason);
    return false;
  }
  // Dropped only after the write succeeded, because until then the recovery file may be the one
  // copy of the runs on disk.
  TrvDropRecovery(state, path);
  state.experimentPath = path;
  state.unsavedChanges = false;
  TrvNoteRecentFile(state, path);
  TrvRefreshTitle(state);
  TrvSetStatus(state, std::string(_("Saved ")) + path);
  return true;
}

void TrvSaveExperiment(TrvGuiState& state) {
  if (state.saveDialog != nullptr) gtk_widget_destroy(state.saveDialog);
  // The path is empty for a new experiment and for one loaded from a damaged file, so Save cannot
  // overwrite either an earlier file or the damaged one unasked.
  if (state.experimentPath.empty()) {
    TrvSaveExperimentAs(state);
    return;
  }
  TrvSaveExperimentTo(state, state.experimentPath);
}

void TrvSaveExperimentAs(TrvGuiState& state, const std::function<void()>& saved) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  TrvFileRequest request = TrvExperimentFileRequest(state, true);
  request.proposedName =
      TrvExperimentFileName(general.GetExperimentName(), general.GetFileExtension());
  TrvGuiState* s = &state;
  // Copied, as the chooser may answer after this function has returned and the settings behind the
  // reference may have been replaced by then.
  const std::string extension = general.GetFileExtension();
  TrvChooseFile(state, request, [s, saved, extension](const std::string& chosen) {
    // The chooser confirmed replacing the name typed, not the one with the extension added.
    const std::string path = TrvWithExtension(chosen, extension);
    // If "a" was typed and path became "a.trv", the chooser only checked "a", so the question is
    // asked here. An unchanged name is not asked about twice.
    if (path != chosen && g_file_test(path.c_str(), G_FILE_TEST_EXISTS) &&
        !s->messages.ask(std::string(_("The file already exists. Replace it?")) + "\n" + path)) {
      return;
    }
    // A cancelled chooser, a refused replacement or a failed write all end without calling saved,
    // so whatever waits for the save does not happen.
    if (TrvSaveExperimentTo(*s, path) && saved) saved();
  });
}

// Callers must not assume that proceed has run when this returns, and what it captures must stay
// valid until a Save As dialog is answered.
void TrvProceedAfterUnsavedChanges(TrvGuiState& state, const std::function<void()>& proceed) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  if (!state.unsavedChanges) {
    proceed();
    return;
  }
  const std::string question = std::string(_("Save changes to ")) +
                               experiment->GetGeneralSettings()->GetExperimentName() + "?";
  switch (state.messages.askSaveChanges(question)) {
    case TrvMessageDialogs::Choice::kDiscard:
      // Otherwise the discarded runs would be offered back later. The unsaved flag stays set:
      // proceed has to clear it once the experiment really is replaced.
      TrvDropRecovery(state, state.experimentPath);
      proceed();
      break;
    case TrvMessageDialogs::Choice::kSave:
      // Without a path, proceed travels on into Save As. With one, it runs only if the write
      // succeeded, so a full disk does not cost the user the changes.
      if (state.experimentPath.empty()) {
        TrvSaveExperimentAs(state, proceed);
      } else if (TrvSaveExperimentTo(state, state.experimentPath)) {
        proceed();
      }
      break;
    case TrvMessageDialogs::Choice::kCancel:
      break;
  }
}

void TrvNewExperiment(TrvGuiState& state) {
  TrvGuiState* s = &state;
  auto renew = [s] {
    s->controller->NewExperiment();
    // The analysis engine keeps the old experiment's results; they are not this one's.
    s->controller->ClearResults();
    // With the old path kept, the next Save would write the new experiment over the old one's
    // file.
    s->experimentPath.clear();
    s->unsavedChanges = false;
    if (s->mainWindow != nullptr)
      TrvStoreScreenSize(s->mainWindow, *s->controller->GetExperiment());
    TrvRefreshMainWindow(*s);
    TrvRebuildRawResultsView(*s);
  };
  if (state.unsavedChanges) {
    TrvProceedAfterUnsavedChanges(state, renew);
  } else if (state.messages.ask(_("This will erase the current (unsaved) experiment settings and "
                                  "results, Are you sure you want to continue?"))) {
    renew();
  }
}

void TrvOpenExperiment(TrvGuiState& state) {
  TrvGuiState* s = &state;
  // Two answers are awaited in turn, the one about unsaved changes and then the file. Cancelling
  // either leaves the current experiment loaded.
  TrvProceedAfterUnsavedChanges(state, [s] {
    TrvChooseFile(*s, TrvExperimentFileRequest(*s, false),
                  [s](const std::string& path) { TrvOpenExperimentFile(*s, path); });
  });
}

bool TrvConfirmQuit(TrvGuiState& state) {
  if (!state.unsavedChanges || TrvCurrentExperiment(state) == nullptr) {
    return state.messages.ask(_("Are you sure you want to quit Tarvik?"));
  }
  // Cleared first, since an earlier call may have left it true and a cancel now would then still
  // read as consent.
  state.quitConfirmed = false;
  TrvGuiState* s = &state;
  // A Save As dialog answers later: the loop then ends once the file is saved.
  TrvProceedAfterUnsavedChanges(state, [s] {
    s->quitConfirmed = true;
    // When Save As answers late, this function has already returned false, so the loop must be
    // ended from here. The level check keeps gtk_main_quit from being called with no loop running.
    if (gtk_main_level() > 0) gtk_main_quit();
  });
  return state.quitConfirmed;
}
