/*
 * Builds and runs the window that edits one axis's sines and their shaping. Opening it copies that
 * axis from the experiment into an Editor attached to the window; the controls change the copy,
 * and the sine list holds typed values that are read back when needed. Generating or randomising
 * changes the copy and refills the list. Evaluate shows the list in the plot window, through the
 * experiment's preview table. Apply writes the copy and then the list to the experiment, while
 * Cancel drops both with the window.
 */
#include "gui/forcing_function_editor.h"

#include <memory>
#include <string>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/common/callback_guard.h"
#include "gui/common/compact_font.h"
#include "gui/common/status_line.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/escape_key.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/plot_window.h"
#include "gui/sine_list_view.h"
#include "gui/toolbar_focus.h"
#include "gui/window_closing.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "signals/fofu_generator.h"

namespace {

// The key under which the Editor hangs on its window; OpenEditor finds it again by the same key.
const char kEditorKey[] = "TrvForcingFunctionEditor";
// Used both to open the preview page and to recognise it in PreviewList, so the two cannot drift
// apart.
constexpr int kPreviewPage = 9;

// The editor works on its own copy of the forcing-function settings: stored runs were made
// with the stored sines, so nothing reaches the experiment before Apply.
struct Editor {
  // Borrowed: the state must outlive the window, because the handlers reach the experiment through
  // it.
  TrvGuiState* state;
  GtkWidget* window;
  int axis;  // 0 horizontal, 1 vertical: the settings' index
  TrvForcingFunctionSettings working;
};

// Shaping, seed, sine table and multiples of axis, from one settings object to another.
void CopyAxis(const TrvForcingFunctionSettings& from, TrvForcingFunctionSettings& to, int axis) {
  // Used in both directions: from the experiment when the editor opens and back to it on Apply.
  // The other axis is not touched.
  to.SetFilterType(axis, from.GetFilterType(axis));
  to.SetSineCount(axis, from.GetSineCount(axis));
  to.SetBreakFrequency(axis, from.GetBreakFrequency(axis));
  to.SetSeed(axis, from.GetSeed(axis));
  const TrvMatrix* table = from.GetSineTable(axis);
  // A missing or invalid source table leaves the destination's table as it is, whereas missing
  // multiples below are passed on as null.
  if (table != nullptr && table->IsValid()) to.SetSineTable(axis, TrvMatrix::CopyFrom(*table));
  const TrvArray* multiples = from.GetMultiples(axis);
  to.SetMultiples(axis, multiples == nullptr ? nullptr : multiples->Copy());
}

// Null when no editor is open, which callers use as the test for one.
Editor* OpenEditor(const TrvGuiState& state) {
  if (state.forcingFunctionEditor == nullptr) return nullptr;
  return static_cast<Editor*>(g_object_get_data(G_OBJECT(state.forcingFunctionEditor), kEditorKey));
}

TrvExperimentSettings* Experiment(const Editor& editor) {
  return editor.state->controller == nullptr ? nullptr : editor.state->controller->GetExperiment();
}

// Gives the working copy and not the experiment's settings; null without an experiment, so
// handlers have one test for both.
TrvForcingFunctionSettings* Forcing(Editor& editor) {
  return Experiment(editor) == nullptr ? nullptr : &editor.working;
}

GtkWidget* Widget(const Editor& editor, const char* name) {
  return lookup_widget(editor.window, name);
}

GtkWidget* List(const Editor& editor) {
  return Widget(editor, "tvFoFuEdit");
}

// The highest prime multiple that count sines of the axis's shaping would use over T.
double HighestMultiple(const TrvForcingFunctionSettings& forcing, int axis, double T, int count) {
  // A trial run with a generator of its own: neither the settings nor the experiment change. The
  // sum is kept just to be freed; what counts is the multiples, read after generating.
  TrvFoFuGenerator generator(forcing.GetBreakFrequency(axis));
  std::unique_ptr<TrvFunctionSineSum> sum(
      generator.GenerateFoFu(T, count, forcing.GetSeed(axis), forcing.GetFilterType(axis)));
  std::unique_ptr<TrvArray> multiples(generator.GetFrequencyMultiples());
  double highest = 0.0;
  // Without multiples the result stays 0, which passes the limit in FittingSineCount for a
  // positive sample count.
  for (int i = 0; multiples != nullptr && i < multiples->Count(); ++i) {
    if (multiples->Get(i) > highest) highest = multiples->Get(i);
  }
  return highest;
}

// The most sines, up to count, whose highest multiple stays below half the samples of the
// window: a bin at or above it lies beyond the Nyquist frequency and cannot be analysed.
int FittingSineCount(const TrvForcingFunctionSettings& forcing, int axis, double T, int samples,
                     int count) {
  while (count > 0 && HighestMultiple(forcing, axis, T, count) >= samples / 2.0) --count;
  // With 1024 samples the limit is 512: a highest multiple of 509 fits, while 521 costs a sine and
  // leads to another trial. The result is 0 when not even one sine fits.
  return count;
}

// Declared ahead because the callback in FillList needs it.
void PreviewList(Editor& editor);

// The callbacks keep a reference to editor, which holds because the Editor is freed together with
// the window that contains the list. One clears the status line and updates the preview, the other
// shows a reason.
void FillList(Editor& editor, const TrvMatrix* table) {
  TrvFillSineList(
      List(editor), table,
      [&editor] {
        TrvShowStatus(Widget(editor, "statusbar3"), "");
        PreviewList(editor);
      },
      [&editor](const std::string& why) { TrvShowStatus(Widget(editor, "statusbar3"), why); });
}

// The preview page draws the list being edited, not the stored table. The preview table is
// shared with the transfer-function editor's open-loop page, so it is only touched while
// this editor's page is shown.
void PreviewList(Editor& editor) {
  TrvExperimentSettings* experiment = Experiment(editor);
  const TrvPlotState& plot = editor.state->plot;
  // The plot state counts axes from 1 and the editor from 0: an editor on the vertical axis, index
  // 1, matches forcingAxis 2. A preview of the other axis is left alone.
  if (experiment == nullptr || plot.window == nullptr || !plot.previewMode ||
      plot.page != kPreviewPage || plot.forcingAxis != editor.axis + 1) {
    return;
  }
  experiment->SetPreviewTable(TrvReadSineList(List(editor)));  // an empty list keeps the last
  // The redraw comes after the new table is set, since the page draws from it.
  TrvRedrawPlotWindow(*editor.state);
}

// --- handlers ---

Editor& EditorOf(gpointer data) {
  return *static_cast<Editor*>(data);
}

void OnSineCount(GtkSpinButton* spin, gpointer data) {
  TrvGuard("on_sbFoFuEditNumSin_changed", [&] {
    Editor& editor = EditorOf(data);
    // While the refresh guard is held, the program is writing controls, and their signals must not
    // be taken for the user's input.
    if (editor.state->refreshGuard || Forcing(editor) == nullptr) return;
    Forcing(editor)->SetSineCount(editor.axis, static_cast<int>(gtk_spin_button_get_value(spin)));
  });
}

void OnBreakFrequency(GtkSpinButton* spin, gpointer data) {
  TrvGuard("on_sbFoFuEditBreakFreq_changed", [&] {
    Editor& editor = EditorOf(data);
    if (editor.state->refreshGuard || Forcing(editor) == nullptr) return;
    Forcing(editor)->SetBreakFrequency(editor.axis, gtk_spin_button_get_value(spin));
  });
}

void OnFilterType(GtkComboBox* combo, gpointer data) {
  TrvGuard("on_cbFoFuEditFilterType_changed", [&] {
    Editor& editor = EditorOf(data);
    // The combo lists the filter types in the order of their codes.
    const int type = TrvFilter::kFirstOrderLowPass + gtk_combo_box_get_active(combo);
    // With nothing selected GTK gives -1, which puts type one below the first code; the test keeps
    // such a value out of the settings.
    if (type < TrvFilter::kFirstOrderLowPass || type > TrvFilter::kSquareSpectrum) return;
    if (Forcing(editor) != nullptr) Forcing(editor)->SetFilterType(editor.axis, type);
  });
}

void OnDefaultCount(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditDefaultNbr_clicked", [&] {
    // Writing the spin button emits "value_changed", so OnSineCount stores the value; storing it
    // here as well would be redundant. The other two default buttons work through their controls
    // in the same way.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(EditorOf(data), "sbFoFuEditNumSin")),
                              TrvForcingFunctionSettings::kDefaultSineCount);
  });
}

