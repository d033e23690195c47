/*
 * Runs a model subject on a private copy of the current experiment and shows the outcome.
 * TrvSimulateExperiment asks for the subject's parameters, checks them, copies the experiment,
 * runs and analyses the copy, and hands it to the plot window hook or, without one, to a message.
 * The open experiment is only read. The finished copy is kept in state.simulation, which must be
 * set before the hook is called. TrvConnectSimulationHandlers adds the tool button that starts all
 * this.
 */
#include "gui/simulation_flow.h"

#include <memory>

#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window_handlers.h"
#include "gui/translation.h"
#include "gui/widget_lookup.h"
#include "gui/window_controls.h"
#include "numerics/number_format.h"
#include "simulation/simulated_subject.h"

namespace {

// Adds one row, caption left and spin button right, with a range of 0 to upper. The spin button is
// registered on the dialog under name and returned so the caller can read it later.
GtkWidget* AddSpin(GtkWidget* dialog, GtkWidget* table, int row, const char* name,
                   const char* caption, double value, double upper, double step, int digits) {
  GtkWidget* label = gtk_label_new(caption);
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  GtkWidget* spin = gtk_spin_button_new_with_range(0.0, upper, step);
  // The constructor derives the decimals from step, so 0.01 would give two; setting them here lets
  // the delay show three.
  gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), digits);
  // The value is clamped to the range: a delay of 3 would start at 2.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), value);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), spin);
  TrvRegisterWidget(dialog, spin, name);
  gtk_table_attach_defaults(GTK_TABLE(table), label, 0, 1, row, row + 1);
  gtk_table_attach_defaults(GTK_TABLE(table), spin, 1, 2, row, row + 1);
  return spin;
}

// The short form of the results, used when no plot window hook is set. The dimension is tested bit
// by bit, so an experiment with both axes gets both lines.
std::string ResultsText(const TrvExperimentController& simulated) {
  const TrvExperimentSettings& experiment = *simulated.GetExperiment();
  const TrvAnalysisEngine& engine = *simulated.GetAnalysisEngine();
  std::string text = std::string(_("Simulated run of ")) + experiment.Summary();
  const int axes = experiment.GetGeneralSettings()->GetDimension();
  if ((axes & TrvDimension::kHorizontal) != 0) {
    text += std::string("\n") + _("Horizontal error score: ") +
            (engine.hasHorizontalResults() ? TrvFormatDouble(engine.getHorizontalScore()) + " %"
                                           : _("No Results"));
  }
  if ((axes & TrvDimension::kVertical) != 0) {
    text += std::string("\n") + _("Vertical error score: ") +
            (engine.hasVerticalResults() ? TrvFormatDouble(engine.getVerticalScore()) + " %"
                                         : _("No Results"));
  }
  return text;
}

}  // namespace

// The values in subject are the ones first shown. They are overwritten only when the user accepts;
// on Cancel, or when the dialog is closed, subject stays as it was and false is returned.
bool TrvAskSimulatedSubject(TrvGuiState& state, TrvSubjectParameters& subject) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      _("Tarvik: Simulated Subject"),
      state.mainWindow == nullptr ? nullptr : GTK_WINDOW(state.mainWindow),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, _("_Simulate"), GTK_RESPONSE_OK, nullptr);
  TrvRegisterWidget(dialog, dialog, "simulateDialog");
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* table = gtk_table_new(3, 2, FALSE);
  gtk_table_set_row_spacings(GTK_TABLE(table), 4);
  gtk_table_set_col_spacings(GTK_TABLE(table), 12);
  gtk_container_set_border_width(GTK_CONTAINER(table), 8);
  GtkWidget* gain = AddSpin(dialog, table, 0, "sbSimGain", _("_Gain"), subject.gain, 100.0, 0.1, 2);
  GtkWidget* delay =
      AddSpin(dialog, table, 1, "sbSimDelay", _("_Delay (s)"), subject.delay, 2.0, 0.01, 3);
  GtkWidget* remnant =
      AddSpin(dialog, table, 2, "sbSimRemnant", _("_Remnant"), subject.remnant, 10.0, 0.01, 3);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), table, TRUE, TRUE,
                     0);
  gtk_widget_show_all(dialog);
  const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (accepted) {
    // Read before the dialog is destroyed, since the spin buttons go with it.
    subject.gain = gtk_spin_button_get_value(GTK_SPIN_BUTTON(gain));
    subject.delay = gtk_spin_button_get_value(GTK_SPIN_BUTTON(delay));
    subject.remnant = gtk_spin_button_get_value(GTK_SPIN_BUTTON(remnant));
  }
  gtk_widget_destroy(dialog);
  return accepted;
}

