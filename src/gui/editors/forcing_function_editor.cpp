/*
 * Edits the sum of sines of one axis on a private copy of the settings and hands the result to the
 * experiment on Apply. TrvOpenForcingFunctionEditor copies the axis into working_, shows it in the
 * controls, connects the handlers and then fills the list. From then on count, break frequency and
 * filter go into working_ as they change, while typed amplitudes and phases live in the list's own
 * store until it is read back. PreviewList and OnEvaluate send the list to the plot window as a
 * preview table; OnApply merges working copy and list into the experiment, asking about stored
 * runs first if the sines differ.
 */
#include "gui/editors/forcing_function_editor.h"

#include <memory>
#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/editors/editor_window_shell.h"
#include "gui/editors/forcing_function_axis.h"
#include "gui/editors/sine_list_view.h"
#include "gui/editors/window_signal_table.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/plot_window/plot_window.h"
#include "numerics/matrix.h"
#include "signals/sine_column.h"

namespace {

// Adopting the editor and looking it up later both pass this key, so the two calls must keep
// sharing it.
const char kEditorKey[] = "TrvForcingFunctionEditor";
constexpr int kPreviewPage = 9;

// The editor works on its own copy of the forcing-function settings: stored runs were made
// with the stored sines, so nothing reaches the experiment before Apply.
class ForcingFunctionEditor : public TrvEditorWindow {
 public:
  ForcingFunctionEditor(TrvGuiState& state, int axis)
      : TrvEditorWindow(state, &TrvGuiState::forcingFunctionEditor, create_FoFuEditWindow(),
                        "statusbar3"),
        axis_(axis) {}

  int Axis() const { return axis_; }  // 0 horizontal, 1 vertical: the settings' index
  TrvForcingFunctionSettings& Working() { return working_; }
  // The controls show the working settings.
  void ShowSettings();
  void Connect();
  void FillList(const TrvMatrix* table);

 private:
  GtkWidget* List() const { return Widget("tvFoFuEdit"); }
  // Null while there is no experiment to edit for.
  TrvForcingFunctionSettings* Forcing() { return Experiment() == nullptr ? nullptr : &working_; }
  void PreviewList();

  void OnSineCount(GtkWidget* spin);
  void OnBreakFrequency(GtkWidget* spin);
  void OnFilterType(GtkWidget* combo);
  void OnDefaultCount(GtkWidget*);
  void OnDefaultBreakFrequency(GtkWidget*);
  void OnDefaultFilter(GtkWidget*);
  void OnGenerate(GtkWidget*);
  void OnRandomisePhases(GtkWidget*);
  void OnEvaluate(GtkWidget*);
  void OnApply(GtkWidget*);
  void OnCancel(GtkWidget*) { Close(); }

  // Counts from 0, while the public functions and the plot state's forcingAxis count from 1: hence
  // axis - 1 on opening and axis_ + 1 towards the plot.
  const int axis_;
  // Filled on opening and written back by OnApply; Cancel drops it. Cells typed in the list are
  // not in here: they stay in the list's store until TrvReadSineList fetches them.
  TrvForcingFunctionSettings working_;
};

void ForcingFunctionEditor::Connect() {
  using E = ForcingFunctionEditor;
  // The rows hold widget names and member pointers but no editor, so one static table serves each
  // editor that is opened.
  static const TrvSignalRow<E> kSignals[] = {
      {"FoFuEditWindow", "destroy", &E::Forget},
      {"sbFoFuEditNumSin", "value_changed", &E::OnSineCount, nullptr, true},
      {"sbFoFuEditBreakFreq", "value_changed", &E::OnBreakFrequency, nullptr, true},
      {"cbFoFuEditFilterType", "changed", &E::OnFilterType},
      {"bFoFuEditDefaultNbr", "clicked", &E::OnDefaultCount},
      {"bFoFuEditDefaultBreakFreq", "clicked", &E::OnDefaultBreakFrequency},
      {"bFoFuEditDefaultFilter", "clicked", &E::OnDefaultFilter},
      {"bFoFuEditGenerate", "clicked", &E::OnGenerate},
      {"bFoFuEditRandomPhase", "clicked", &E::OnRandomisePhases},
      {"bFoFuEditToolEval", "clicked", &E::OnEvaluate},
      {"bFoFuEditApply", "clicked", &E::OnApply},
      {"bFoFuEditCancel", "clicked", &E::OnCancel},
  };
  TrvConnectSignalTable(*this, State(), Window(), kSignals);
  EscapeClicks("bFoFuEditCancel");
  for (const char* name : {"sbFoFuEditNumSin", "sbFoFuEditBreakFreq"}) {
    TrvReadTypedSpin(Widget(name), [this](const std::string& why) { ShowStatus(why); });
  }
}

void ForcingFunctionEditor::ShowSettings() {
  const int filterType = working_.GetFilterType(axis_);
  // The combo index is the distance from the first filter code. A code outside the range leaves
  // the combo as it was, and working_ keeps that code until the user picks a filter.
  if (filterType >= TrvFilter::kFirstOrderLowPass && filterType <= TrvFilter::kSquareSpectrum) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Widget("cbFoFuEditFilterType")),
                             filterType - TrvFilter::kFirstOrderLowPass);
  }
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditBreakFreq")),
                            working_.GetBreakFrequency(axis_));
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditNumSin")),
                            working_.GetSineCount(axis_));
}

