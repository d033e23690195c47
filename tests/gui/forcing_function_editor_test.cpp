// The forcing-function editor: its controls, Generate and Randomize work on the editor's copy
// of the axis's settings, which Apply stores (Cancel leaves the settings), the list is edited in
// the C locale with the frequency fixed, the sine count stays below the Nyquist frequency, and the
// preview draws the edited list.
#include "gui/editors/forcing_function_editor.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <string>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/status_line.h"
#include "gui/editors/sine_list_view.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/support/windows_fixture.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "render/plot_export.h"

namespace {

// Every test starts with the editor open on axis 1, whose settings sit at index 0 of the getters.
// The helpers keep three views of the sine table apart: Listed() is what the editor's list shows,
// Stored() is what the experiment holds, and Page() is what a plot page draws. A typical test
// changes the list through Edit() or a button, then compares the views before and after Apply or
// Cancel.
class ForcingFunctionEditorTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 1));
  }

  // Reads the state on each call, so it turns null once Apply or Cancel closes the editor and
  // follows a reopened one.
  GtkWidget* Editor() { return State().forcingFunctionEditor; }
  GtkWidget* Widget(const char* name) { return Find(Editor(), name); }
  GtkTreeView* List() { return GTK_TREE_VIEW(Widget("tvFoFuEdit")); }
  TrvForcingFunctionSettings& Forcing() { return *Experiment().GetForcingFunctionSettings(); }
  const TrvMatrix& Stored() { return *Forcing().GetSineTable(0); }
  // TrvReadSineList hands over a heap table that the caller must delete. The copy returned here is
  // a snapshot that later edits do not touch.
  TrvMatrix Listed() {
    TrvMatrix* table = TrvReadSineList(GTK_WIDGET(List()));
    TrvMatrix copy(*table);
    delete table;
    return copy;
  }
  void SetCount(int count) {
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditNumSin")), count);
  }

  // Types text into the cell of row and model column as the user would.
  void Edit(int row, int column, const char* text) {
    // The model column doubles as the position of the view column, so the two orders must stay the
    // same.
    GtkTreeViewColumn* viewColumn = gtk_tree_view_get_column(List(), column);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(viewColumn));
    const std::string path = std::to_string(row);
    // Emitting the signal directly runs the handler without opening a cell editor. The renderer's
    // "editable" property is therefore not consulted, and even a fixed column receives the text.
    g_signal_emit_by_name(cells->data, "edited", path.c_str(), text);
    // Frees only the list nodes; the renderers still belong to the column.
    g_list_free(cells);
  }
  bool Editable(int column) {
    GtkTreeViewColumn* viewColumn = gtk_tree_view_get_column(List(), column);
    GtkTreeIter first;
    gtk_tree_model_get_iter_first(gtk_tree_view_get_model(List()), &first);
    // A renderer holds the properties of the row it was last set up for, so the first row's data
    // is applied before "editable" is read. The list needs at least one row for this.
    gtk_tree_view_column_cell_set_cell_data(viewColumn, gtk_tree_view_get_model(List()), &first,
                                            FALSE, FALSE);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(viewColumn));
    gboolean editable = FALSE;
    g_object_get(cells->data, "editable", &editable, nullptr);
    g_list_free(cells);
    return editable;
  }

  Picture Page(int page) {
    const std::string path = Folder() + "/page" + std::to_string(page) + ".png";
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. All pages are written with the same size, which lets the tests compare
    // their pixels directly.
    EXPECT_EQ(
        TrvWritePlotPng(*State().controller->GetPlotter(), {page, 1, 1}, 800, 500, path, &error),
        kTrvPlotWritten)
        << error;
    return ReadPng(path);
  }
};

