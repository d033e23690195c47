/*
 * Edits one transfer function as two typed rows of coefficients, numerator and denominator. A
 * change in either entry runs TypedRow, which parses the text, updates the label and puts the
 * result, valid or not, into the experiment's working tables; evaluating, saving and applying all
 * start from those tables rather than from the entries. ShowFunction and the presets therefore
 * only need to set the entries, provided the handlers are connected. The file functions look the
 * open editor up again through the state, because a file dialog can call them after the editor has
 * closed.
 */
#include "gui/editors/transfer_function_editor.h"

#include <memory>

#include "experiment/experiment_settings.h"
#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/dialogs/file_dialogs.h"
#include "gui/editors/editor_window_shell.h"
#include "gui/editors/transfer_function_targets.h"
#include "gui/editors/transfer_function_typed.h"
#include "gui/editors/window_signal_table.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/plot_window/plot_window.h"
#include "numerics/matrix.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"

namespace {

const char kEditorKey[] = "TrvTransferFunctionEditor";
// OnSave writes to this name without asking; OnSaveAs offers it as the suggestion.
const char kTemporaryFile[] = "Temp_TF.tf";
// Evaluate opens this page, and TypedRow compares with it to see whether the preview should follow
// the typing.
constexpr int kOpenLoopPage = 11;

// A polynomial as the fraction shows it; a table of zeros shows as "0" rather than nothing.
std::string PolynomialText(const TrvMatrix& table) {
  TrvFunctionPoly polynomial;
  polynomial.setPolynomial(&table);
  const std::string text = polynomial.ToString();
  return text.empty() ? "0" : text;
}

// The open editor's own state: its target stays with it, whatever else is opened meanwhile.
class TransferFunctionEditor : public TrvEditorWindow {
 public:
  TransferFunctionEditor(TrvGuiState& state, const TrvTransferFunctionTarget& target)
      : TrvEditorWindow(state, &TrvGuiState::transferFunctionEditor, create_TFEditWindow(),
                        "statusbar2"),
        target_(target) {}

  const TrvTransferFunctionTarget& Target() const { return target_; }
  void Connect();

  // Shows the transfer function of table in the labels and the entries (the entries'
  // handlers then fill the working tables).
  void ShowFunction(const TrvMatrix& table) {
    // Needs the handlers connected: the labels are set directly, but the working tables are filled
    // only by the entries' "changed" signals.
    TrvFunctionTF function;
    function.SetFromMatrix(table);
    gtk_label_set_text(GTK_LABEL(Widget("tbTFEditNum")),
                       function.GetNumerator()->ToString().c_str());
    gtk_label_set_text(GTK_LABEL(Widget("tbTFEditDenom")),
                       function.GetDenominator()->ToString().c_str());
    ShowCoefficients(function);
  }

 private:
  void ShowCoefficients(TrvFunctionTF& function) {
    // Each set_text runs TypedRow at once, so while the numerator is handled the denominator is
    // still the previous one; the second call completes the pair.
    gtk_entry_set_text(GTK_ENTRY(Widget("tbTFEditInputNum")),
                       function.GetNumerator()->CoefficientString().c_str());
    gtk_entry_set_text(GTK_ENTRY(Widget("tbTFEditInputDenom")),
                       function.GetDenominator()->CoefficientString().c_str());
  }

  void Evaluate();
  void TypedRow(bool numerator);
  // The editor's file dialogs belong to it: a dialog behind an editor that stays above could
  // not be reached.
  void KeepOverEditor(GtkWidget* dialog) const {
    if (dialog != nullptr) gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(Window()));
  }

  void OnNumeratorChanged(GtkWidget*) { TypedRow(true); }
  void OnDenominatorChanged(GtkWidget*) { TypedRow(false); }
  void OnPreset(GtkWidget* combo);
  void OnEvaluate(GtkWidget*) { Evaluate(); }
  void OnOpen(GtkWidget*);
  void OnSave(GtkWidget*);
  void OnSaveAs(GtkWidget*);
  void OnApply(GtkWidget*);
  void OnCancel(GtkWidget*) { Close(); }

  // A reference, not a copy: the target must outlive the editor. OnApply uses it to read and
  // replace the function in the settings.
  const TrvTransferFunctionTarget& target_;
};

void TransferFunctionEditor::Connect() {
  using E = TransferFunctionEditor;
  static const TrvSignalRow<E> kSignals[] = {
      {"TFEditWindow", "destroy", &E::Forget},
      {"tbTFEditInputNum", "changed", &E::OnNumeratorChanged},
      {"tbTFEditInputDenom", "changed", &E::OnDenominatorChanged},
      {"cbTFEditPresets", "changed", &E::OnPreset},
      {"bTFEditToolEval", "clicked", &E::OnEvaluate},
      {"bTFEditOpen", "clicked", &E::OnOpen},
      {"bTFEditSave", "clicked", &E::OnSave},
      {"bTFEditSaveAs", "clicked", &E::OnSaveAs},
      {"bTFEditApply", "clicked", &E::OnApply},
      {"bTFEditCancel", "clicked", &E::OnCancel},
  };
  TrvConnectSignalTable(*this, State(), Window(), kSignals);
  EscapeClicks("bTFEditCancel");
}

