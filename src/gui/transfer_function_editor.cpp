/*
 * Runs the window in which a transfer function is typed as two rows of coefficients, previewed,
 * loaded, saved and applied to one of the experiment's settings. Each change of an entry stores a
 * parsed table in the experiment, and evaluating and applying check those stored tables rather
 * than the entries. An Editor record attached to the window keeps the target chosen at opening,
 * while the shared state points to the window itself. On opening, the handlers are connected
 * first, then the stored tables are cleared, then the entries are filled, so that a loaded
 * function takes the same path as typed text.
 */
#include "gui/transfer_function_editor.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/callback_guard.h"
#include "gui/common/compact_font.h"
#include "gui/common/status_line.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/escape_key.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/plot_window.h"
#include "gui/toolbar_focus.h"
#include "gui/window_closing.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"
#include "signals/transfer_function_check.h"

namespace {

// TrvOpenTransferFunctionEditor stores the Editor record under this key and OpenEditor looks it up
// again, so both must use the same one.
const char kEditorKey[] = "TrvTransferFunctionEditor";
// N_ only marks the text for the catalogue. Each use passes it through _(), because this constant
// is set up before a language is chosen.
const char* const kNotNumbers = N_("Only numericals are allowed");
const char kTemporaryFile[] = "Temp_TF.tf";
constexpr int kPreviewPoints = 100;

// One setting that the editor can work on. The lambdas below capture nothing, so they convert to
// these plain function pointers; whatever they need must come in through the experiment.
struct Target {
  const char* name;
  TrvMatrix* (*get)(TrvExperimentSettings&);
  bool (*set)(TrvExperimentSettings&, TrvMatrix*);  // takes the table
};

// The names are matched exactly by FindTarget and are the strings that callers of the
// openTransferFunctionEditor hook pass in.
const Target kTargets[] = {
    {"SysHorHs",
     [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetHorizontalSystem(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetSystemSettings()->SetHorizontalSystem(m);
     }},
    {"SysVertHs",
     [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetVerticalSystem(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetSystemSettings()->SetVerticalSystem(m);
     }},
    {"MouseHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetMouseFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetMouseFilter(m);
     }},
    {"JoyHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetJoystickFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetJoystickFilter(m);
     }},
    {"KeyHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetKeyboardFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetKeyboardFilter(m);
     }},
};