// Rebuilds the list from table; cells typed before are gone afterwards. Both callbacks capture
// this and are kept on the tree view, so they may run only while the editor exists.
void ForcingFunctionEditor::FillList(const TrvMatrix* table) {
  TrvFillSineList(
      List(), table,
      [this] {
        // An accepted edit clears the reason an earlier refused one left in the status bar.
        ShowStatus("");
        PreviewList();
      },
      [this](const std::string& why) { ShowStatus(why); });
}

// The preview page draws the list being edited, not the stored table. The preview table is
// shared with the transfer-function editor's open-loop page, so it is only touched while
// this editor's page is shown.
void ForcingFunctionEditor::PreviewList() {
  TrvExperimentSettings* experiment = Experiment();
  const TrvPlotState& plot = State().plot;
  // The plot must be open, in preview mode, on this editor's page and on the same axis. With axis_
  // 0 that means forcingAxis 1; if the plot shows axis 2, the edit stays in the list and nothing
  // is redrawn.
  if (experiment == nullptr || plot.window == nullptr || !plot.previewMode ||
      plot.page != kPreviewPage || plot.forcingAxis != axis_ + 1) {
    return;
  }
  experiment->SetPreviewTable(TrvReadSineList(List()));  // an empty list keeps the last
  TrvRedrawPlotWindow(State());
}

void ForcingFunctionEditor::OnSineCount(GtkWidget* spin) {
  if (Forcing() == nullptr) return;
  // Only the number changes here: the list keeps its rows until Generate is clicked.
  working_.SetSineCount(axis_, static_cast<int>(gtk_spin_button_get_value(GTK_SPIN_BUTTON(spin))));
}

void ForcingFunctionEditor::OnBreakFrequency(GtkWidget* spin) {
  if (Forcing() == nullptr) return;
  working_.SetBreakFrequency(axis_, gtk_spin_button_get_value(GTK_SPIN_BUTTON(spin)));
}

void ForcingFunctionEditor::OnFilterType(GtkWidget* combo) {
  // The combo lists the filter types in the order of their codes.
  const int type = TrvFilter::kFirstOrderLowPass + gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
  // With no active item GTK returns -1, which gives kFirstOrderLowPass - 1 and is dropped here.
  if (type < TrvFilter::kFirstOrderLowPass || type > TrvFilter::kSquareSpectrum) return;
  if (Forcing() != nullptr) working_.SetFilterType(axis_, type);
}

void ForcingFunctionEditor::OnDefaultCount(GtkWidget*) {
  // Sets the control alone; its value_changed handler carries the number into working_. The other
  // two default buttons work the same way through their own controls.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditNumSin")),
                            TrvForcingFunctionSettings::kDefaultSineCount);
}

void ForcingFunctionEditor::OnDefaultBreakFrequency(GtkWidget*) {
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditBreakFreq")),
                            TrvForcingFunctionSettings::kDefaultBreakFrequency);
}

void ForcingFunctionEditor::OnDefaultFilter(GtkWidget*) {
  gtk_combo_box_set_active(
      GTK_COMBO_BOX(Widget("cbFoFuEditFilterType")),
      TrvForcingFunctionSettings::kDefaultFilterType - TrvFilter::kFirstOrderLowPass);
}

void ForcingFunctionEditor::OnGenerate(GtkWidget*) {
  TrvExperimentSettings* experiment = Experiment();
  if (experiment == nullptr) return;
  const double T = experiment->GetGeneralSettings()->GetMeasurementTime();
  const int samples = experiment->GetGeneralSettings()->GetSampleCount();
  const int wanted = working_.GetSineCount(axis_);
  const int fitting = TrvFittingSineCount(working_, axis_, T, samples, wanted);
  // Checked before Regenerate, so a refused count leaves both the working table and the list as
  // they were.
  if (fitting < wanted) {
    gchar* text = g_strdup_printf(
        _("Too many sines: with %d samples at most %d stay below the Nyquist frequency. "
          "Nothing was generated."),
        samples, fitting);
    ShowStatus(text);
    g_free(text);
    return;
  }
  working_.Regenerate(axis_, T, TrvForcingFunctionSettings::kStoredSeed);
  // The generated rows replace the list, including amplitudes and phases typed since the last
  // fill.
  FillList(working_.GetSineTable(axis_));
  ShowStatus("");
  // Has to follow FillList, because the preview is read back from the list and not from working_.
  PreviewList();
}

