// Changes that would make stored runs disagree with the experiment: each asks whether to
// discard the runs, only when it is applied; Cancel keeps the runs and the setting and shows
// the setting again, OK discards the runs, applies the change and marks the experiment changed.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"
#include "numerics/matrix.h"

namespace {

using E = TrvExperimentSettings;

// Compared as a whole with the last question asked, so a single changed character in the program's
// wording fails each case.
const char kDiscardQuestion[] =
    "The stored runs were made with the current settings. Changing them discards the stored "
    "runs and their results. Discard the stored runs?";

// Types numerator into the open transfer-function editor and applies it.
void ApplyNumerator(WindowDriver& w, const char* numerator) {
  // ASSERT_NE leaves only this helper, not the test that called it. If the editor did not open,
  // the test goes on and stops at its own check that a question was asked.
  GtkWidget* editor = w.State().transferFunctionEditor;
  ASSERT_NE(editor, nullptr);
  // Works only while exactly one answer is waiting, the one the test queued for the discard
  // question. If typing already asked, that answer would be used up and the count after this line
  // would be 0.
  gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputNum")), numerator);
  // Typing alone asks nothing: only Apply changes the experiment.
  EXPECT_TRUE(w.answers.size() == 1);
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bTFEditApply")));
}

// One way to change the experiment: act goes through the widgets, applied reads the settings
// behind them, and shown reads the widgets again.
struct ChangeCase {
  const char* what;
  std::function<void(WindowDriver&)> act;
  // Must be false before the change, because it is also expected to be false after Cancel. The
  // value a case sets therefore has to differ from the one the program starts with, such as mouse
  // gain 2 against 1.
  std::function<bool(E&)> applied;           // the change reached the settings
  // May be null when no control displays the setting. After Cancel, both this check and the one on
  // the unsaved mark are then skipped. For the editor cases it means that the editor is still
  // open.
  std::function<bool(WindowDriver&)> shown;  // after Cancel: the control shows the setting
};

// List positions are not the stored values: task index 1 is stored as type 2 and index 3 as type
// 4, while input device index 2 is stored as 4. A new case needs both numbers.
const ChangeCase kChanges[] = {
    {"controlled element, editor",
     [](WindowDriver& w) {
       w.Click(trv_widget::kEditHorizontalSystem);
       ApplyNumerator(w, "5");
     },
     [](E& e) { return e.GetSystemSettings()->GetHorizontalSystem()->At(0, 0) == 5.0; },
     [](WindowDriver& w) { return w.State().transferFunctionEditor != nullptr; }},
    {"input filter, editor",
     [](WindowDriver& w) {
       w.Click(trv_widget::kEditMouseFilter);
       ApplyNumerator(w, "20");
     },
     [](E& e) { return e.GetInputSettings()->GetMouseFilter()->At(0, 0) == 20.0; },
     [](WindowDriver& w) { return w.State().transferFunctionEditor != nullptr; }},
    {"mouse gain", [](WindowDriver& w) { w.Type(trv_widget::kMouseGain, "2"); },
     [](E& e) { return e.GetInputSettings()->GetMouseGain() == 2.0; },
     [](WindowDriver& w) { return TrvEntryText(w.State(), trv_widget::kMouseGain) == "1"; }},
    {"input delay", [](WindowDriver& w) { w.Type(trv_widget::kInputDelay, "0.05"); },
     [](E& e) { return e.GetInputSettings()->GetInputDelay() == 0.05; },
     [](WindowDriver& w) { return TrvEntryText(w.State(), trv_widget::kInputDelay) == "0"; }},
    {"predictor off", [](WindowDriver& w) { w.Toggle(trv_widget::kNoPredictor, true); },
     [](E& e) { return !e.GetSystemSettings()->GetPredictorOn(); },
     [](WindowDriver& w) { return !TrvToggleActive(w.State(), trv_widget::kNoPredictor); }},
    {"predictor gain", [](WindowDriver& w) { w.Type(trv_widget::kPredictorPositionGain, "2"); },
     [](E& e) { return e.GetSystemSettings()->GetPredictorPositionGain() == 2.0; },
     [](WindowDriver& w) {
       return TrvEntryText(w.State(), trv_widget::kPredictorPositionGain) == "1";
     }},
    {"task", [](WindowDriver& w) { w.Choose(trv_widget::kTask, 1); },
     [](E& e) { return e.GetGeneralSettings()->GetTaskType() == 2; },
     [](WindowDriver& w) {
       // The task can be picked from two lists. Cancel must put both back to index 0, the one that
       // was used as well as the one that follows it.
       return TrvComboIndex(w.State(), trv_widget::kTask) == 0 &&
              TrvComboIndex(w.State(), trv_widget::kSystemTask) == 0;
     }},
    {"task, to the step task", [](WindowDriver& w) { w.Choose(trv_widget::kSystemTask, 3); },
     [](E& e) { return e.GetGeneralSettings()->GetTaskType() == 4; },
     [](WindowDriver& w) { return TrvComboIndex(w.State(), trv_widget::kTask) == 0; }},
    {"axes", [](WindowDriver& w) { w.Choose(trv_widget::kDimension, 2); },
     [](E& e) { return e.GetGeneralSettings()->GetDimension() == 3; },
     [](WindowDriver& w) { return TrvComboIndex(w.State(), trv_widget::kSystemDimension) == 0; }},
    {"input device", [](WindowDriver& w) { w.Choose(trv_widget::kDevice, 2); },
     [](E& e) { return e.GetGeneralSettings()->GetInputDevice() == 4; },
     [](WindowDriver& w) { return TrvComboIndex(w.State(), trv_widget::kDevice) == 0; }},
    {"system frequency", [](WindowDriver& w) { w.Choose(trv_widget::kSystemFrequency, 0); },
     [](E& e) { return e.GetGeneralSettings()->GetSampleTime() == 0.01; },
     [](WindowDriver& w) { return TrvComboIndex(w.State(), trv_widget::kSystemFrequency) != 0; }},
    {"measurement window (experiment time)",
     [](WindowDriver& w) { w.Spin(trv_widget::kExperimentTime, 60); },
     [](E& e) { return e.GetGeneralSettings()->GetExperimentTime() == 60.0; },
     [](WindowDriver& w) { return TrvSpinValue(w.State(), trv_widget::kExperimentTime) == 30.0; }},
    {"forcing function, editor",
     [](WindowDriver& w) {
       w.Click(trv_widget::kEditHorizontalSines);
       GtkWidget* editor = w.State().forcingFunctionEditor;
       ASSERT_NE(editor, nullptr);
       // Setting the number alone does not touch the experiment. Generate builds the sines inside
       // the editor, and Apply hands them over and brings up the question, so the three steps must
       // keep this order.
       gtk_spin_button_set_value(GTK_SPIN_BUTTON(lookup_widget(editor, "sbFoFuEditNumSin")), 12);
       gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditGenerate")));
       gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditApply")));
     },
     [](E& e) { return e.GetForcingFunctionSettings()->GetSineTable(0)->Rows() == 12; },
     [](WindowDriver& w) { return w.State().forcingFunctionEditor != nullptr; }},
    {"forcing function, phases",
     [](WindowDriver& w) { w.Click(trv_widget::kRandomiseHorizontalPhases); },
     [](E& e) { return e.GetForcingFunctionSettings()->GetSeed(0) != 100; }, nullptr},
};

// The bool is the user's answer: true for OK, false for Cancel.
class StoredRunsChange : public ::testing::TestWithParam<std::tuple<ChangeCase, bool>> {};

TEST_P(StoredRunsChange, AsksAndDiscardsOnlyWhenTheUserAgrees) {
  const ChangeCase& c = std::get<0>(GetParam());
  const bool discard = std::get<1>(GetParam());
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.answers.push_back(false);  // no plots after the run
  window.Click(trv_widget::kToolRun);
  // Without a stored run there is nothing to discard and no question would come, so the rest would
  // be meaningless.
  ASSERT_NE(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  // Cleared after the run so that the flag tells only about the change made below.
  window.State().unsavedChanges = false;
  const std::size_t questions = window.asked.size();

  // Queued before the change, because the question comes up while act is still running.
  window.answers.push_back(discard);
  c.act(window);
  // Stops here on a missing question; otherwise the next line would compare the older question
  // about plots.
  ASSERT_EQ(window.asked.size(), questions + 1) << "no question";
  EXPECT_EQ(window.asked.back(), kDiscardQuestion);
  E& experiment = window.Experiment();
  EXPECT_EQ(experiment.GetOutputSettings()->GetRawData() == nullptr, discard);
  EXPECT_EQ(c.applied(experiment), discard);
  if (discard) {
    EXPECT_TRUE(window.State().unsavedChanges);
    const std::string title = gtk_window_get_title(GTK_WINDOW(window.State().mainWindow));
    EXPECT_EQ(title.back(), '*') << title;
  } else if (c.shown) {
    EXPECT_TRUE(c.shown(window)) << "the control does not show the setting it kept";
  }
  if (!discard && c.shown) {
    EXPECT_FALSE(window.State().unsavedChanges) << "nothing changed";
  }
  // After Cancel an editor stays open with its unapplied values, so it is closed here. After OK
  // the pointer may already be null.
  for (GtkWidget* editor :
       {window.State().transferFunctionEditor, window.State().forcingFunctionEditor}) {
    if (editor != nullptr) gtk_widget_destroy(editor);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, StoredRunsChange,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ChangeCase, bool>>& info) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique. "input filter, editor" with Cancel becomes
                           // "input_filter__editor_Keep".
                           std::string name = std::get<0>(info.param).what;
                           for (char& ch : name) {
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name + (std::get<1>(info.param) ? "_Discard" : "_Keep");
                         });

// Generate, then Cancel: the editor changed nothing, so nothing is asked and the runs stay.
TEST(StoredRunsEditor, GenerateThenCancelKeepsTheRuns) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.answers.push_back(false);
  window.Click(trv_widget::kToolRun);
  // Taken after the run, so that the comparison at the end sees only what the editor did.
  const std::string before = window.Experiment().ToString();
  const std::size_t questions = window.asked.size();
  window.Click(trv_widget::kEditHorizontalSines);
  GtkWidget* editor = window.State().forcingFunctionEditor;
  ASSERT_NE(editor, nullptr);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(lookup_widget(editor, "sbFoFuEditNumSin")), 12);
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditGenerate")));
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditCancel")));
  EXPECT_EQ(window.asked.size(), questions);
  EXPECT_EQ(window.Experiment().ToString(), before);
}