// The result points into the static table, so an Editor can keep it for as long as it likes. Null
// means an unknown name.
const Target* FindTarget(const std::string& name) {
  for (const Target& target : kTargets) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

// The open editor's own state: its target stays with it, whatever else is opened meanwhile.
struct Editor {
  // Not owned. It must outlive the window, whose destroy handler still writes to it.
  TrvGuiState* state;
  GtkWidget* window;
  const Target* target;
};

// Goes from the shared state to the window and from there to its record, so it yields null as soon
// as Close or OnDestroy has cleared the window pointer.
Editor* OpenEditor(const TrvGuiState& state) {
  if (state.transferFunctionEditor == nullptr) return nullptr;
  return static_cast<Editor*>(
      g_object_get_data(G_OBJECT(state.transferFunctionEditor), kEditorKey));
}

// Fetched anew on each use instead of being kept in the Editor. Callers must expect null, both
// without a controller and when the controller has no experiment.
TrvExperimentSettings* Experiment(const Editor& editor) {
  return editor.state->controller == nullptr ? nullptr : editor.state->controller->GetExperiment();
}

GtkWidget* Widget(const Editor& editor, const char* name) {
  return lookup_widget(editor.window, name);
}

void ShowStatus(const Editor& editor, const std::string& text) {
  TrvShowStatus(Widget(editor, "statusbar2"), text);
}

// The editor window is kept above others, so its message box has to belong to it; a box over the
// main window could end up hidden behind the editor.
void ShowError(const Editor& editor, const std::string& text) {
  editor.state->messagesOver(editor.window).show(TrvMessageDialogs::Kind::kError, text);
}

// A polynomial as the fraction shows it; a table of zeros shows as "0" rather than nothing.
std::string PolynomialText(const TrvMatrix& table) {
  TrvFunctionPoly polynomial;
  polynomial.setPolynomial(&table);
  const std::string text = polynomial.ToString();
  return text.empty() ? "0" : text;
}

// Shows the transfer function of table in the labels and the entries (the entries' handlers
// then fill the working tables).
void ShowFunction(Editor& editor, const TrvMatrix& table) {
  TrvFunctionTF function;
  function.SetFromMatrix(table);
  // The labels are set directly and do not rely on the entries' signals: GTK emits no "changed"
  // when an entry already holds the same text.
  gtk_label_set_text(GTK_LABEL(Widget(editor, "tbTFEditNum")),
                     function.GetNumerator()->ToString().c_str());
  gtk_label_set_text(GTK_LABEL(Widget(editor, "tbTFEditDenom")),
                     function.GetDenominator()->ToString().c_str());
  gtk_entry_set_text(GTK_ENTRY(Widget(editor, "tbTFEditInputNum")),
                     function.GetNumerator()->CoefficientString().c_str());
  gtk_entry_set_text(GTK_ENTRY(Widget(editor, "tbTFEditInputDenom")),
                     function.GetDenominator()->CoefficientString().c_str());
}

// Draws the frequency response of the stored rows. A refusal explains itself in the status bar and
// returns before anything is stored, so the previous preview data stays as it was.
void Evaluate(Editor& editor) {
  TrvExperimentSettings* experiment = Experiment(editor);
  if (experiment == nullptr) return;
  const TrvMatrix* numerator = experiment->GetEditorNumerator();
  const TrvMatrix* denominator = experiment->GetEditorDenominator();
  // A null table means that no row is stored and is let through; a table that is present but
  // invalid stands for typed text that was refused.
  if ((numerator != nullptr && !numerator->IsValid()) ||
      (denominator != nullptr && !denominator->IsValid())) {
    ShowStatus(editor, _(kNotNumbers));
    return;
  }
  std::unique_ptr<TrvFunctionTF> function(experiment->BuildEditorFunction());
  if (function == nullptr) return;
  // Division by a zero denominator is guarded to huge finite values, which would draw as
  // a plot of nonsense.
  if (denominator != nullptr && denominator->MaxAbs() == 0.0) {
    ShowStatus(editor, _("The denominator is zero."));
    return;
  }
  // Both results stay local until all the points have passed, because the loop can still return in
  // the middle.
  std::unique_ptr<TrvList> response(new TrvList());
  std::unique_ptr<TrvMatrix> table(new TrvMatrix(kPreviewPoints, 3));
  for (int i = 0; i < kPreviewPoints; ++i) {
    // 0.1 rad/s up to about 30.7 rad/s, evenly on a logarithmic axis.
    const double omega = std::pow(10.0, i / 66.0) - 0.9;
    // At i = 66 the power is 10 to the 1, so omega is 10 - 0.9 = 9.1. Only column 1 is written
    // here.
    table->At(i, 1) = omega;
    TrvComplex* value = function->EvaluateAt(0.0, omega);
    // Read before the value is handed to the list, so the test below does not depend on what the
    // list does with it.
    const double magnitude = value->Magnitude();
    response->Add(value);
    // A logarithmic plot has no place for a zero or an infinite magnitude.
    if (!std::isfinite(magnitude) || !(magnitude > 0.0)) {
      ShowStatus(editor, _("The frequency response is zero or not finite and cannot be drawn."));
      return;
    }
  }
  // release() gives up both objects to the experiment. They are stored before the preview is
  // opened, so it can find the new data.
  experiment->SetPreviewResponse(response.release());
  experiment->SetPreviewTable(table.release());
  ShowStatus(editor, "");
  // Page 11 is the number that TypedRow compares with to decide whether typing should redraw this
  // preview.
  TrvShowPlotPreview(*editor.state, 11, editor.state->plot.forcingAxis, false);
}

// --- handlers ---

Editor& EditorOf(gpointer data) {
  // data must be the Editor that Connect passed in. The window frees that record with itself, so
  // handlers on the window's own widgets can rely on it.
  return *static_cast<Editor*>(data);
}

// Turns the text of one entry into a stored table and updates everything that shows it. For "1 a"
// the entry is marked, the label says that only numbers are allowed, and an invalid table replaces
// the earlier one, so that Apply cannot silently use the last good row.
void TypedRow(Editor& editor, bool numerator) {
  GtkWidget* entry = Widget(editor, numerator ? "tbTFEditInputNum" : "tbTFEditInputDenom");
  GtkWidget* label = Widget(editor, numerator ? "tbTFEditNum" : "tbTFEditDenom");
  // Every coefficient must be a number ("1 a" is not 1); a decimal comma reads as the
  // user's locale writes it.
  std::string row;
  std::string bad;
  const bool numbers = TrvReadTypedRow(gtk_entry_get_text(GTK_ENTRY(entry)), row, bad);
  // A table of no size is the invalid table that tells Apply the row is not numbers.
  TrvMatrix* table = numbers ? new TrvMatrix(row) : new TrvMatrix(0, 0);
  // Tests the table and not just numbers: a row can be read without a bad word and still give no
  // valid table. The entry is then marked too, but no word is named in the status bar.
  TrvMarkRefused(entry, !table->IsValid());
  // The temporary string from PolynomialText lives until the end of this call, and the label makes
  // its own copy of the text.
  gtk_label_set_text(GTK_LABEL(label),
                     table->IsValid() ? PolynomialText(*table).c_str() : _(kNotNumbers));
  if (!numbers) {
    gchar* why = g_strdup_printf(_("\"%s\" is not a number."), bad.c_str());
    ShowStatus(editor, why);
    g_free(why);
  }
  TrvExperimentSettings* experiment = Experiment(editor);
  if (experiment == nullptr) {
    // No experiment takes the table on this path, so it is freed here. Further down it passes to
    // the setter and must not be deleted.
    delete table;
    return;
  }
  // Kept also when not valid, so that Apply knows the typed text is not a table.
  if (numerator) {
    experiment->SetEditorNumerator(table);
  } else {
    experiment->SetEditorDenominator(table);
  }
  // The preview follows the typing while it is shown.
  const TrvPlotState& plot = editor.state->plot;
  // All three conditions are needed: a plot window showing results, or the forcing function
  // preview on page 10, must not be replaced because someone types here.
  if (plot.window != nullptr && plot.previewMode && plot.page == 11) Evaluate(editor);
}

void OnNumeratorChanged(GtkEditable*, gpointer data) {
  TrvGuard("on_tbTFEditInputNum_changed", [&] { TypedRow(EditorOf(data), true); });
}

void OnDenominatorChanged(GtkEditable*, gpointer data) {
  TrvGuard("on_tbTFEditInputDenom_changed", [&] { TypedRow(EditorOf(data), false); });
}

// Fills both entries from a preset; their own handlers then store the tables, so nothing is
// written to the experiment here.
void OnPreset(GtkComboBox* combo, gpointer data) {
  TrvGuard("on_cbTFEditPresets_changed", [&] {
    // Indexed by the position in the combo box, so the order must match the list in
    // create_TFEditWindow. Coefficients run in ascending powers of s: "1 0; 0 1;" is 1 over s, and
    // "1 0 0; 0 0 1;" is 1 over s squared.
    static const char* const kPresets[] = {nullptr, "0 1; 0 1;", "1 0; 0 1;", "1 0 0; 0 0 1;"};
    const int index = gtk_combo_box_get_active(combo);
    // Position 0 is "No Preset" and -1 means no selection. Both leave the entries alone, and the
    // null first element is never read.
    if (index < 1 || index > 3) return;
    const TrvMatrix table(kPresets[index]);
    if (!table.IsValid()) return;
    TrvFunctionTF function;
    function.SetFromMatrix(table);
    Editor& editor = EditorOf(data);
    // The entries change one after the other. With the preview shown, this call is evaluated with
    // the new numerator over the old denominator, and the next one completes the pair.
    gtk_entry_set_text(GTK_ENTRY(Widget(editor, "tbTFEditInputNum")),
                       function.GetNumerator()->CoefficientString().c_str());
    gtk_entry_set_text(GTK_ENTRY(Widget(editor, "tbTFEditInputDenom")),
                       function.GetDenominator()->CoefficientString().c_str());
  });
}

void OnEvaluate(GtkToolButton*, gpointer data) {
  TrvGuard("on_bTFEditToolEval_clicked", [&] { Evaluate(EditorOf(data)); });
}

// Built from the current directory at the time of the call, so it follows a change of directory.
// GLib allocates both strings, hence the copy before they are freed.
std::string TfFolder() {
  gchar* current = g_get_current_dir();
  gchar* folder = g_build_filename(current, "TF", nullptr);
  std::string result = folder;
  g_free(folder);
  g_free(current);
  return result;
}

// The editor's file dialogs belong to it: a dialog behind an editor that stays above could
// not be reached.
void KeepOverEditor(const Editor& editor, GtkWidget* dialog) {
  if (dialog != nullptr)
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(editor.window));
}

