/*
 * Brings the window in line with the current experiment, either as a whole or only in the parts
 * that a row's refreshAfter flags name after a write. Both ways do nothing while the experiment or
 * the pages are missing. They update stepMode and resultsAxis in the GUI state before the enabling
 * and the output views are refreshed. The title follows the unsavedChanges flag, which
 * TrvMarkChanged sets.
 */
#include "gui/main_window/main_window_refresh.h"

#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/common/translation.h"
#include "gui/engine_texts.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_pages.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/run_label.h"
#include "gui/main_window/setting_bindings.h"
#include "gui/main_window/window_controls.h"

namespace {

void FollowTask(TrvGuiState& state, const TrvGeneralSettings& general) {
  state.stepMode = general.GetTaskType() == TrvTask::kStep;
}

}  // namespace

void TrvRefreshMainWindow(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  TrvMainWindowPages* pages = TrvPagesOf(state);
  if (experiment == nullptr || pages == nullptr) return;
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  FollowTask(state, general);
  const int dimension = general.GetDimension();
  // A single-axis experiment forces its own axis, 2 for vertical and 1 for horizontal; with both
  // axes in use the earlier choice stays.
  if (dimension == TrvDimension::kVertical) state.resultsAxis = 2;
  if (dimension == TrvDimension::kHorizontal) state.resultsAxis = 1;
  {
    // What the controls emit while they are set must not write the shown (possibly
    // rounded or clamped) values back into the experiment.
    TrvRefreshScope refreshing(state);
    for (TrvMainWindowPage* page : pages->All()) page->Show(state, *experiment);
    TrvApplyEnabling(state);
    TrvRefreshRunLabel(state);
  }
  pages->general.ShowMeasurementWarnings(*experiment);
  TrvRefreshStatusBar(state);
  TrvRefreshTitle(state);
}

// In this order: a refill shows everything; the others each show their part.
void TrvRefreshAfterWrite(TrvGuiState& state, const TrvSettingBinding& row) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  TrvMainWindowPages* pages = TrvPagesOf(state);
  if (experiment == nullptr || pages == nullptr) return;
  const unsigned what = row.refreshAfter;
  if (what & kTrvRefreshWholeWindow) {
    TrvRefreshMainWindow(state);
    return;
  }
  if (what & kTrvRefreshSameSetting) {
    // Setting these controls emits their change signals too, hence the same scope as in the full
    // refresh.
    TrvRefreshScope quiet(state);
    for (TrvMainWindowPage* page : pages->All()) page->ShowSameSetting(row, *experiment);
  }
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  if (what & kTrvRefreshTaskMode) FollowTask(state, general);
  if (what & kTrvRefreshResultsAxis) {
    // Unlike the full refresh, writing a dimension that covers both axes puts the view back to 1.
    state.resultsAxis = general.GetDimension() == TrvDimension::kVertical ? 2 : 1;
  }
  if (what & kTrvRefreshEnabling) TrvApplyEnabling(state);
  if (what & kTrvRefreshStepLimits) pages->system.ApplyStepLimits();
  if (what & kTrvRefreshRunLabel) TrvRefreshRunLabel(state);
  if (what & kTrvRefreshResultsAxis) TrvRefreshOutputPage(state);
  if (what & kTrvRefreshStatusBar) TrvRefreshStatusBar(state);
  if (what & kTrvRefreshTitle) TrvRefreshTitle(state);
}

void TrvRefreshStatusBar(TrvGuiState& state) {
  if (TrvExperimentSettings* experiment = TrvCurrentExperiment(state)) {
    TrvSetStatus(state, experiment->Summary(TrvTranslateEngineText));
  }
}

void TrvRefreshTitle(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr || state.mainWindow == nullptr) return;
  std::string title =
      std::string(_("Tarvik")) + " - " + experiment->GetGeneralSettings()->GetExperimentName();
  if (state.unsavedChanges) title += "*";
  gtk_window_set_title(GTK_WINDOW(state.mainWindow), title.c_str());
}

void TrvMarkChanged(TrvGuiState& state) {
  // Only the first change after the flag was cleared touches the title; later ones end here.
  if (state.unsavedChanges) return;
  state.unsavedChanges = true;
  TrvRefreshTitle(state);
}
