// The transfer-function editor: what typed coefficient lists show and what Apply makes of
// them, presets, the five targets, transfer-function files and the open-loop preview.
#include "gui/editors/transfer_function_editor.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "experiment/experiment_settings.h"
#include "gui/common/status_line.h"
#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/sine_list_view.h"
#include "gui/gui_state.h"
#include "gui/support/windows_fixture.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "signals/transfer_function_check.h"

namespace fs = std::filesystem;

namespace {

// The names the editor is opened with; they are also the keys of the map that Targets() returns.
const char* const kTargets[] = {"SysHorHs", "SysVertHs", "MouseHs", "JoyHs", "KeyHs"};

// Reaches the editor through the program's state on each use, because a successful Apply or a
// Cancel closes it and the state's pointer becomes null. Stored functions are compared as text, so
// a test can check all five targets with one map comparison.
class TransferFunctionEditorTest : public WindowsTest {
 protected:
  GtkWidget* Editor() { return State().transferFunctionEditor; }
  GtkWidget* Widget(const char* name) { return Find(Editor(), name); }
  std::string Text(const char* name) {
    GtkWidget* widget = Widget(name);
    return GTK_IS_LABEL(widget) ? gtk_label_get_text(GTK_LABEL(widget))
                                : gtk_entry_get_text(GTK_ENTRY(widget));
  }
  void Type(const char* numerator, const char* denominator) {
    // Setting the text is enough to make the editor react, with no key press or focus change.
    // Between these two calls it holds the new numerator over the old denominator.
    gtk_entry_set_text(GTK_ENTRY(Widget("tbTFEditInputNum")), numerator);
    gtk_entry_set_text(GTK_ENTRY(Widget("tbTFEditInputDenom")), denominator);
  }
  std::string Status() { return TrvStatusText(Widget("statusbar2")); }

  // The stored tables of the five targets, as text.
  std::map<std::string, std::string> Targets() {
    TrvExperimentSettings& e = Experiment();
    return {{"SysHorHs", e.GetSystemSettings()->GetHorizontalSystem()->ToString()},
            {"SysVertHs", e.GetSystemSettings()->GetVerticalSystem()->ToString()},
            {"MouseHs", e.GetInputSettings()->GetMouseFilter()->ToString()},
            {"JoyHs", e.GetInputSettings()->GetJoystickFilter()->ToString()},
            {"KeyHs", e.GetInputSettings()->GetKeyboardFilter()->ToString()}};
  }
};

TEST_F(TransferFunctionEditorTest, OpensOnTheTargetsFunctionAndKeepsItOnApply) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysHorHs"));
  Settle();
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Editor())), "Tarvik: Transfer Function Editor");
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(Editor())));
  // Coefficients run from the lowest power up, so "0 1" is 0 + 1s, shown as "s", and the function
  // is 1/s.
  EXPECT_EQ(Text("tbTFEditInputNum"), "1");
  EXPECT_EQ(Text("tbTFEditInputDenom"), "0 1");
  EXPECT_EQ(Text("tbTFEditDenom"), "s");
  // Entry 0 stays selected although 1 over "0 1" is exactly what preset 2 fills in.
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Widget("cbTFEditPresets"))), 0);
  // Nothing is typed before Apply, so reading the table into the entries and storing it again must
  // reproduce it.
  const auto before = Targets();
  Click(Widget("bTFEditApply"));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Targets(), before);
  EXPECT_EQ(refreshes, 1);
  // A name outside the five targets is turned down with false.
  EXPECT_FALSE(TrvOpenTransferFunctionEditor(State(), "HorFoFu"));
}

// One typed function and what must follow: the two labels as soon as it is typed, then either the
// stored table or the refusal text.
struct TypedCase {
  const char* numerator;
  const char* denominator;
  const char* numeratorLabel;
  const char* denominatorLabel;
  const char* stored;  // the table Apply stores; null when Apply refuses
  const char* status;  // the status bar after a refused Apply
};