void OnDefaultBreakFrequency(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditDefaultBreakFreq_clicked", [&] {
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(EditorOf(data), "sbFoFuEditBreakFreq")),
                              TrvForcingFunctionSettings::kDefaultBreakFrequency);
  });
}

void OnDefaultFilter(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditDefaultFilter_clicked", [&] {
    gtk_combo_box_set_active(
        GTK_COMBO_BOX(Widget(EditorOf(data), "cbFoFuEditFilterType")),
        TrvForcingFunctionSettings::kDefaultFilterType - TrvFilter::kFirstOrderLowPass);
  });
}

// Generates from the working copy, with the experiment's measurement time and sample count, so it
// follows shaping that has not been applied yet.
void OnGenerate(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditGenerate_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvExperimentSettings* experiment = Experiment(editor);
    if (experiment == nullptr) return;
    TrvForcingFunctionSettings& forcing = editor.working;
    const double T = experiment->GetGeneralSettings()->GetMeasurementTime();
    const int samples = experiment->GetGeneralSettings()->GetSampleCount();
    const int wanted = forcing.GetSineCount(editor.axis);
    const int fitting = FittingSineCount(forcing, editor.axis, T, samples, wanted);
    // The request is refused and not cut down: if 40 sines are wanted and 35 fit, the message
    // names 35, and both the working table and the list stay as they were.
    if (fitting < wanted) {
      gchar* text = g_strdup_printf(
          _("Too many sines: with %d samples at most %d stay below the Nyquist frequency. "
            "Nothing was generated."),
          samples, fitting);
      TrvShowStatus(Widget(editor, "statusbar3"), text);
      g_free(text);
      return;
    }
    forcing.Regenerate(editor.axis, T, TrvForcingFunctionSettings::kStoredSeed);
    // The list is filled from the new table before the preview runs, because PreviewList reads the
    // list and not the working copy.
    FillList(editor, forcing.GetSineTable(editor.axis));
    TrvShowStatus(Widget(editor, "statusbar3"), "");
    PreviewList(editor);
  });
}