TEST_F(ForcingFunctionEditorTest, ShowsTheAxisSettingsAndItsControlsWriteThem) {
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Editor())), "Tarvik: Forcing Function Editor");
  EXPECT_EQ(TrvForcingFunctionEditorAxis(State()), 1);
  EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(Widget("sbFoFuEditNumSin"))),
            Forcing().GetSineCount(0));
  // Combo entries count from 0 and filter types from 1: choosing entry 2 further down stores type
  // 3.
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Widget("cbFoFuEditFilterType"))),
            Forcing().GetFilterType(0) - 1);
  EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_tree_view_get_model(List()), nullptr),
            Stored().Rows());

  // The controls work on the editor's copy: the settings change only on Apply.
  SetCount(14);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditBreakFreq")), 2.5);
  gtk_combo_box_set_active(GTK_COMBO_BOX(Widget("cbFoFuEditFilterType")), 2);
  EXPECT_EQ(Forcing().GetSineCount(0), 10);
  // The default buttons also act on the copy alone. They undo the three changes above, so these
  // are made again before Apply.
  Click(Widget("bFoFuEditDefaultNbr"));
  Click(Widget("bFoFuEditDefaultBreakFreq"));
  Click(Widget("bFoFuEditDefaultFilter"));
  EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(Widget("sbFoFuEditNumSin"))), 10);
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Widget("cbFoFuEditFilterType"))), 1);
  SetCount(14);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget("sbFoFuEditBreakFreq")), 2.5);
  gtk_combo_box_set_active(GTK_COMBO_BOX(Widget("cbFoFuEditFilterType")), 2);
  Click(Widget("bFoFuEditApply"));
  EXPECT_EQ(Forcing().GetSineCount(0), 14);
  EXPECT_DOUBLE_EQ(Forcing().GetBreakFrequency(0), 2.5);
  EXPECT_EQ(Forcing().GetFilterType(0), 3);
  EXPECT_EQ(Forcing().GetSineCount(1), 10) << "the other axis stays";
}

TEST_F(ForcingFunctionEditorTest, GenerateIsReproducibleAndReachesTheSettingsOnlyOnApply) {
  // Taken as text because Stored() refers to the live table, and comparing that with itself later
  // would prove nothing.
  const std::string before = Stored().ToString();
  SetCount(12);
  Click(Widget("bFoFuEditGenerate"));
  const TrvMatrix first(Listed());
  ASSERT_EQ(first.Rows(), 12);
  Click(Widget("bFoFuEditGenerate"));
  EXPECT_EQ(Listed().ToString(), first.ToString());
  EXPECT_EQ(Stored().ToString(), before);
  Click(Widget("bFoFuEditCancel"));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Stored().ToString(), before);
  EXPECT_EQ(Forcing().GetSineCount(0), 10);

  // A fresh editor given the same count must arrive at the same table, so the result cannot depend
  // on what was done in the cancelled one.
  ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 1));
  SetCount(12);
  Click(Widget("bFoFuEditGenerate"));
  Click(Widget("bFoFuEditApply"));
  EXPECT_EQ(Stored().ToString(), first.ToString());
  // Apply stores the multiples along with the table, one for each sine.
  ASSERT_NE(Forcing().GetMultiples(0), nullptr);
  EXPECT_EQ(Forcing().GetMultiples(0)->Count(), 12);
}

TEST_F(ForcingFunctionEditorTest, GenerateRefusesSinesBeyondTheNyquistFrequency) {
  const int samples = Experiment().GetGeneralSettings()->GetSampleCount();
  const std::string before = Stored().ToString();
  SetCount(100);
  Click(Widget("bFoFuEditGenerate"));
  const std::string status = TrvStatusText(Widget("statusbar3"));
  EXPECT_NE(status.find("Too many sines: with " + std::to_string(samples) + " samples at most"),
            std::string::npos)
      << status;
  // A refused Generate leaves the old rows in the list instead of clearing or shortening it.
  EXPECT_EQ(Listed().ToString(), before);

  // The count named in the message is the largest that generates.
  const int fitting = std::stoi(status.substr(status.find("at most ") + 8));
  // The number was cut from the status text by skipping the 8 characters of "at most "; stoi stops
  // at the first character after the digits.
  SetCount(fitting);
  Click(Widget("bFoFuEditGenerate"));
  ASSERT_EQ(Listed().Rows(), fitting);
  Click(Widget("bFoFuEditApply"));
  const TrvArray* multiples = Forcing().GetMultiples(0);
  // The limit is strict: with 1000 samples a multiple of 499 passes and 500 does not. Dividing by
  // 2.0 keeps the half for an odd count, so 1001 samples allow 500.
  EXPECT_LT(multiples->Get(multiples->Count() - 1), samples / 2.0);
}

TEST_F(ForcingFunctionEditorTest, RandomizeChangesOnlyThePhasesAndKeepsEditedAmplitudes) {
  // The edit comes before the snapshot, so a Randomize that rebuilt the amplitudes would show up
  // as a difference in row 0.
  Edit(0, kTrvSineAmplitude, "0.75");
  const TrvMatrix before = Listed();
  Click(Widget("bFoFuEditRandomPhase"));
  const TrvMatrix after = Listed();
  ASSERT_EQ(after.Rows(), before.Rows());
  int changed = 0;
  for (int r = 0; r < after.Rows(); ++r) {
    // Table columns are amplitude, frequency and phase, without the index column that the list
    // has. Exact equality is meant: the first two must not even be recalculated with rounding.
    EXPECT_EQ(after.At(r, 0), before.At(r, 0)) << r;
    EXPECT_EQ(after.At(r, 1), before.At(r, 1)) << r;
    changed += after.At(r, 2) != before.At(r, 2);
  }
  // A new phase might happen to equal the old one, so not every row has to differ; of 10 rows at
  // least 6 must.
  EXPECT_GT(changed, after.Rows() / 2);
  EXPECT_DOUBLE_EQ(after.At(0, 0), 0.75);
}