void OnOpen(GtkToolButton*, gpointer data) {
  TrvGuard("on_bTFEditOpen_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvGuiState* state = editor.state;
    // Captures the shared state and not the editor, which may be closed before a file is chosen.
    // The path then goes to whichever editor is open, or is ignored if there is none.
    TrvShowOpenDialog(*state, "TF", [state](const std::string& path) {
      TrvOpenTransferFunctionFile(*state, path);
    });
    // Has to follow the call above, which puts the dialog into the state.
    KeepOverEditor(editor, state->openDialog);
  });
}

void OnSave(GtkToolButton*, gpointer data) {
  TrvGuard("on_bTFEditSave_clicked", [&] {
    Editor& editor = EditorOf(data);
    const std::string folder = TfFolder();
    // Succeeds without change when the folder is already there, so it can run before each save.
    g_mkdir_with_parents(folder.c_str(), 0755);
    gchar* path = g_build_filename(folder.c_str(), kTemporaryFile, nullptr);
    const std::string file = path;
    g_free(path);
    TrvSaveTransferFunctionFile(*editor.state, file);
  });
}

void OnSaveAs(GtkToolButton*, gpointer data) {
  TrvGuard("on_bTFEditSaveAs_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvGuiState* state = editor.state;
    // Captures the state for the same reason as in OnOpen: with no editor open by then, the save
    // returns false without writing.
    TrvShowSaveDialog(*state, "TF", kTemporaryFile, [state](const std::string& path) {
      TrvSaveTransferFunctionFile(*state, path);
    });
    KeepOverEditor(editor, state->saveDialog);
  });
}

