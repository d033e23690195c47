/*
 * Runs the experiment with a simulated subject in place of a person. The subject's parameters and
 * the number of runs are asked for through a callback in the state, checked, and used on a
 * separate controller holding a copy of the settings, so the user's own experiment is not written
 * to. Each run gets its own model and seed, and the first run that fails ends the loop. Only a
 * complete simulation is stored in the state and shown, in a plot window if there is a callback
 * for one, otherwise as text.
 */
#include "gui/main_window/simulation_flow.h"

#include <memory>

#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/window_controls.h"
#include "gui/plot_window/simulated_results.h"
#include "numerics/number_format.h"
#include "simulation/simulated_subject.h"

namespace {

// The message about the number of runs spells this limit out, so the two have to change together.
const int kMostRuns = 1000;

// Adds one captioned number field in the given table row: the caption in column 0, the spin button
// in column 1. The status label is shared by all the fields and shows why typed text was refused.
GtkWidget* AddSpin(GtkWidget* dialog, GtkWidget* table, int row, const char* name,
                   const char* caption, double value, double lower, double upper, double step,
                   int digits, GtkWidget* status) {
  // The caption marks its access key with "_"; a plain label would show the underscore.
  GtkWidget* label = gtk_label_new_with_mnemonic(caption);
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  GtkWidget* spin = gtk_spin_button_new_with_range(lower, upper, step);
  // GTK derives the decimals from the step, so they are set here to show more: the gain steps by
  // 0.1 but shows 2 decimals.
  gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), digits);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), value);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), spin);
  // Screen readers name the control by its caption, without the access-key mark.
  atk_object_set_name(gtk_widget_get_accessible(spin), gtk_label_get_text(GTK_LABEL(label)));
  // The callback keeps the bare status pointer, so the label must live as long as the spin button;
  // both sit in the same dialog.
  TrvReadTypedSpin(spin, [status](const std::string& why) {
    gtk_label_set_text(GTK_LABEL(status), why.c_str());
  });
  TrvRegisterWidget(dialog, spin, name);
  gtk_table_attach_defaults(GTK_TABLE(table), label, 0, 1, row, row + 1);
  gtk_table_attach_defaults(GTK_TABLE(table), spin, 1, 2, row, row + 1);
  return spin;
}

}  // namespace

// The subject and runs passed in supply the first values shown. They are overwritten only when the
// user accepts; after Cancel or closing the dialog they are unchanged and the result is false.
bool TrvAskSimulatedSubject(TrvGuiState& state, TrvSubjectParameters& subject, int& runs) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      _("Tarvik: Simulated Subject"),
      state.mainWindow == nullptr ? nullptr : GTK_WINDOW(state.mainWindow),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, _("_Simulate"), GTK_RESPONSE_OK, nullptr);
  TrvRegisterWidget(dialog, dialog, "simulateDialog");
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // Eight rows: the seven fields take rows 0 to 6 and the status label spans both columns of row
  // 7.
  GtkWidget* table = gtk_table_new(8, 2, FALSE);
  gtk_table_set_row_spacings(GTK_TABLE(table), 4);
  gtk_table_set_col_spacings(GTK_TABLE(table), 12);
  gtk_container_set_border_width(GTK_CONTAINER(table), 8);
  // Refused typing is told here, under the fields.
  GtkWidget* status = gtk_label_new("");
  TrvRegisterWidget(dialog, status, "lblSimStatus");
  gtk_label_set_line_wrap(GTK_LABEL(status), TRUE);
  const double seedLimit = static_cast<double>(TrvSimulatedSubject::kMaxSeed);
  GtkWidget* gain =
      AddSpin(dialog, table, 0, "sbSimGain", _("_Gain"), subject.gain, 0.0, 100.0, 0.1, 2, status);
  GtkWidget* lead = AddSpin(dialog, table, 1, "sbSimLead", _("_Lead time constant (s)"),
                            subject.lead, 0.0, 10.0, 0.01, 3, status);
  GtkWidget* lag = AddSpin(dialog, table, 2, "sbSimLag", _("L_ag time constant (s)"), subject.lag,
                           0.0, 10.0, 0.01, 3, status);
  GtkWidget* delay = AddSpin(dialog, table, 3, "sbSimDelay", _("_Delay (s)"), subject.delay, 0.0,
                             2.0, 0.01, 3, status);
  GtkWidget* remnant = AddSpin(dialog, table, 4, "sbSimRemnant", _("_Remnant"), subject.remnant,
                               0.0, 10.0, 0.01, 3, status);
  GtkWidget* seed = AddSpin(dialog, table, 5, "sbSimSeed", _("S_eed"),
                            static_cast<double>(subject.seed), 0.0, seedLimit, 1.0, 0, status);
  GtkWidget* count = AddSpin(dialog, table, 6, "sbSimRuns", _("R_uns (averaged)"), runs, 1.0,
                             static_cast<double>(kMostRuns), 1.0, 0, status);
  gtk_table_attach_defaults(GTK_TABLE(table), status, 0, 2, 7, 8);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), table, TRUE, TRUE,
                     0);
  gtk_widget_show_all(dialog);
  // Blocks in a nested main loop until the dialog is answered.
  const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (accepted) {
    const auto value = [](GtkWidget* spin) {
      // Text typed but not yet confirmed with Enter counts as well.
      gtk_spin_button_update(GTK_SPIN_BUTTON(spin));
      return gtk_spin_button_get_value(GTK_SPIN_BUTTON(spin));
    };
    subject.gain = value(gain);
    subject.lead = value(lead);
    subject.lag = value(lag);
    subject.delay = value(delay);
    subject.remnant = value(remnant);
    subject.seed = static_cast<long long>(value(seed));
    runs = static_cast<int>(value(count));
  }
  // Destroying the dialog destroys its spin buttons too, so their values have to be read before
  // this.
  gtk_widget_destroy(dialog);
  return accepted;
}