TEST_F(ForcingFunctionEditorTest, CellsReadInTheCLocaleAndTheFrequencyCannotBeEdited) {
  EXPECT_FALSE(Editable(kTrvSineIndex));
  EXPECT_TRUE(Editable(kTrvSineAmplitude));
  EXPECT_FALSE(Editable(kTrvSineFrequency));
  EXPECT_TRUE(Editable(kTrvSinePhase));

  const TrvMatrix before = Listed();
  // German writes the decimal separator as a comma. A parser that followed the locale would stop
  // at the point in "0.5" and read 0, so the edits have to happen while this locale is active.
  ASSERT_NE(setlocale(LC_ALL, "de_DE.utf8"), nullptr) << "de_DE.utf8 is not installed";
  Edit(1, kTrvSineAmplitude, "0.5");
  // Edit() gets past the fixed column, so this checks that the frequency stays even when text
  // arrives for it.
  Edit(1, kTrvSineFrequency, "0.5");
  Edit(1, kTrvSinePhase, "abc");
  EXPECT_NE(TrvStatusText(Widget("statusbar3")).find("\"abc\" is not a number"), std::string::npos)
      << TrvStatusText(Widget("statusbar3"));
  Edit(2, kTrvSineAmplitude, "1e999");
  Edit(2, kTrvSinePhase, "nan");
  // Puts back the environment's locale with C numbers, so that the German one does not leak into
  // later tests.
  setlocale(LC_ALL, "");
  setlocale(LC_NUMERIC, "C");
  // The list must be read before Apply, which closes the editor and its widgets.
  const TrvMatrix after = Listed();
  EXPECT_DOUBLE_EQ(after.At(1, 0), 0.5);
  EXPECT_EQ(after.At(1, 1), before.At(1, 1));
  EXPECT_EQ(after.At(1, 2), before.At(1, 2)) << "text that is no number was taken";
  EXPECT_EQ(after.At(2, 0), before.At(2, 0)) << "a value beyond the doubles was taken";
  EXPECT_EQ(after.At(2, 2), before.At(2, 2)) << "nan was taken";

  Click(Widget("bFoFuEditApply"));
  EXPECT_EQ(Editor(), nullptr);
  // Apply refreshes the main window once; the rejected and accepted edits before it caused no
  // refresh.
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(Stored().ToString(), after.ToString());
}

TEST_F(ForcingFunctionEditorTest, PreviewPageDrawsTheEditedListBeforeApply) {
  Click(Widget("bFoFuEditToolEval"));
  Settle();
  ASSERT_NE(State().plot.window, nullptr);
  EXPECT_EQ(State().plot.page, 9);
  EXPECT_TRUE(State().plot.previewMode);
  EXPECT_EQ(State().plot.plotName, "TmpHor_FoFu");
  EXPECT_TRUE(Page(9).pixels == Page(10).pixels) << "unedited, both show the stored table";

  Edit(0, kTrvSineAmplitude, "2");
  // Page 9 draws the editor's list and page 10 the stored table, so the two part after an edit and
  // agree again after Apply.
  const Picture edited = Page(9);
  EXPECT_FALSE(edited.pixels == Page(10).pixels) << "page 9 still shows the stored table";
  Click(Widget("bFoFuEditApply"));
  EXPECT_TRUE(Page(10).pixels == edited.pixels) << "the applied table is the one previewed";
}

TEST_F(ForcingFunctionEditorTest, EditingTheListLeavesTheOpenLoopPreviewAlone) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysHorHs"));
  Click(Find(State().transferFunctionEditor, "bTFEditToolEval"));
  Settle();
  ASSERT_EQ(State().plot.page, 11);
  Edit(0, kTrvSineAmplitude, "2");
  Click(Widget("bFoFuEditRandomPhase"));
  ASSERT_NE(Experiment().GetPreviewTable(), nullptr);
  // Editing and randomizing sines must not write to the preview table that the transfer-function
  // editor filled.
  EXPECT_EQ(Experiment().GetPreviewTable()->Rows(), 100) << "the open-loop page lost its data";
}

}  // namespace