// The target's function with the typed rows put in; null (after a message in the status bar)
// when a typed row is not a table or the result could not be run.
TrvMatrix* AppliedTable(Editor& editor, TrvExperimentSettings& experiment) {
  const TrvMatrix* numerator = experiment.GetEditorNumerator();
  const TrvMatrix* denominator = experiment.GetEditorDenominator();
  if ((numerator != nullptr && !numerator->IsValid()) ||
      (denominator != nullptr && !denominator->IsValid())) {
    ShowStatus(editor, _(kNotNumbers));
    return nullptr;
  }
  // Starts from the target's present function, so a row that is not stored keeps its value. With
  // only a numerator stored, the denominator comes from the setting.
  TrvFunctionTF function;
  const TrvMatrix* current = editor.target->get(experiment);
  if (current != nullptr && current->IsValid()) function.SetFromMatrix(*current);
  if (numerator != nullptr) {
    // The function takes over the new polynomial, so it is not deleted here.
    TrvFunctionPoly* polynomial = new TrvFunctionPoly();
    polynomial->setPolynomial(numerator);
    function.SetNumerator(polynomial);
  }
  if (denominator != nullptr) {
    TrvFunctionPoly* polynomial = new TrvFunctionPoly();
    polynomial->setPolynomial(denominator);
    function.SetDenominator(polynomial);
  }
  const TrvMatrix* table = function.getTransferFunction();
  const std::string problem = TrvTransferFunctionProblem(table);
  if (!problem.empty()) {
    // The check's sentence begins in lower case, to follow a caller's words.
    ShowStatus(editor, std::string(_("Not applied:")) + " " + problem + ".");
    return nullptr;
  }
  // The table belongs to the local function and goes away with it, so the caller gets a copy of
  // its own.
  return new TrvMatrix(*table);
}

