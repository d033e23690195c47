// Numbers typed into the main window's entries and spin buttons and into both editors: a
// decimal comma reads where the user's locale writes one, a point always; text that is no
// number (or a spin value outside its range) is refused visibly and the setting stays.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "gui/common/status_line.h"
#include "gui/common/typed_number.h"
#include "gui/common/widget_lookup.h"
#include "gui/editors/sine_list_view.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/window_driver.h"
#include "numerics/matrix.h"

namespace {

using Setting = std::function<double(TrvExperimentSettings&)>;

// One row of the main-window table. The test compares stored only when accepted is true; in a
// refused row the expected value is the setting read before typing, so the number written there is
// not checked.
struct FieldCase {
  const char* field;  // a main-window entry or spin button
  const char* typed;
  char separator;  // of the user's locale
  bool accepted;
  double stored;  // the setting afterwards when accepted
  Setting setting;
};

double MouseGain(TrvExperimentSettings& e) {
  return e.GetInputSettings()->GetMouseGain();
}
double InputDelay(TrvExperimentSettings& e) {
  return e.GetInputSettings()->GetInputDelay();
}
double PositionGain(TrvExperimentSettings& e) {
  return e.GetSystemSettings()->GetPredictorPositionGain();
}
double ExperimentTime(TrvExperimentSettings& e) {
  return e.GetGeneralSettings()->GetExperimentTime();
}
double TargetSize(TrvExperimentSettings& e) {
  return e.GetSystemSettings()->GetTargetSize();
}

// The same text appears under different separators because the outcome depends on the pair: "0,5"
// gives 0.5 when the separator is ',' and is refused when it is '.', while "1.5" is accepted under
// ',' as well. In the spin button rows, 40.5 becomes 41 through rounding and 5 is refused although
// it is a number.
const FieldCase kFieldCases[] = {
    {trv_widget::kMouseGain, "0,5", ',', true, 0.5, MouseGain},
    {trv_widget::kMouseGain, "1.5", ',', true, 1.5, MouseGain},
    {trv_widget::kMouseGain, "0,5", '.', false, 1.0, MouseGain},
    {trv_widget::kMouseGain, "abc", ',', false, 1.0, MouseGain},
    {trv_widget::kMouseGain, "nan", '.', false, 1.0, MouseGain},
    {trv_widget::kMouseGain, "1,5.2", ',', false, 1.0, MouseGain},
    {trv_widget::kInputDelay, "0,04", ',', true, 0.04, InputDelay},
    {trv_widget::kInputDelay, "", '.', false, 0.0, InputDelay},
    {trv_widget::kPredictorPositionGain, "0,5", ',', true, 0.5, PositionGain},
    {trv_widget::kPredictorPositionGain, "2x", '.', false, 1.0, PositionGain},
    {trv_widget::kExperimentTime, "45", '.', true, 45.0, ExperimentTime},
    {trv_widget::kExperimentTime, "40.5", '.', true, 41.0,
     ExperimentTime},  // rounded to 0 decimals
    {trv_widget::kExperimentTime, "40,5", ',', true, 41.0, ExperimentTime},
    {trv_widget::kExperimentTime, "5", '.', false, 30.0, ExperimentTime},  // below its range
    {trv_widget::kExperimentTime, "abc", '.', false, 30.0, ExperimentTime},
    {trv_widget::kTargetSize, "0,2", ',', true, 0.2, TargetSize},
    {trv_widget::kTargetSize, "0,2", '.', false, 0.005, TargetSize},
};

class TypedField : public ::testing::TestWithParam<FieldCase> {
 protected:
  // The separator is set through a free function and outlives the window, so each case puts '\0'
  // back. Otherwise a later test would start with the comma of the last row. TearDown also runs
  // when an ASSERT has ended the body early.
  void TearDown() override { TrvSetUserDecimalSeparator('\0'); }
};

TEST_P(TypedField, StoresTheNumberOrRefusesItVisibly) {
  const FieldCase& c = GetParam();
  TrvSetUserDecimalSeparator(c.separator);
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  GtkWidget* field = window.Find(c.field);
  // Read before anything is typed, because this is the value a refused row must still find at the
  // end.
  const double before = c.setting(window.Experiment());
  // Cleared after start-up, so that a true flag further down can only come from the typed text.
  window.State().unsavedChanges = false;
  window.Type(c.field, c.typed);
  // A plain entry is judged on the typed text alone. A spin button keeps its old value until its
  // text is parsed, so that step is asked for here.
  if (GTK_IS_SPIN_BUTTON(field)) {
    // What Enter or leaving the field does with the typed text.
    gtk_spin_button_update(GTK_SPIN_BUTTON(field));
  }
  EXPECT_DOUBLE_EQ(c.setting(window.Experiment()), c.accepted ? c.stored : before);
  // The refusal mark and the unsaved flag must be opposites: a refused text is marked and changes
  // nothing, an accepted one is unmarked and counts as a change.
  EXPECT_EQ(TrvIsRefused(field), !c.accepted);
  EXPECT_EQ(window.State().unsavedChanges, c.accepted) << "\"*\" tells of a change";
  const std::string status = window.Status();
  if (!c.accepted) {
    // rfind with position 0 can match only at the start, so this demands that the message begin
    // with the field's caption and a colon.
    EXPECT_EQ(status.rfind(TrvCaptionOf(field) + ": ", 0), 0u) << status;
    EXPECT_NE(status.find("it stays"), std::string::npos) << status;
  } else if (GTK_IS_SPIN_BUTTON(field)) {
    // The button must show the stored number too: after "40.5" both the setting and the button
    // hold 41.
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(field)), c.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TypedField, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                           // Several rows share a field, and gtest needs unique names within a
                           // suite, so the row's index is appended. The field names become part of
                           // the test name and must therefore consist of letters, digits and
                           // underscores.
                           return std::string(info.param.field) + "_" + std::to_string(info.index);
                         });