void OnRandomisePhases(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditRandomPhase_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvForcingFunctionSettings* forcing = Forcing(editor);
    if (forcing == nullptr) return;
    // This changes the phases in the working table, which does not yet contain what was typed into
    // the list; the two are brought together below.
    forcing->RandomisePhases(editor.axis);
    const TrvMatrix* stored = forcing->GetSineTable(editor.axis);
    std::unique_ptr<TrvMatrix> edited(TrvReadSineList(List(editor)));
    // Amplitudes typed but not yet applied stay; only the phases are new.
    if (stored != nullptr && edited != nullptr && edited->Rows() == stored->Rows() &&
        stored->Cols() == 3) {
      // Column 2 takes the new phases, while the other columns keep what the list shows. This
      // needs rows that match one to one; otherwise the branch below shows the working table and
      // typed amplitudes are dropped.
      for (int r = 0; r < edited->Rows(); ++r) edited->At(r, 2) = stored->At(r, 2);
      FillList(editor, edited.get());
    } else {
      FillList(editor, stored);
    }
    PreviewList(editor);
  });
}

void OnEvaluate(GtkToolButton*, gpointer data) {
  TrvGuard("on_bFoFuEditToolEval_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvExperimentSettings* experiment = Experiment(editor);
    if (experiment == nullptr) return;
    // Set directly, since PreviewList does nothing until the preview page is shown. The table
    // comes first so that the page opens with the current list.
    experiment->SetPreviewTable(TrvReadSineList(List(editor)));
    TrvShowPlotPreview(*editor.state, kPreviewPage, editor.axis + 1, true);
  });
}

