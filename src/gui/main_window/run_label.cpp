/*
 * Sets the Run button's caption from the step state as it is now, so the caption stays right only
 * if this is called again after that state changes.
 */
#include "gui/main_window/run_label.h"

#include <gtk/gtk.h>

#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"

void TrvRefreshRunLabel(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  GtkWidget* run = TrvControl(state, trv_widget::kToolRun);
  // With no experiment or no such button, the old caption stays.
  if (experiment == nullptr || run == nullptr) return;
  const bool continues = state.stepMode && TrvStepSeriesOpen(*experiment);
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(run), continues ? _("Continue Step") : _("Run"));
}