TEST_F(TransferFunctionEditorTest, TypedListsShowAsPolynomialsAndApplyStoresOnlyRunnableOnes) {
  // The first case stores 40 / (40 + s), its numerator padded with a zero to the denominator's
  // length: "40 0; 40 1;". An empty denominator counts as zero. "1 2 3" over "1" is refused
  // because order 2 stands over order 0.
  const TypedCase cases[] = {
      {"40", "40 1", "40", "40 + s", "40 0; 40 1;", nullptr},
      {"2a", "0 1", "Only numericals are allowed", "s", nullptr, "Only numericals are allowed"},
      {"abc", "0 1", "Only numericals are allowed", "s", nullptr, "Only numericals are allowed"},
      {"1;", "0 1", "Only numericals are allowed", "s", nullptr, "Only numericals are allowed"},
      {"1", "", "1", "0", nullptr, "Not applied: the denominator is zero."},
      {"1", "0", "1", "0", nullptr, "Not applied: the denominator is zero."},
      {"1 2 3", "1", "1 + 2s + 3s^2", "1", nullptr,
       "Not applied: the transfer function is improper: its numerator has a higher order than "
       "its denominator."},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.numerator) + " over " + c.denominator);
    ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysVertHs"));
    Type(c.numerator, c.denominator);
    EXPECT_EQ(Text("tbTFEditNum"), c.numeratorLabel);
    EXPECT_EQ(Text("tbTFEditDenom"), c.denominatorLabel);
    // Read after typing and before Apply, so a refused Apply has to leave the table equal to this.
    const std::string before = Experiment().GetSystemSettings()->GetVerticalSystem()->ToString();
    Click(Widget("bTFEditApply"));
    const std::string after = Experiment().GetSystemSettings()->GetVerticalSystem()->ToString();
    if (c.stored != nullptr) {
      EXPECT_EQ(Editor(), nullptr);
      // The expected table goes through TrvMatrix too, so both sides have the same number format.
      EXPECT_EQ(after, TrvMatrix(c.stored).ToString());
    } else {
      ASSERT_NE(Editor(), nullptr) << "a refused Apply keeps the editor open";
      EXPECT_EQ(Status(), c.status);
      EXPECT_EQ(after, before);
      Click(Widget("bTFEditCancel"));
    }
    // The first case really stores its function; the reset makes each case start from the same
    // one.
    Experiment().GetSystemSettings()->ResetVerticalSystem();
  }
}

TEST_F(TransferFunctionEditorTest, HostileTextNeitherCrashesNorStoresWhatCannotRun) {
  // Gives 151 coefficients, a denominator of order 150.
  std::string highOrder = "1";
  for (int i = 0; i < 150; ++i) highOrder += " 1";
  // The pairs cover a value beyond the range of double (1e309), words for non-finite numbers,
  // subnormal values (1e-320), the long denominator, bytes that are not UTF-8, bare separators,
  // and coefficients whose sum overflows (1e308 + 1e308).
  const std::pair<std::string, std::string> typed[] = {
      {"1e309", "1"},   {"nan", "1 1"},      {"1", "-inf 1"}, {"1e-320", "1e-320"},
      {"1", highOrder}, {"\xff\xfe", "0 1"}, {";;;", "1"},    {"1 1", "1e308 1e308"},
  };
  for (const auto& [numerator, denominator] : typed) {
    SCOPED_TRACE(numerator + " over " + denominator);
    ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "KeyHs"));
    Type(numerator.c_str(), denominator.c_str());
    // Evaluate comes first, so the preview has to cope with the same text as Apply.
    Click(Widget("bTFEditToolEval"));
    Click(Widget("bTFEditApply"));
    const TrvMatrix* stored = Experiment().GetInputSettings()->GetKeyboardFilter();
    ASSERT_NE(stored, nullptr);
    // Either outcome of Apply is accepted. What counts is that the filter now in the settings has
    // no problem, which the check reports as an empty string.
    EXPECT_EQ(TrvTransferFunctionProblem(stored), "") << "an unrunnable filter was stored";
    // Still open only if Apply refused; an accepted function has already closed the editor.
    if (Editor() != nullptr) Click(Widget("bTFEditCancel"));
    Experiment().GetInputSettings()->ResetKeyboardFilter();
  }
}