// Closed by its own buttons: forgotten now, destroyed once the click is over.
void Close(Editor& editor) {
  // Cleared at once because the window lives on until the idle call, and a new editor must not
  // find it. The comparison leaves the pointer alone if it already names another window.
  if (editor.state->transferFunctionEditor == editor.window) {
    editor.state->transferFunctionEditor = nullptr;
  }
  TrvCloseWindowSoon(editor.window);
}

// Checks, asks, stores and only then closes, so each refusal on the way leaves both the setting
// and the editor untouched.
void OnApply(GtkButton*, gpointer data) {
  TrvGuard("on_bTFEditApply_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvGuiState& state = *editor.state;
    TrvExperimentSettings* experiment = Experiment(editor);
    if (experiment == nullptr) return;
    // Both are null when the target had no valid function to show and nothing has been typed
    // since. There is nothing to store, so the experiment is not marked as changed.
    if (experiment->GetEditorNumerator() == nullptr &&
        experiment->GetEditorDenominator() == nullptr) {
      Close(editor);
      return;
    }
    std::unique_ptr<TrvMatrix> table(AppliedTable(editor, *experiment));
    if (table == nullptr) return;  // the editor stays open with the reason
    // Stored runs were made with the function as it is: a new one asks first, over the
    // editor; Cancel leaves the editor open and everything as it was.
    if (!TrvSameTable(table.get(), editor.target->get(*experiment)) &&
        !TrvConfirmDiscardRuns(state, state.messagesOver(editor.window))) {
      return;
    }
    editor.target->set(*experiment, table.release());
    TrvMarkChanged(state);
    Close(editor);
    // Runs after the new table is stored, so that the main window reads the new function. The hook
    // may be empty, and calling an empty std::function throws.
    if (state.refreshMainWindow) state.refreshMainWindow(state);
  });
}

void OnCancel(GtkButton*, gpointer data) {
  TrvGuard("on_bTFEditCancel_clicked", [&] { Close(EditorOf(data)); });
}

// Also covers a window closed by the window manager, where Close never ran. If a new editor was
// opened before the old window's idle call, the pointers differ and the new one is kept.
void OnDestroy(GtkWidget* window, gpointer data) {
  TrvGuiState& state = *static_cast<TrvGuiState*>(data);
  if (state.transferFunctionEditor == window) state.transferFunctionEditor = nullptr;
}

// Needs a fully built window, since the widgets are found by name. The destroy handler gets the
// shared state instead of the Editor, as that is all it uses.
void Connect(Editor& editor) {
  GtkWidget* window = editor.window;
  gpointer data = &editor;
  g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), editor.state);
  g_signal_connect(Widget(editor, "tbTFEditInputNum"), "changed", G_CALLBACK(OnNumeratorChanged),
                   data);
  g_signal_connect(Widget(editor, "tbTFEditInputDenom"), "changed",
                   G_CALLBACK(OnDenominatorChanged), data);
  g_signal_connect(Widget(editor, "cbTFEditPresets"), "changed", G_CALLBACK(OnPreset), data);
  g_signal_connect(Widget(editor, "bTFEditToolEval"), "clicked", G_CALLBACK(OnEvaluate), data);
  g_signal_connect(Widget(editor, "bTFEditOpen"), "clicked", G_CALLBACK(OnOpen), data);
  g_signal_connect(Widget(editor, "bTFEditSave"), "clicked", G_CALLBACK(OnSave), data);
  g_signal_connect(Widget(editor, "bTFEditSaveAs"), "clicked", G_CALLBACK(OnSaveAs), data);
  g_signal_connect(Widget(editor, "bTFEditApply"), "clicked", G_CALLBACK(OnApply), data);
  g_signal_connect(Widget(editor, "bTFEditCancel"), "clicked", G_CALLBACK(OnCancel), data);
  // Makes Escape take the same path as the Cancel button.
  TrvEscapeClicks(editor.window, Widget(editor, "bTFEditCancel"));
}

}  // namespace