// Closed by its own buttons: forgotten now, destroyed once the click is over.
void Close(Editor& editor) {
  // The state may already point to another editor window, which must not be forgotten in place of
  // this one.
  if (editor.state->forcingFunctionEditor == editor.window) {
    editor.state->forcingFunctionEditor = nullptr;
  }
  // Destruction is put off, so the editor is still there for the handler that called this.
  TrvCloseWindowSoon(editor.window);
}

void OnApply(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditApply_clicked", [&] {
    Editor& editor = EditorOf(data);
    TrvGuiState& state = *editor.state;
    TrvExperimentSettings* experiment = Experiment(editor);
    if (experiment == nullptr) return;
    TrvForcingFunctionSettings& stored = *experiment->GetForcingFunctionSettings();
    // The list is read back because it may hold typed values that the working copy lacks. Null
    // means there is no table to take from it, and then the working copy's own table is applied.
    std::unique_ptr<TrvMatrix> table(TrvReadSineList(List(editor)));
    // Stored runs were made with the stored sines: they go only when the user agrees, and
    // only now that the new sines are applied.
    const bool sinesChange =
        table != nullptr && !TrvSameTable(table.get(), stored.GetSineTable(editor.axis));
    // Refusing returns before anything is written: the experiment keeps its runs and sines, and
    // the editor stays open with its edits. A change to shaping alone does not ask, as the sines
    // stay the same.
    if (sinesChange && !TrvConfirmDiscardRuns(state, state.messagesOver(editor.window))) return;
    // The order matters: the copy brings the working table with it, and the list's table then
    // replaces it. The other way round, typed amplitudes would be overwritten.
    CopyAxis(editor.working, stored, editor.axis);
    if (table != nullptr) stored.SetSineTable(editor.axis, table.release());
    TrvMarkChanged(state);
    Close(editor);
    // Runs last, so that the main window shows the applied settings and already finds the editor
    // closed.
    if (state.refreshMainWindow) state.refreshMainWindow(state);
  });
}

void OnCancel(GtkButton*, gpointer data) {
  TrvGuard("on_bFoFuEditCancel_clicked", [&] { Close(EditorOf(data)); });
}

// Covers closing by the window manager, which does not pass through Close. It receives the state
// and not the Editor. After a delayed close, a newer editor may be open already, and the
// comparison keeps its pointer intact.
void OnDestroy(GtkWidget* window, gpointer data) {
  TrvGuiState& state = *static_cast<TrvGuiState*>(data);
  if (state.forcingFunctionEditor == window) state.forcingFunctionEditor = nullptr;
}

// Call this after the controls have received their first values; from here on a change in them
// goes into the working copy.
void Connect(Editor& editor) {
  gpointer data = &editor;
  g_signal_connect(editor.window, "destroy", G_CALLBACK(OnDestroy), editor.state);
  g_signal_connect(Widget(editor, "sbFoFuEditNumSin"), "value_changed", G_CALLBACK(OnSineCount),
                   data);
  g_signal_connect(Widget(editor, "sbFoFuEditBreakFreq"), "value_changed",
                   G_CALLBACK(OnBreakFrequency), data);
  g_signal_connect(Widget(editor, "cbFoFuEditFilterType"), "changed", G_CALLBACK(OnFilterType),
                   data);
  g_signal_connect(Widget(editor, "bFoFuEditDefaultNbr"), "clicked", G_CALLBACK(OnDefaultCount),
                   data);
  g_signal_connect(Widget(editor, "bFoFuEditDefaultBreakFreq"), "clicked",
                   G_CALLBACK(OnDefaultBreakFrequency), data);
  g_signal_connect(Widget(editor, "bFoFuEditDefaultFilter"), "clicked", G_CALLBACK(OnDefaultFilter),
                   data);
  g_signal_connect(Widget(editor, "bFoFuEditGenerate"), "clicked", G_CALLBACK(OnGenerate), data);
  g_signal_connect(Widget(editor, "bFoFuEditRandomPhase"), "clicked", G_CALLBACK(OnRandomisePhases),
                   data);
  g_signal_connect(Widget(editor, "bFoFuEditToolEval"), "clicked", G_CALLBACK(OnEvaluate), data);
  g_signal_connect(Widget(editor, "bFoFuEditApply"), "clicked", G_CALLBACK(OnApply), data);
  g_signal_connect(Widget(editor, "bFoFuEditCancel"), "clicked", G_CALLBACK(OnCancel), data);
  // Escape goes through the Cancel button, so it closes the window the same way and applies
  // nothing.
  TrvEscapeClicks(editor.window, Widget(editor, "bFoFuEditCancel"));
  GtkWidget* status = Widget(editor, "statusbar3");
  for (const char* name : {"sbFoFuEditNumSin", "sbFoFuEditBreakFreq"}) {
    TrvReadTypedSpin(Widget(editor, name),
                     [status](const std::string& why) { TrvShowStatus(status, why); });
  }
}

}  // namespace