TEST_F(TransferFunctionEditorTest, PresetsFillBothEntries) {
  // With the lowest power first, the presets are s/s, 1/s and 1/s^2.
  struct {
    int index;
    const char* numerator;
    const char* denominator;
  } const presets[] = {{1, "0 1", "0 1"}, {2, "1", "0 1"}, {3, "1", "0 0 1"}};
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "MouseHs"));
  // The mouse filter's numerator of 40 matches no preset, so the first selection has to change the
  // entry.
  EXPECT_EQ(Text("tbTFEditInputNum"), "40");
  for (const auto& preset : presets) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Widget("cbTFEditPresets")), preset.index);
    EXPECT_EQ(Text("tbTFEditInputNum"), preset.numerator) << preset.index;
    EXPECT_EQ(Text("tbTFEditInputDenom"), preset.denominator) << preset.index;
  }
  // The last preset, "0 0 1", shows as "s^2": zero terms and a factor of one are left out.
  EXPECT_EQ(Text("tbTFEditDenom"), "s^2");
}

TEST_F(TransferFunctionEditorTest, ApplyChangesOnlyItsTarget) {
  for (const char* target : kTargets) {
    SCOPED_TRACE(target);
    // Taken anew in each round and without a reset, so the functions stored in earlier rounds must
    // survive the later ones as well.
    auto expected = Targets();
    ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), target));
    EXPECT_EQ(TrvTransferFunctionEditorTarget(State()), target);
    Type("7", "1 1");
    Click(Widget("bTFEditApply"));
    // Status() is evaluated only when the assertion fails, and then the editor is still there to
    // be read.
    ASSERT_EQ(Editor(), nullptr) << Status();
    expected[target] = TrvMatrix("7 0; 1 1;").ToString();
    EXPECT_EQ(Targets(), expected);
  }
}

TEST_F(TransferFunctionEditorTest, FilesRoundTripAndFailuresAreReported) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "JoyHs"));
  Type("3", "2 1");
  Click(Widget("bTFEditSave"));
  // Save asks for no name and writes below the current folder, which the fixture has made the
  // test's scratch folder.
  const std::string saved = Folder() + "/TF/Temp_TF.tf";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(Status(), "Transfer function saved to " + saved);

  // Typing something else first proves that the 3 over "2 1" seen next comes from the file.
  Type("9", "1");
  TrvOpenTransferFunctionFile(State(), saved);
  EXPECT_EQ(Text("tbTFEditInputNum"), "3");
  EXPECT_EQ(Text("tbTFEditInputDenom"), "2 1");
  EXPECT_EQ(Text("tbTFEditDenom"), "2 + s");
  EXPECT_TRUE(shown.empty());

  // A file without a two-row table leaves the typed function as it was.
  const std::string oneRow = Folder() + "/one_row.tf";
  // ToFile returns 1 on success. This table is readable but has no second row for a denominator.
  ASSERT_EQ(TrvMatrix("1 2 3").ToFile(oneRow), 1);
  std::ofstream(Folder() + "/garbage.tf") << "no matrix here";
  // Three ways to fail: a table of the wrong shape, text without a table, and no file at all.
  for (const std::string& bad : {oneRow, Folder() + "/garbage.tf", Folder() + "/missing.tf"}) {
    shown.clear();
    Type("5", "1 5");
    TrvOpenTransferFunctionFile(State(), bad);
    ASSERT_EQ(shown.size(), 1u) << bad;
    EXPECT_EQ(shown[0].parent, Editor());
    EXPECT_NE(shown[0].text.find(bad), std::string::npos);
    EXPECT_EQ(Text("tbTFEditInputNum"), "5");
    EXPECT_EQ(Text("tbTFEditInputDenom"), "1 5");
  }

  // Saving where a file takes the folder's place fails with an error box over the editor.
  shown.clear();
  EXPECT_FALSE(TrvSaveTransferFunctionFile(State(), Folder() + "/one_row.tf/x.tf"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].parent, Editor());
  EXPECT_NE(shown[0].text.find("Could not save the transfer function"), std::string::npos);
}

