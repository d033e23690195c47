/*
 * Keeps recorded runs from being paired with settings they were not made under. A handler calls
 * TrvAllowRunsChange before it writes a setting; that asks through TrvConfirmDiscardRuns, which
 * clears the runs with TrvDiscardRuns once the user agrees. True lets the caller write, false
 * means it must leave the experiment as it is.
 */
#include "gui/main_window/stored_runs_question.h"

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"

bool TrvConfirmDiscardRuns(TrvGuiState& state) {
  return TrvConfirmDiscardRuns(state, state.messages);
}

bool TrvConfirmDiscardRuns(TrvGuiState& state, const TrvMessageDialogs& messages) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  // Without an experiment the change is refused and no question appears.
  if (experiment == nullptr) return false;
  const TrvOutputSettings& output = *experiment->GetOutputSettings();
  if (output.GetRawData() == nullptr && output.GetStepResultCount() == 0) return true;
  if (!messages.ask(
          _("The stored runs were made with the current settings. Changing them discards the "
            "stored runs and their results. Discard the stored runs?"))) {
    return false;
  }
  TrvDiscardRuns(state);
  return true;
}

bool TrvAllowRunsChange(TrvGuiState& state, bool changes) {
  if (!changes || TrvConfirmDiscardRuns(state)) return true;
  // The control shows the setting it keeps.
  TrvRefreshMainWindow(state);
  state.changeCancelled = true;
  return false;
}

bool TrvSameTable(const TrvMatrix* a, const TrvMatrix* b) {
  // Two null tables count as different, so a missing table leads to the question rather than past
  // it.
  if (a == nullptr || b == nullptr || !a->IsValid() || !b->IsValid()) return false;
  if (a->Rows() != b->Rows() || a->Cols() != b->Cols()) return false;
  for (int r = 0; r < a->Rows(); ++r) {
    for (int c = 0; c < a->Cols(); ++c) {
      // The comparison is exact: 0.5 against 0.5000001 already counts as a change.
      if (a->At(r, c) != b->At(r, c)) return false;
    }
  }
  return true;
}

void TrvDiscardRuns(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  *experiment->GetOutputSettings() = TrvOutputSettings();
  experiment->GetGeneralSettings()->SetRunCount(1);
  experiment->GetSystemSettings()->SetCurrentStep(0);
  // Data goes first and the views after it, or they could still show discarded runs.
  state.controller->ClearResults();
  TrvRebuildRawResultsView(state);
  TrvRefreshOutputPage(state);
  TrvMarkChanged(state);
}