// Only builds the widgets; the opener connects the handlers, fills the entries and shows the
// window. The names given here are the ones the handlers look up, so renaming a widget means
// changing both places.
GtkWidget* create_TFEditWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvRegisterWidget(window, window, "TFEditWindow");
  gtk_window_set_title(GTK_WINDOW(window), _("Tarvik: Transfer Function Editor"));
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  // Because the window stays on top, its message boxes and file dialogs must be tied to it.
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);

  TrvUseCompactFont("TFEditWindow");
  TrvWidgetBuilder b(window);
  GtkWidget* box = b.Named("vbox10", gtk_vbox_new(FALSE, 0));
  gtk_container_add(GTK_CONTAINER(window), box);

  GtkWidget* toolbar = b.Named("toolbar5", gtk_toolbar_new());
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH_HORIZ);
  TrvTabThroughToolbar(toolbar);
  gtk_box_pack_start(GTK_BOX(box), toolbar, FALSE, FALSE, 0);
  b.ToolButton(toolbar, "bTFEditOpen", GTK_STOCK_OPEN, nullptr);
  b.ToolButton(toolbar, "bTFEditSave", GTK_STOCK_SAVE, nullptr);
  b.ToolButton(toolbar, "bTFEditSaveAs", GTK_STOCK_SAVE_AS, nullptr);
  b.ToolSeparator(toolbar, "separatortoolitem14");
  b.ToolSeparator(toolbar, "separatortoolitem15");
  b.ToolButton(toolbar, "bTFEditToolEval", GTK_STOCK_EXECUTE, _("Evaluate Transfer Function"));
  gtk_widget_show_all(toolbar);

  GtkWidget* fixed = b.Named("fixed23", gtk_fixed_new());
  gtk_widget_set_size_request(fixed, 416, 320);
  gtk_box_pack_start(GTK_BOX(box), fixed, TRUE, TRUE, 0);
  GtkWidget* numerator = b.Entry(fixed, "tbTFEditInputNum", 184, 8, 158, 21, "");
  b.Caption(fixed, numerator, _("Transfer Function Numerator"), 8, 8, 144, 24, "label47");
  GtkWidget* denominator = b.Entry(fixed, "tbTFEditInputDenom", 184, 32, 158, 21, "");
  b.Caption(fixed, denominator, _("Transfer Function Denominator"), 8, 32, 160, 24, "label48");
  // OnPreset works with the position in this list, so a new or moved item needs the same change in
  // kPresets.
  GtkWidget* presets = b.Combo(
      fixed, "cbTFEditPresets", 184, 80, 184, 24,
      {_("No Preset"), _("Pure gain"), _("First order integrator"), _("Second order integrator")});
  b.Caption(fixed, presets, _("Preset Transfer Functions"), 8, 80, 136, 24, "label73");
  b.HSeparator(fixed, "hseparator20", 0, 120, 416, 16);
  b.Label(fixed, "label72", _("Transfer Function:"), 16, 136, 112, 24);
  b.Label(fixed, "label49", _("H(s) = "), 24, 176, 40, 24);
  // The numerator at 176, the line at 184 and the denominator at 192 together read as a fraction.
  b.Put(fixed, "tbTFEditNum", gtk_label_new(""), 64, 176, 288, 16);
  b.HSeparator(fixed, "hseparator14", 64, 184, 288, 16);
  b.Put(fixed, "tbTFEditDenom", gtk_label_new(""), 64, 192, 288, 16);
  b.Button(fixed, "bTFEditCancel", 304, 288, 54, 23, _("Cancel"));
  b.Button(fixed, "bTFEditApply", 360, 288, 54, 23, _("Apply"));

  TrvFitToText(fixed);
  GtkWidget* statusbar = b.Named("statusbar2", gtk_statusbar_new());
  gtk_box_pack_start(GTK_BOX(box), statusbar, FALSE, FALSE, 0);
  return window;
}