// A change that changes nothing (the same gain typed again) asks nothing.
TEST(StoredRunsEditor, AnUnchangedValueAsksNothing) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.answers.push_back(false);
  window.Click(trv_widget::kToolRun);
  const std::size_t questions = window.asked.size();
  // The field shows "1", so this is a different text with the same number: values are compared,
  // not what was typed.
  window.Type(trv_widget::kMouseGain, "1.0");
  // Both defaults are already in force, so restoring them changes nothing either.
  window.Click(trv_widget::kDefaultMouseGain);
  window.Click(trv_widget::kDefaultHorizontalSystem);
  EXPECT_EQ(window.asked.size(), questions);
  EXPECT_NE(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
}

}  // namespace

namespace {

// A run the subject ended early (Escape) after a whole one: asked, it is kept beside the
// stored run or left out, and the Output page still shows the stored run.
TEST(StoredRunsEarlyRun, IsKeptBesideOrLeftOutNeverOverTheStoredRun) {
  // Each pass builds its own window, so the second one also starts from a single whole run.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "left out");
    WindowDriver window;
    ASSERT_TRUE(window.Started());
    window.answers.push_back(false);
    window.Click(trv_widget::kToolRun);
    const TrvMatrix* raw = window.Experiment().GetOutputSettings()->GetRawData();
    ASSERT_NE(raw, nullptr);
    // Kept as a number because the matrix is fetched anew after the second run.
    const int rows = raw->Rows();
    const std::string percentage = window.Label(trv_widget::kTimeOnTargetPercentage);
    // Set only after the first run, so just the second is cut to its first 100 rows. SubMatrix
    // returns a new matrix that the caller must delete.
    window.alterFrame = [](TrvMatrix& frame) {
      TrvMatrix* cut = frame.SubMatrix(0, 0, 100, -1);
      frame = *cut;
      delete cut;
    };
    window.answers.push_back(keep);
    window.Click(trv_widget::kToolRun);
    ASSERT_FALSE(window.asked.empty());
    // Only the beginning is compared, since the rest of the question varies.
    EXPECT_EQ(window.asked.back().rfind("The run ended after ", 0), 0u) << window.asked.back();
    raw = window.Experiment().GetOutputSettings()->GetRawData();
    ASSERT_NE(raw, nullptr);
    // If the whole run had 3000 rows, keeping the short one gives 3100 and leaving it out gives
    // 3000; in neither case does it replace them.
    EXPECT_EQ(raw->Rows(), keep ? rows + 100 : rows);
    EXPECT_EQ(window.Label(trv_widget::kTimeOnTargetPercentage), percentage);
    ASSERT_FALSE(window.shown.empty());
    // This message is expected with both answers, not only when the run is left out.
    EXPECT_EQ(window.shown.back().rfind("Experiment Terminated prematurely", 0), 0u);
  }
}

}  // namespace