void TrvSimulateExperiment(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr || state.running) return;
  TrvSubjectParameters subject;
  // The hook, when set, takes the place of the dialog and must keep the same contract: fill
  // subject and return whether to go on.
  const bool chosen = state.askSimulatedSubject ? state.askSimulatedSubject(state, subject)
                                                : TrvAskSimulatedSubject(state, subject);
  if (!chosen) return;
  using Kind = TrvMessageDialogs::Kind;
  // Checked here as well as by the spin buttons' ranges, because the parameters may have come from
  // the hook.
  const std::string problem = TrvSimulatedSubject::Check(subject);
  if (!problem.empty()) {
    state.messages.show(Kind::kError, problem);
    return;
  }
  // A copy without the stored runs: the simulated run stands alone and never mixes with them.
  auto simulated = std::make_shared<TrvExperimentController>();
  TrvExperimentSettings& copy = *simulated->GetExperiment();
  // The copy is made through the experiment's text form, so the two share no settings objects. If
  // the text does not load, the call ends with state unchanged.
  if (copy.LoadFromString(experiment->ToString()) != TrvExperimentSettings::kLoaded) return;
  *copy.GetOutputSettings() = TrvOutputSettings();
  // One run, no averaging and step 0: the copy takes over neither the run count nor the progress
  // of a half-done step series.
  copy.GetGeneralSettings()->SetRunCount(1);
  copy.GetGeneralSettings()->SetAverageRuns(false);
  copy.GetSystemSettings()->SetCurrentStep(0);
  bool folded = false;
  std::string error;
  {
    // The block ends the busy cursor before a message or the plot window appears. The outcome's
    // text is copied out inside it for the error message below.
    TrvBusyCursor busy(state, _("Simulating..."));
    TrvSimulatedSubject model(subject);
    folded = simulated->RunAndAnalyse(model);
    error = simulated->GetRunOutcome().text;
  }
  if (!folded) {
    state.messages.show(Kind::kError, std::string(_("The simulation could not be run.")) +
                                          (error.empty() ? "" : "\n" + error));
    return;
  }
  // Must come before the hook: TrvShowSimulatedPlotWindow returns without opening anything unless
  // state.simulation holds this very controller. An earlier copy is released here but lives on
  // while its own plot window is open.
  state.simulation = simulated;
  TrvSetStatus(state, std::string(_("Simulated: ")) + copy.Summary());
  const std::string title =
      std::string(_("Tarvik: Simulated - ")) + copy.GetGeneralSettings()->GetExperimentName();
  if (state.openSimulatedPlotWindow) {
    state.openSimulatedPlotWindow(state, *simulated, title);
  } else {
    state.messages.show(Kind::kInformation, ResultsText(*simulated));
  }
}

void TrvConnectSimulationHandlers(TrvGuiState& state) {
  GtkWidget* toolbar = TrvControl(state, "toolbar1");
  GtkWidget* run = TrvControl(state, "bToolRun");
  if (toolbar == nullptr || run == nullptr) return;
  GtkWidget* icon = gtk_image_new_from_stock(GTK_STOCK_MEDIA_PLAY, GTK_ICON_SIZE_LARGE_TOOLBAR);
  GtkToolItem* simulate = gtk_tool_button_new(icon, _("Simulate"));
  gtk_tool_item_set_tooltip_text(simulate, _("Run a model subject on a copy of the experiment"));
  // Places the button directly after Run: with Run at index 4 it goes in at 5.
  const int position = gtk_toolbar_get_item_index(GTK_TOOLBAR(toolbar), GTK_TOOL_ITEM(run)) + 1;
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), simulate, position);
  // Registered before the handler is connected, because TrvConnectHandler is given the name and
  // not the widget.
  TrvRegisterWidget(state.mainWindow, GTK_WIDGET(simulate), "bToolSimulate");
  gtk_widget_show_all(GTK_WIDGET(simulate));
  TrvConnectHandler(state, "bToolSimulate", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { TrvSimulateExperiment(s); });
}