// Opens the editor for one target in place of the one that is open, if any. An unknown name or a
// missing experiment returns false before the open editor is touched.
bool TrvOpenTransferFunctionEditor(TrvGuiState& state, const std::string& targetName) {
  const Target* target = FindTarget(targetName);
  TrvExperimentSettings* experiment =
      state.controller == nullptr ? nullptr : state.controller->GetExperiment();
  if (target == nullptr || experiment == nullptr) return false;
  // Destroying the old window runs OnDestroy, which clears the pointer, and text not yet applied
  // is lost.
  if (state.transferFunctionEditor != nullptr) gtk_widget_destroy(state.transferFunctionEditor);

  GtkWidget* window = create_TFEditWindow();
  Editor* editor = new Editor{&state, window, target};
  // From here on the window owns the record and deletes it through this function.
  g_object_set_data_full(G_OBJECT(window), kEditorKey, editor,
                         [](gpointer data) { delete static_cast<Editor*>(data); });
  state.transferFunctionEditor = window;
  Connect(*editor);
  // Connect has already run, so this may reach OnPreset, which ignores position 0.
  gtk_combo_box_set_active(GTK_COMBO_BOX(Widget(*editor, "cbTFEditPresets")), 0);
  // Must come before ShowFunction, whose signals store the new rows; clearing afterwards would
  // drop them. Rows left by an earlier editor would otherwise be applied to this target.
  experiment->ClearEditorFunction();
  const TrvMatrix* current = target->get(*experiment);
  if (current != nullptr && current->IsValid()) ShowFunction(*editor, *current);
  gtk_widget_show(window);
  return true;
}

// Gives an empty string when no editor is open.
std::string TrvTransferFunctionEditorTarget(const TrvGuiState& state) {
  const Editor* editor = OpenEditor(state);
  return editor == nullptr ? "" : editor->target->name;
}

// Loads a file into the entries only; the setting itself does not change until Apply.
void TrvOpenTransferFunctionFile(TrvGuiState& state, const std::string& path) {
  Editor* editor = OpenEditor(state);
  if (editor == nullptr) return;
  TrvMatrix* table = TrvMatrix::FromFile(path);
  // The null test comes first because reading a file can give no table at all. The answer is kept
  // in a variable since the table is gone before the message is shown.
  const bool usable = table != nullptr && table->IsValid() && table->Rows() == 2;
  if (usable) ShowFunction(*editor, *table);
  TrvMatrix::Dispose(table);
  if (!usable) {
    ShowError(
        *editor,
        std::string(_("The file holds no transfer function (a table of two rows):")) + "\n" + path);
  }
}

// Saves the typed function, not the target's setting. The check for whether a run can use it
// belongs to Apply and is not made here.
bool TrvSaveTransferFunctionFile(TrvGuiState& state, const std::string& path) {
  Editor* editor = OpenEditor(state);
  if (editor == nullptr) return false;
  TrvExperimentSettings* experiment = Experiment(*editor);
  if (experiment == nullptr) return false;
  // Must stay alive until the file is written, because the table below belongs to it.
  std::unique_ptr<TrvFunctionTF> function(experiment->BuildEditorFunction());
  const TrvMatrix* table = function == nullptr ? nullptr : function->getTransferFunction();
  const std::string failure =
      std::string(_("Could not save the transfer function to")) + "\n" + path;
  if (table == nullptr || !table->IsValid()) {
    ShowError(*editor, failure + "\n" + _(kNotNumbers));
    return false;
  }
  std::string reason;
  // Only a return value of 1 counts as success; reason may stay empty, and the message then names
  // just the path.
  if (table->ToFile(path, &reason) != 1) {
    ShowError(*editor, reason.empty() ? failure : failure + "\n" + reason);
    return false;
  }
  ShowStatus(*editor, std::string(_("Transfer function saved to ")) + path);
  return true;
}