// Types twice into the same entry of one window, since the mark left by the first text is what the
// second must remove. "2" has no separator, so no locale needs to be set.
TEST(TypedFieldMark, GoesWhenTheFieldHoldsANumberAgain) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.Type(trv_widget::kMouseGain, "x");
  EXPECT_TRUE(TrvIsRefused(window.Find(trv_widget::kMouseGain)));
  window.Type(trv_widget::kMouseGain, "2");
  EXPECT_FALSE(TrvIsRefused(window.Find(trv_widget::kMouseGain)));
  EXPECT_DOUBLE_EQ(window.Experiment().GetInputSettings()->GetMouseGain(), 2.0);
}

// The transfer-function editor: each typed row x locale -> the numerator applied, or refused.
struct RowCase {
  const char* numerator;
  char separator;
  // Zero doubles as the sign for refusal, so a row cannot expect an applied numerator of 0.
  double applied;  // the stored horizontal system's numerator; 0: refused, 1/s stays
};

const RowCase kRowCases[] = {
    {"1,5", ',', 1.5},
    {"2.5", ',', 2.5},
    {"1 a", '.', 0},
    {"1,5", '.', 0},
};

class TypedRow : public ::testing::TestWithParam<RowCase> {
 protected:
  // As in TypedField, the separator would otherwise carry over into the next test.
  void TearDown() override { TrvSetUserDecimalSeparator('\0'); }
};