// Works from the working tables in the experiment, so a typed row must be stored there before this
// is called.
void TransferFunctionEditor::Evaluate() {
  TrvExperimentSettings* experiment = Experiment();
  if (experiment == nullptr) return;
  std::string why;
  if (!TrvStoreOpenLoopPreview(*experiment, why)) {
    // An empty reason leaves the status bar as it is, and the plot is not touched on failure.
    if (!why.empty()) ShowStatus(why);
    return;
  }
  ShowStatus("");
  // Passes on the axis the plot already has, so evaluating does not switch it.
  TrvShowPlotPreview(State(), kOpenLoopPage, State().plot.forcingAxis, false);
}

// Runs on each change of an entry, typed or set by ShowCoefficients. The label and the refusal
// mark follow the table's validity, and the table then goes to the experiment, which Evaluate,
// Apply and saving read.
void TransferFunctionEditor::TypedRow(bool numerator) {
  GtkWidget* entry = Widget(numerator ? "tbTFEditInputNum" : "tbTFEditInputDenom");
  GtkWidget* label = Widget(numerator ? "tbTFEditNum" : "tbTFEditDenom");
  // Every coefficient must be a number ("1 a" is not 1); a decimal comma reads as the
  // user's locale writes it.
  std::string row;
  std::string bad;
  const bool numbers = TrvReadTypedRow(gtk_entry_get_text(GTK_ENTRY(entry)), row, bad);
  // A table of no size is the invalid table that tells Apply the row is not numbers.
  std::unique_ptr<TrvMatrix> table(numbers ? new TrvMatrix(row) : new TrvMatrix(0, 0));
  TrvMarkRefused(entry, !table->IsValid());
  // The temporary string lives until the call returns, and the label keeps its own copy of the
  // text.
  gtk_label_set_text(GTK_LABEL(label),
                     table->IsValid() ? PolynomialText(*table).c_str() : _(kTrvNotNumbers));
  // Tested apart from IsValid: a row may be all numbers and still give no valid table, and then
  // there is no single word to name.
  if (!numbers) {
    gchar* why = g_strdup_printf(_("\"%s\" is not a number."), bad.c_str());
    ShowStatus(why);
    g_free(why);
  }
  TrvExperimentSettings* experiment = Experiment();
  // Without an experiment the label and the mark have been updated, but the row is kept nowhere.
  if (experiment == nullptr) return;
  // Kept also when not valid, so that Apply knows the typed text is not a table.
  if (numerator) {
    // release() gives up the table here; it must not be used afterwards.
    experiment->SetEditorNumerator(table.release());
  } else {
    experiment->SetEditorDenominator(table.release());
  }
  // The preview follows the typing while it is shown.
  const TrvPlotState& plot = State().plot;
  // Comes after the table is stored, since Evaluate would otherwise draw the row as it was before
  // this keystroke.
  if (plot.window != nullptr && plot.previewMode && plot.page == kOpenLoopPage) Evaluate();
}

void TransferFunctionEditor::OnPreset(GtkWidget* combo) {
  // The index is the combo's item number. Item 0 stands for no preset and has no text; the others
  // are two-row tables with a semicolon after each row, such as three coefficients per row in the
  // last.
  static const char* const kPresets[] = {nullptr, "0 1; 0 1;", "1 0; 0 1;", "1 0 0; 0 0 1;"};
  const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
  // Also stops -1, which GTK returns when no item is active, and keeps the null entry from
  // reaching TrvMatrix.
  if (index < 1 || index > 3) return;
  const TrvMatrix table(kPresets[index]);
  if (!table.IsValid()) return;
  TrvFunctionTF function;
  function.SetFromMatrix(table);
  // Sets the entries only; their handlers update the labels and the working tables.
  ShowCoefficients(function);
}

void TransferFunctionEditor::OnOpen(GtkWidget*) {
  TrvGuiState* state = &State();
  // The callback captures the state and not the editor, which may be closed before a file is
  // chosen; TrvOpenTransferFunctionFile then finds no editor and does nothing.
  TrvShowOpenDialog(*state, "TF", [state](const std::string& path) {
    TrvOpenTransferFunctionFile(*state, path);
  });
  KeepOverEditor(state->openDialog);
}

void TransferFunctionEditor::OnSave(GtkWidget*) {
  const std::string folder = TrvInCurrentFolder("TF");
  // An existing folder is no error for this call. If the folder cannot be made, writing the file
  // below fails and reports it.
  g_mkdir_with_parents(folder.c_str(), 0755);
  gchar* path = g_build_filename(folder.c_str(), kTemporaryFile, nullptr);
  const std::string file = path;
  g_free(path);
  TrvSaveTransferFunctionFile(State(), file);
}

void TransferFunctionEditor::OnSaveAs(GtkWidget*) {
  TrvGuiState* state = &State();
  TrvShowSaveDialog(*state, "TF", kTemporaryFile, [state](const std::string& path) {
    TrvSaveTransferFunctionFile(*state, path);
  });
  KeepOverEditor(state->saveDialog);
}