void ForcingFunctionEditor::OnRandomisePhases(GtkWidget*) {
  if (Forcing() == nullptr) return;
  working_.RandomisePhases(axis_);
  // Despite its name this is the working copy's table with the new phases, not the experiment's.
  const TrvMatrix* stored = working_.GetSineTable(axis_);
  std::unique_ptr<TrvMatrix> edited(TrvReadSineList(List()));
  // Amplitudes typed but not yet applied stay; only the phases are new.
  if (stored != nullptr && edited != nullptr && edited->Rows() == stored->Rows() &&
      stored->Cols() == TrvSineColumn::kCount) {
    // Rows are matched by position: if row 0 has a typed amplitude of 2.5, it keeps 2.5 and takes
    // the new phase of row 0. A phase typed by hand is overwritten.
    for (int r = 0; r < edited->Rows(); ++r) {
      edited->At(r, TrvSineColumn::kPhase) = stored->At(r, TrvSineColumn::kPhase);
    }
    // The list store copies the numbers, so edited can be freed when the method returns.
    FillList(edited.get());
  } else {
    // Without an equal number of rows there is no pairing of old and new sines, so the working
    // table is shown whole and typed amplitudes are lost.
    FillList(stored);
  }
  PreviewList();
}

void ForcingFunctionEditor::OnEvaluate(GtkWidget*) {
  TrvExperimentSettings* experiment = Experiment();
  if (experiment == nullptr) return;
  // Unlike PreviewList this does not ask what the plot shows, since the next call opens the page
  // itself. The table is set first so that the page has it to draw.
  experiment->SetPreviewTable(TrvReadSineList(List()));
  TrvShowPlotPreview(State(), kPreviewPage, axis_ + 1, true);
}

void ForcingFunctionEditor::OnApply(GtkWidget*) {
  TrvGuiState& state = State();
  TrvExperimentSettings* experiment = Experiment();
  if (experiment == nullptr) return;
  TrvForcingFunctionSettings& stored = *experiment->GetForcingFunctionSettings();
  // Null for an empty list: then no question is asked and no table is set from the list, but the
  // working settings are still copied.
  std::unique_ptr<TrvMatrix> table(TrvReadSineList(List()));
  // Stored runs were made with the stored sines: they go only when the user agrees, and
  // only now that the new sines are applied.
  const bool sinesChange =
      table != nullptr && !TrvSameTable(table.get(), stored.GetSineTable(axis_));
  // Nothing has been written yet, so a refusal leaves the experiment as it was and the editor
  // open.
  if (sinesChange && !TrvConfirmDiscardRuns(state, state.messagesOver(Window()))) return;
  // Must come before SetSineTable: it also copies the working table, which lacks the typed cells
  // and would overwrite the edited list if the order were reversed.
  TrvCopyForcingAxis(working_, stored, axis_);
  if (table != nullptr) stored.SetSineTable(axis_, table.release());
  TrvMarkChanged(state);
  // After Close only the local state is used, not the editor's members.
  Close();
  if (state.refreshMainWindow) state.refreshMainWindow(state);
}

}  // namespace

bool TrvOpenForcingFunctionEditor(TrvGuiState& state, int axis) {
  TrvExperimentSettings* experiment = TrvEditedExperiment(state);
  // Both checks come before the new editor is adopted, so a failed call leaves an open editor
  // alone.
  if ((axis != 1 && axis != 2) || experiment == nullptr) return false;
  ForcingFunctionEditor& editor =
      TrvAdoptEditor(std::make_unique<ForcingFunctionEditor>(state, axis - 1),
                     &TrvGuiState::forcingFunctionEditor, kEditorKey);
  // The controls and the list are filled from the working copy, so it has to be loaded before
  // either.
  TrvCopyForcingAxis(*experiment->GetForcingFunctionSettings(), editor.Working(), editor.Axis());
  // The controls show the settings before their handlers are connected, so that a stored
  // value outside a control's range is not clamped into the settings just by opening.
  editor.ShowSettings();
  editor.Connect();
  editor.FillList(editor.Working().GetSineTable(editor.Axis()));
  gtk_widget_show(editor.Window());
  return true;
}

int TrvForcingFunctionEditorAxis(const TrvGuiState& state) {
  const ForcingFunctionEditor* editor =
      TrvOpenEditor<ForcingFunctionEditor>(state, &TrvGuiState::forcingFunctionEditor, kEditorKey);
  return editor == nullptr ? 0 : editor->Axis() + 1;
}