TEST_F(TransferFunctionEditorTest, EvaluateFillsTheOpenLoopPreviewAndFollowsTheTyping) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysHorHs"));
  Click(Widget("bTFEditToolEval"));
  Settle();
  ASSERT_NE(State().plot.window, nullptr);
  EXPECT_TRUE(State().plot.previewMode);
  EXPECT_EQ(State().plot.page, 11);
  EXPECT_EQ(State().plot.plotName, "Tmp_HOL");
  const TrvMatrix* table = Experiment().GetPreviewTable();
  const TrvList* response = Experiment().GetPreviewResponse();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(response, nullptr);
  ASSERT_EQ(table->Rows(), 100);
  ASSERT_EQ(response->Count(), 100);
  EXPECT_DOUBLE_EQ(table->At(0, 1), 0.1);
  // Both ends fit 10^x - 0.9 with x from 0 to 1.5: 1 - 0.9 = 0.1 for the first row and 31.62 - 0.9
  // = 30.72 for the last.
  EXPECT_DOUBLE_EQ(table->At(99, 1), std::pow(10.0, 1.5) - 0.9);
  // 1/s at 0.1 rad/s has magnitude 10.
  EXPECT_NEAR(response->GetAs<TrvComplex>(0)->Magnitude(), 10.0, 1e-9);

  // While the preview is shown it follows what is typed.
  Type("2", "0 1");
  // Fetched again, since the new evaluation may have replaced the list. 2/s at 0.1 rad/s gives 2 /
  // 0.1 = 20.
  response = Experiment().GetPreviewResponse();
  EXPECT_NEAR(response->GetAs<TrvComplex>(0)->Magnitude(), 20.0, 1e-9);
  // A response that a logarithmic plot cannot show is not taken.
  gtk_entry_set_text(GTK_ENTRY(Widget("tbTFEditInputDenom")), "0");
  // The same pointer as before means the earlier response was kept.
  EXPECT_EQ(Experiment().GetPreviewResponse(), response);
  EXPECT_EQ(Status(), "The denominator is zero.");
}

TEST_F(TransferFunctionEditorTest, BothEditorsOpenEachApplyChangesOnlyItsOwnTarget) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysVertHs"));
  ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 1));
  // Typed but not applied: it must survive the other editor's Apply and reach the settings only
  // through its own.
  Type("5", "1 1");
  const std::string vertical = Experiment().GetSystemSettings()->GetVerticalSystem()->ToString();
  // A copy, not a pointer, because the Apply below changes the stored table.
  const TrvMatrix horizontalSines(*Experiment().GetForcingFunctionSettings()->GetSineTable(0));

  GtkWidget* forcing = State().forcingFunctionEditor;
  GtkWidget* list = Find(forcing, "tvFoFuEdit");
  GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(list)));
  GtkTreeIter first;
  ASSERT_TRUE(gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store), &first));
  // Writes to the list's model directly instead of editing a cell; -1 ends the column and value
  // pairs.
  gtk_list_store_set(store, &first, kTrvSineAmplitude, 0.25, -1);
  Click(Find(forcing, "bFoFuEditApply"));
  EXPECT_EQ(State().forcingFunctionEditor, nullptr);
  // The editor opened with 1 writes sine table 0, where column 0 holds the amplitude.
  EXPECT_DOUBLE_EQ(Experiment().GetForcingFunctionSettings()->GetSineTable(0)->At(0, 0), 0.25);
  EXPECT_EQ(Experiment().GetSystemSettings()->GetVerticalSystem()->ToString(), vertical);

  ASSERT_NE(Editor(), nullptr);
  Click(Widget("bTFEditApply"));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Experiment().GetSystemSettings()->GetVerticalSystem()->ToString(),
            TrvMatrix("5 0; 1 1;").ToString());
  const TrvMatrix* sines = Experiment().GetForcingFunctionSettings()->GetSineTable(0);
  EXPECT_DOUBLE_EQ(sines->At(0, 0), 0.25);
  // Starts at row 1 because row 0 was changed on purpose; the other amplitudes must equal the
  // copy.
  for (int r = 1; r < sines->Rows(); ++r) {
    EXPECT_DOUBLE_EQ(sines->At(r, 0), horizontalSines.At(r, 0));
  }
}

}  // namespace