void TransferFunctionEditor::OnApply(GtkWidget*) {
  TrvGuiState& state = State();
  TrvExperimentSettings* experiment = Experiment();
  if (experiment == nullptr) return;
  // With neither row in the working tables there is nothing to store: the editor closes without a
  // question and the settings stay untouched. If just one is there, TrvAppliedTransferFunction
  // decides.
  if (experiment->GetEditorNumerator() == nullptr &&
      experiment->GetEditorDenominator() == nullptr) {
    Close();
    return;
  }
  std::string why;
  std::unique_ptr<TrvMatrix> table(TrvAppliedTransferFunction(*experiment, target_, why));
  if (table == nullptr) {
    ShowStatus(why);  // the editor stays open with the reason
    return;
  }
  // Stored runs were made with the function as it is: a new one asks first, over the
  // editor; Cancel leaves the editor open and everything as it was.
  if (!TrvSameTable(table.get(), target_.get(*experiment)) &&
      !TrvConfirmDiscardRuns(state, state.messagesOver(Window()))) {
    return;
  }
  // The last point of no return: the checks and the question above leave the settings as they
  // were, and from here the table belongs to the target's setter.
  target_.set(*experiment, table.release());
  TrvMarkChanged(state);
  // After Close only the local state is used, not the editor's members.
  Close();
  if (state.refreshMainWindow) state.refreshMainWindow(state);
}

// Null while no transfer-function editor is open; the functions below test for that first.
TransferFunctionEditor* OpenEditor(const TrvGuiState& state) {
  return TrvOpenEditor<TransferFunctionEditor>(state, &TrvGuiState::transferFunctionEditor,
                                               kEditorKey);
}

}  // namespace

bool TrvOpenTransferFunctionEditor(TrvGuiState& state, const std::string& targetName) {
  const TrvTransferFunctionTarget* target = TrvFindTransferFunctionTarget(targetName);
  // An unknown name gives no target and so no experiment, and the call returns before an open
  // editor is replaced.
  TrvExperimentSettings* experiment = target == nullptr ? nullptr : TrvEditedExperiment(state);
  if (experiment == nullptr) return false;
  TransferFunctionEditor& editor =
      TrvAdoptEditor(std::make_unique<TransferFunctionEditor>(state, *target),
                     &TrvGuiState::transferFunctionEditor, kEditorKey);
  // Before ShowFunction, unlike in the forcing-function editor: here the handlers must run on
  // opening, because they fill the working tables.
  editor.Connect();
  // May fire OnPreset, which ignores item 0, so no coefficients are written.
  gtk_combo_box_set_active(GTK_COMBO_BOX(editor.Widget("cbTFEditPresets")), 0);
  // Clears what an earlier editor left in the working tables. It must come before ShowFunction,
  // whose handlers fill them again with the current function.
  experiment->ClearEditorFunction();
  const TrvMatrix* current = target->get(*experiment);
  if (current != nullptr && current->IsValid()) editor.ShowFunction(*current);
  gtk_widget_show(editor.Window());
  return true;
}

std::string TrvTransferFunctionEditorTarget(const TrvGuiState& state) {
  const TransferFunctionEditor* editor = OpenEditor(state);
  return editor == nullptr ? "" : editor->Target().name;
}

void TrvOpenTransferFunctionFile(TrvGuiState& state, const std::string& path) {
  TransferFunctionEditor* editor = OpenEditor(state);
  if (editor == nullptr) return;
  TrvMatrix* table = TrvMatrix::FromFile(path);
  // Kept in a variable because the table is disposed of before the error is shown.
  const bool usable = table != nullptr && table->IsValid() && table->Rows() == 2;
  if (usable) editor->ShowFunction(*table);
  TrvMatrix::Dispose(table);
  if (!usable) {
    editor->ShowError(std::string(_("The file holds no transfer function (a table of two rows):")) +
                      "\n" + path);
  }
}

bool TrvSaveTransferFunctionFile(TrvGuiState& state, const std::string& path) {
  TransferFunctionEditor* editor = OpenEditor(state);
  if (editor == nullptr) return false;
  TrvExperimentSettings* experiment = editor->Experiment();
  if (experiment == nullptr) return false;
  // Built from the working tables, so the file gets the function as typed, even if it has not been
  // applied.
  std::unique_ptr<TrvFunctionTF> function(experiment->BuildEditorFunction());
  // Not freed here; function has to stay alive until ToFile is done with it.
  const TrvMatrix* table = function == nullptr ? nullptr : function->getTransferFunction();
  const std::string failure =
      std::string(_("Could not save the transfer function to")) + "\n" + path;
  if (table == nullptr || !table->IsValid()) {
    editor->ShowError(failure + "\n" + _(kTrvNotNumbers));
    return false;
  }
  std::string reason;
  // A return of 1 means written; for other results the error box adds the reason if one was given.
  if (table->ToFile(path, &reason) != 1) {
    editor->ShowError(reason.empty() ? failure : failure + "\n" + reason);
    return false;
  }
  editor->ShowStatus(std::string(_("Transfer function saved to ")) + path);
  return true;
}