// Builds the widgets and nothing more: values and handlers come from TrvOpenForcingFunctionEditor.
// Handlers find the controls by the names given here, so a renamed control must be renamed there
// too.
GtkWidget* create_FoFuEditWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The window is registered on itself, so a lookup by its own name works like one for its
  // children.
  TrvRegisterWidget(window, window, "FoFuEditWindow");
  gtk_window_set_title(GTK_WINDOW(window), _("Tarvik: Forcing Function Editor"));
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);

  TrvUseCompactFont("FoFuEditWindow");
  TrvWidgetBuilder b(window);
  GtkWidget* box = b.Named("vbox11", gtk_vbox_new(FALSE, 0));
  gtk_container_add(GTK_CONTAINER(window), box);

  GtkWidget* toolbar = b.Named("toolbar6", gtk_toolbar_new());
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH_HORIZ);
  TrvTabThroughToolbar(toolbar);
  gtk_box_pack_start(GTK_BOX(box), toolbar, FALSE, FALSE, 0);
  b.ToolButton(toolbar, "bFoFuEditToolEval", GTK_STOCK_EXECUTE, _("Evaluate FoFu"));
  gtk_widget_show_all(toolbar);

  GtkWidget* fixed = b.Named("fixed24", gtk_fixed_new());
  gtk_widget_set_size_request(fixed, 416, 420);
  gtk_box_pack_start(GTK_BOX(box), fixed, TRUE, TRUE, 0);
  GtkWidget* count = b.Spin(fixed, "sbFoFuEditNumSin", 136, 8, 56, 24, {10, 0, 100, 1, 0});
  gtk_adjustment_set_page_increment(gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(count)), 10);
  b.Caption(fixed, count, _("Number of Sines"), 8, 8, 96, 24, "label69");
  b.Button(fixed, "bFoFuEditDefaultNbr", 312, 8, 54, 23, _("Default"));
  GtkWidget* breakFrequency =
      b.Spin(fixed, "sbFoFuEditBreakFreq", 136, 40, 56, 24, {0.5, 0.1, 10, 0.1, 1});
  gtk_adjustment_set_page_increment(gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(breakFrequency)),
                                    10);
  b.Caption(fixed, breakFrequency, _("Filter Break Frequency"), 8, 40, 112, 24, "label70");
  b.Button(fixed, "bFoFuEditDefaultBreakFreq", 312, 40, 54, 23, _("Default"));
  // The entries must stay in the order of the filter codes, because OnFilterType adds the row's
  // index to the first code and opening the editor subtracts it again.
  GtkWidget* filter =
      b.Combo(fixed, "cbFoFuEditFilterType", 136, 72, 160, 24,
              {_("First Order Low Pass"), _("Second Order Low Pass"), _("Square Spectrum")});
  b.Caption(fixed, filter, _("Filter Type"), 8, 72, 64, 24, "label71");
  b.Button(fixed, "bFoFuEditDefaultFilter", 312, 72, 54, 23, _("Default"));
  b.Button(fixed, "bFoFuEditGenerate", 8, 104, 112, 24, _("Generate FoFu"));
  b.HSeparator(fixed, "hseparator21", 0, 128, 416, 16);
  GtkWidget* scrolled = b.Put(fixed, "scrolledwindow13", gtk_scrolled_window_new(nullptr, nullptr),
                              64, 144, 272, 200);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  GtkWidget* list = b.Named("tvFoFuEdit", gtk_tree_view_new());
  gtk_container_add(GTK_CONTAINER(scrolled), list);
  b.Caption(fixed, list, _("Sine List"), 8, 144, 56, 24, "label68");
  b.Button(fixed, "bFoFuEditRandomPhase", 208, 344, 104, 24, _("Randomize Phases"));
  b.HSeparator(fixed, "hseparator22", 0, 368, 416, 24);
  b.Button(fixed, "bFoFuEditCancel", 304, 392, 54, 23, _("Cancel"));
  b.Button(fixed, "bFoFuEditApply", 360, 392, 54, 23, _("Apply"));

  TrvFitToText(fixed);
  GtkWidget* statusbar = b.Named("statusbar3", gtk_statusbar_new());
  gtk_box_pack_start(GTK_BOX(box), statusbar, FALSE, FALSE, 0);
  return window;
}