void TrvSimulateExperiment(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  // Nothing is simulated while a run is in progress.
  if (experiment == nullptr || state.running) return;
  TrvSubjectParameters subject;
  int runs = 1;
  // An unset callback counts as a cancelled dialog.
  const bool chosen = state.askSimulatedSubject && state.askSimulatedSubject(state, subject, runs);
  if (!chosen) return;
  using Kind = TrvMessageDialogs::Kind;
  std::string problem = TrvSimulatedSubject::Check(subject);
  // The limits are checked again because the answer comes through a callback, which need not keep
  // to the dialog's ranges. Only the first problem found is reported.
  if (problem.empty() && (runs < 1 || runs > kMostRuns)) problem = _("Give 1 to 1000 runs.");
  // The last run uses seed + runs - 1, which must not pass kMaxSeed: with 3 runs the largest first
  // seed is kMaxSeed - 2. Subtracting on the limit's side avoids adding to a seed that is already
  // large.
  if (problem.empty() && subject.seed > TrvSimulatedSubject::kMaxSeed - (runs - 1)) {
    problem = _("The seed is too large for that many runs.");
  }
  if (!problem.empty()) {
    state.messages.show(Kind::kError, problem);
    return;
  }
  // A copy without the stored runs: the simulated run stands alone and never mixes with them.
  auto simulated = std::make_shared<TrvExperimentController>();
  // A reference to the new controller's own experiment, so everything set on it below is what the
  // controller runs.
  TrvExperimentSettings& copy = *simulated->GetExperiment();
  if (copy.LoadFromString(experiment->ToString()) != TrvExperimentSettings::kLoaded) return;
  *copy.GetOutputSettings() = TrvOutputSettings();
  // The run count and the current step came along with the copied settings; they are reset so that
  // the simulation begins at its own first run.
  copy.GetGeneralSettings()->SetRunCount(1);
  copy.GetSystemSettings()->SetCurrentStep(0);
  const bool stepTask = TrvIsStepTask(copy);
  if (stepTask) TrvStartStepSeries(copy);
  bool folded = true;
  std::string error;
  {
    // The block ends the busy object's life before any message or plot window opens.
    TrvBusyCursor busy(state, _("Simulating..."));
    const long long firstSeed = subject.seed;
    for (int run = 0; run < runs && folded; ++run) {
      // As the command-line tool does: the runs after the first are averaged with it, and in
      // the step task they are the steps of one series.
      copy.GetGeneralSettings()->SetAverageRuns(run > 0 && !stepTask);
      // A first seed of 7 with 3 runs gives seeds 7, 8 and 9, so the same answers in the dialog
      // lead to the same seeds. Outside the step task, averaging is off for the first of them and
      // on for the other two.
      subject.seed = firstSeed + run;
      TrvSimulatedSubject model(subject);
      folded = simulated->RunAndAnalyse(model);
      // Overwritten by every run; as the loop stops at a failure, the text left is that of the
      // failed run.
      error = simulated->GetRunOutcome().text;
      // The step series moves on only after a run that succeeded.
      if (folded && stepTask) TrvFinishStepRun(copy);
    }
  }
  if (!folded) {
    state.messages.show(Kind::kError, std::string(_("The simulation could not be run.")) +
                                          (error.empty() ? "" : "\n" + error));
    return;
  }
  // Reached only when every run succeeded, so a failed simulation leaves the earlier one in place.
  // It is stored before the plot window opens, as that callback is handed a plain reference and no
  // share in the ownership.
  state.simulation = simulated;
  TrvSetStatus(state, std::string(_("Simulated: ")) + copy.Summary());
  const std::string title =
      std::string(_("Tarvik: Simulated - ")) + copy.GetGeneralSettings()->GetExperimentName();
  if (state.openSimulatedPlotWindow) {
    state.openSimulatedPlotWindow(state, *simulated, title);
  } else {
    state.messages.show(Kind::kInformation, TrvSimulatedResultsText(*simulated));
  }
}

// The button goes through the same function as any other caller, so the checks for a missing
// experiment and a run in progress hold here as well.
void TrvConnectSimulationHandlers(TrvGuiState& state) {
  TrvConnectHandler(state, "bToolSimulate", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { TrvSimulateExperiment(s); });
}