// Goes the user's way: open the editor from the main window, type the numerator, press Apply, then
// look at the experiment's stored system and at whether the editor is still there.
TEST_P(TypedRow, IsAppliedOnlyWhenEveryCoefficientIsANumber) {
  const RowCase& c = GetParam();
  TrvSetUserDecimalSeparator(c.separator);
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  // Kept as text, so the comparison does not depend on the matrix object surviving the Apply.
  const std::string before =
      window.Experiment().GetSystemSettings()->GetHorizontalSystem()->ToString();
  window.Click(trv_widget::kEditHorizontalSystem);
  GtkWidget* editor = window.State().transferFunctionEditor;
  ASSERT_NE(editor, nullptr);
  gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputNum")), c.numerator);
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bTFEditApply")));
  // Fetched again after Apply instead of being held from before the click.
  const TrvMatrix& system = *window.Experiment().GetSystemSettings()->GetHorizontalSystem();
  const std::string after = system.ToString();
  if (c.applied != 0) {
    ASSERT_EQ(system.Rows(), 2);
    EXPECT_DOUBLE_EQ(system.At(0, 0), c.applied);
    // Only the numerator was typed, so this entry of the second row must still be 1.
    EXPECT_EQ(system.At(1, 1), 1.0);
    EXPECT_EQ(window.State().transferFunctionEditor, nullptr);
    // An accepted row closes the editor, so the checks below, which use the editor's widgets, are
    // left out.
    return;
  }
  EXPECT_EQ(after, before);
  ASSERT_NE(window.State().transferFunctionEditor, nullptr) << "the editor stays open";
  // The std::string on the right makes this compare characters; two plain C strings would be
  // compared by address.
  EXPECT_EQ(gtk_label_get_text(GTK_LABEL(lookup_widget(editor, "tbTFEditNum"))),
            std::string("Only numericals are allowed"));
  EXPECT_TRUE(TrvIsRefused(lookup_widget(editor, "tbTFEditInputNum")));
  // A refused row leaves the editor open, so the test closes it itself.
  gtk_widget_destroy(editor);
}

INSTANTIATE_TEST_SUITE_P(TransferFunctionEditor, TypedRow, ::testing::ValuesIn(kRowCases));

// Apply is not pressed here: setting the entry's text must by itself bring the message to the
// editor's status bar.
TEST(TypedRowDenominator, OfLettersIsRefusedAsNoNumberNotAsZero) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.Click(trv_widget::kEditHorizontalSystem);
  GtkWidget* editor = window.State().transferFunctionEditor;
  ASSERT_NE(editor, nullptr);
  gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputDenom")), "a");
  EXPECT_EQ(TrvStatusText(lookup_widget(editor, "statusbar2")), "\"a\" is not a number.");
  gtk_widget_destroy(editor);
}

// A forcing-function cell typed with a decimal comma.
TEST(TypedCell, ReadsTheLocalesCommaAndRefusesText) {
  TrvSetUserDecimalSeparator(',');
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.Click(trv_widget::kEditHorizontalSines);
  GtkWidget* editor = window.State().forcingFunctionEditor;
  ASSERT_NE(editor, nullptr);
  GtkTreeView* list = GTK_TREE_VIEW(lookup_widget(editor, "tvFoFuEdit"));
  // Stands in for a user who finishes editing a cell in the first row: it emits the "edited"
  // signal of the column's first renderer, with "0" as the row's path. The list of renderers
  // belongs to the caller, the renderers do not, so only the list is freed.
  const auto edit = [list](int column, const char* text) {
    GList* cells =
        gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(gtk_tree_view_get_column(list, column)));
    g_signal_emit_by_name(cells->data, "edited", "0", text);
    g_list_free(cells);
  };
  // Each call hands back a matrix that the test deletes at the end. This one supplies the phase
  // that the refused "abc" must leave in place.
  TrvMatrix* before = TrvReadSineList(GTK_WIDGET(list));
  edit(kTrvSineAmplitude, "0,25");
  edit(kTrvSinePhase, "abc");
  TrvMatrix* after = TrvReadSineList(GTK_WIDGET(list));
  EXPECT_DOUBLE_EQ(after->At(0, 0), 0.25);
  // Column 0 holds the amplitude and column 2 the phase. The phase must be untouched, so it is
  // compared exactly.
  EXPECT_EQ(after->At(0, 2), before->At(0, 2));
  EXPECT_EQ(TrvStatusText(lookup_widget(editor, "statusbar3")).rfind("Phase: \"abc\"", 0), 0u);
  delete before;
  delete after;
  gtk_widget_destroy(editor);
  TrvSetUserDecimalSeparator('\0');
}

}  // namespace