// Takes the axis as 1 for horizontal or 2 for vertical and stores it as index 0 or 1. Another
// axis, or no experiment, returns false and leaves an open editor alone.
bool TrvOpenForcingFunctionEditor(TrvGuiState& state, int axis) {
  TrvExperimentSettings* experiment =
      state.controller == nullptr ? nullptr : state.controller->GetExperiment();
  if ((axis != 1 && axis != 2) || experiment == nullptr) return false;
  // There is one editor at a time: an open one is destroyed, along with changes not yet applied,
  // even when it edits the same axis.
  if (state.forcingFunctionEditor != nullptr) gtk_widget_destroy(state.forcingFunctionEditor);

  GtkWidget* window = create_FoFuEditWindow();
  Editor* editor = new Editor{&state, window, axis - 1, TrvForcingFunctionSettings()};
  CopyAxis(*experiment->GetForcingFunctionSettings(), editor->working, editor->axis);
  // From here the window owns the Editor and deletes it when it is finalised, so no handler should
  // delete it.
  g_object_set_data_full(G_OBJECT(window), kEditorKey, editor,
                         [](gpointer data) { delete static_cast<Editor*>(data); });
  state.forcingFunctionEditor = window;
  // The controls show the settings before their handlers are connected, so that a stored
  // value outside a control's range is not clamped into the settings just by opening.
  const TrvForcingFunctionSettings& forcing = editor->working;
  const int filterType = forcing.GetFilterType(editor->axis);
  // A stored type outside the known codes leaves the combo without a selection; the working copy
  // keeps the stored value until the user picks one.
  if (filterType >= TrvFilter::kFirstOrderLowPass && filterType <= TrvFilter::kSquareSpectrum) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Widget(*editor, "cbFoFuEditFilterType")),
                             filterType - TrvFilter::kFirstOrderLowPass);
  }
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(*editor, "sbFoFuEditBreakFreq")),
                            forcing.GetBreakFrequency(editor->axis));
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(*editor, "sbFoFuEditNumSin")),
                            forcing.GetSineCount(editor->axis));
  Connect(*editor);
  // The list is filled from the working copy, so its edits stay apart from the experiment's table.
  FillList(*editor, forcing.GetSineTable(editor->axis));
  gtk_widget_show(window);
  return true;
}

int TrvForcingFunctionEditorAxis(const TrvGuiState& state) {
  const Editor* editor = OpenEditor(state);
  // Counts as the opening function does: 0 means no editor, 1 horizontal and 2 vertical.
  return editor == nullptr ? 0 : editor->axis + 1;
}
