// What each action of the main window and its editors does beyond its own setting: whether it
// leaves the experiment marked as changed (the title's "*" and the save question before it is
// replaced) and which controls each driver enables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"

namespace {

using Choice = TrvMessageDialogs::Choice;

// The members are public because the table rows receive the fixture as an ActionTables&, and
// protected ones could not be reached through such a reference. One window serves a whole test, so
// whatever a table row changes is still there for the next row.
class ActionTables : public ::testing::Test {
 public:
  // A failed assertion here makes the test framework skip the test body, so no row runs against a
  // window that did not start.
  void SetUp() override { ASSERT_TRUE(window.Started()); }

  // Copies the text out, because the toolkit owns the returned string and may replace it at the
  // next title change.
  std::string Title() { return gtk_window_get_title(GTK_WINDOW(window.State().mainWindow)); }

  // Whether the program treats the experiment as changed: the title shows it, and quitting
  // offers to save (answered Cancel, so nothing happens).
  bool MarkedChanged() {
    // The empty check comes first, as back() on an empty string is undefined.
    const bool star = !Title().empty() && Title().back() == '*';
    window.asked.clear();
    // Which question comes up depends on the very state being measured, so one reply is queued for
    // each: a Cancel choice for the save question and a "no" for the plain one.
    window.choices.push_back(Choice::kCancel);
    window.answers.push_back(false);
    TrvConfirmQuit(window.State());
    // With start position 0, rfind can only match at the beginning, so this is a prefix test that
    // leaves the experiment's name open.
    const bool offersSave =
        !window.asked.empty() && window.asked[0].rfind("Save changes to ", 0) == 0;
    // Only one of the two answers was used.
    if (offersSave) {
      // A reply left in its queue would be taken by the next question of the test and shift every
      // reply after it.
      window.answers.clear();
    } else {
      window.choices.clear();
    }
    // Has to be a non-fatal check: the fatal kind returns without a value and does not compile in
    // a function that returns bool. On disagreement the result is false.
    EXPECT_EQ(star, offersSave) << "the title and the question disagree";
    return star && offersSave;
  }

  // The experiment as if just loaded or saved: nothing unsaved.
  void MarkSaved() {
    // Sets the flag directly, without saving a file. The title has to be refreshed afterwards, or
    // its old star would contradict the flag in MarkedChanged().
    window.State().unsavedChanges = false;
    TrvRefreshTitle(window.State());
  }

  WindowDriver window;
};

// One row of the table: act performs the action on the shared window, starting from an experiment
// just marked as saved.
struct MarkCase {
  const char* what;
  std::function<void(ActionTables&, WindowDriver&)> act;
  bool changed;  // how the experiment stands afterwards
};

// The rows run in order on one window and the experiment is not reset between them, so each row
// finds the settings its predecessors left. Only the changed mark and any stored runs are cleared.
TEST_F(ActionTables, EveryActionLeavesTheExperimentMarkedAsItStands) {
  // The "a load" row opens this file, so it has to exist before the table runs.
  ASSERT_TRUE(RunCli({"new", window.Folder() + "/loaded.trv"}));
  // Builds the action for one target. The returned lambda keeps only the pointer, which is fine
  // for the string literals passed below. A fatal assertion inside it leaves just the lambda, and
  // the loop still goes on to check the mark.
  const auto editTransferFunction = [](const char* target) {
    return [target](ActionTables&, WindowDriver& w) {
      w.State().openTransferFunctionEditor(w.State(), target);
      GtkWidget* editor = w.State().transferFunctionEditor;
      ASSERT_NE(editor, nullptr);
      gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputNum")), "3");
      w.ClickIn(editor, "bTFEditApply");
    };
  };
  // Axis 1 is horizontal and 2 vertical here. Nothing is edited before Apply, so pressing Apply
  // alone has to mark the experiment as changed.
  const auto editForcingFunction = [](int axis) {
    return [axis](ActionTables&, WindowDriver& w) {
      w.State().openForcingFunctionEditor(w.State(), axis);
      w.ClickIn(w.State().forcingFunctionEditor, "bFoFuEditApply");
    };
  };
  const auto click = [](const char* button) {
    return [button](ActionTables&, WindowDriver& w) { w.Click(button); };
  };
  const MarkCase cases[] = {
      {"transfer-function editor, horizontal system", editTransferFunction("SysHorHs"), true},
      {"transfer-function editor, vertical system", editTransferFunction("SysVertHs"), true},
      {"transfer-function editor, mouse filter", editTransferFunction("MouseHs"), true},
      {"transfer-function editor, joystick filter", editTransferFunction("JoyHs"), true},
      {"transfer-function editor, keyboard filter", editTransferFunction("KeyHs"), true},
      {"forcing-function editor, horizontal", editForcingFunction(1), true},
      {"forcing-function editor, vertical", editForcingFunction(2), true},
      {"horizontal sine list Default", click(trv_widget::kDefaultHorizontalSines), true},
      {"vertical sine list Default", click(trv_widget::kDefaultVerticalSines), true},
      {"horizontal sine list Same as Vertical", click(trv_widget::kHorizontalSinesAsVertical),
       true},
      {"vertical sine list Same as Horizontal", click(trv_widget::kVerticalSinesAsHorizontal),
       true},
      {"horizontal Randomize Phases", click(trv_widget::kRandomiseHorizontalPhases), true},
      {"vertical Randomize Phases", click(trv_widget::kRandomiseVerticalPhases), true},
      {"System Same as Vertical", click(trv_widget::kHorizontalSystemAsVertical), true},
      {"System Same as Horizontal", click(trv_widget::kVerticalSystemAsHorizontal), true},
      {"System horizontal Default", click(trv_widget::kDefaultHorizontalSystem), true},
      {"System vertical Default", click(trv_widget::kDefaultVerticalSystem), true},
      {"mouse gain Default", click(trv_widget::kDefaultMouseGain), true},
      {"joystick gain Default", click(trv_widget::kDefaultJoystickGain), true},
      {"keyboard gain Default", click(trv_widget::kDefaultKeyboardGain), true},
      {"mouse filter Default", click(trv_widget::kDefaultMouseFilter), true},
      {"joystick filter Default", click(trv_widget::kDefaultJoystickFilter), true},
      {"keyboard filter Default", click(trv_widget::kDefaultKeyboardFilter), true},
      {"a typed setting",
       [](ActionTables&, WindowDriver& w) { w.Type(trv_widget::kSubjectName, "S2"); }, true},
      {"a run",
       [](ActionTables&, WindowDriver& w) {
         // Queued before the click, so that a yes/no question during the run finds its reply.
         w.answers.push_back(false);
         w.Click(trv_widget::kToolRun);
       },
       true},
      // Replacing the experiment leaves it as the file or the defaults hold it.
      {"a load",
       [](ActionTables& t, WindowDriver& w) {
         // The loop has just cleared the flag. Without setting it again the row would pass even if
         // loading never touched it.
         w.State().unsavedChanges = true;
         // Replacing a changed experiment brings up the save question, and this reply lets the
         // load go on without saving.
         w.choices.push_back(Choice::kDiscard);
         w.files.push_back(w.Folder() + "/loaded.trv");
         w.Click(trv_widget::kMenuOpen);
         (void)t;
       },
       false},
      {"New",
       [](ActionTables&, WindowDriver& w) {
         // Set for the same reason as in the load row: New has to clear the mark itself.
         w.State().unsavedChanges = true;
         w.choices.push_back(Choice::kDiscard);
         w.Click(trv_widget::kToolNew);
       },
       false},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    MarkSaved();
    // Proves the starting point, so that a mark found after the action was put there by the
    // action.
    ASSERT_FALSE(MarkedChanged());
    c.act(*this, window);
    // The check cancels its own quit request, which leaves the window open for the next row.
    EXPECT_EQ(MarkedChanged(), c.changed);
    // Stored runs would make the sine buttons ask first; each case starts without them.
    if (window.Experiment().GetOutputSettings()->GetRawData() != nullptr) {
      // The "yes" lets the call below discard the runs. It is queued first because the question is
      // answered during that call.
      window.answers.push_back(true);
      TrvConfirmDiscardRuns(window.State());
    }
  }
}

// What a control enables, as every one of its drivers leaves it: the control itself, its twin
// on another page, and a load of a file that holds the setting.
struct EnablingRule {
  const char* what;
  // Sets the driving setting to its index'th value through driver.
  std::vector<std::function<void(WindowDriver&, int value)>> drivers;
  // Drivers and check take an index from 0 to values - 1, not the stored setting. Task index 3,
  // for instance, is stored as 4.
  int values;
  std::function<void(WindowDriver&, int value)> check;
};

// Covers every ordered pair of values for every driver. The task rule alone gives 3 drivers x 4 x
// 4 = 48 transitions, including those that set the same value twice.
TEST_F(ActionTables, EveryEnablingRuleHoldsForEachOfItsDrivers) {
  const auto choose = [](const char* combo) {
    return [combo](WindowDriver& w, int value) { w.Choose(combo, value); };
  };
  const auto toggle = [](const char* check) {
    return [check](WindowDriver& w, int value) { w.Toggle(check, value != 0); };
  };
  // A file written with the setting changed, then opened.
  const auto load = [](std::function<void(TrvExperimentSettings&, int)> set) {
    return [set](WindowDriver& w, int value) {
      // Starts from the defaults, so opening the file also puts every other saved setting back to
      // its default.
      TrvExperimentSettings file;
      set(file, value);
      const std::string path = w.Folder() + "/rule.trv";
      ASSERT_EQ(file.SaveToFile(path), 1);
      // Keeps the save question away from the Open click, since no choice is queued for it.
      w.State().unsavedChanges = false;
      w.files.push_back(path);
      w.Click(trv_widget::kToolOpen);
    };
  };
  // Maps the index of a device in the combo boxes to its stored code. Index 2 stands for 4, so the
  // "index + 1" used for task and dimension would be wrong here.
  const int devices[] = {1, 2, 4};
  const auto sensitive = [](WindowDriver& w, const std::string& name) {
    return TrvIsSensitive(w.State(), name);
  };
  const EnablingRule rules[] = {
      {"step settings by task",
       {choose(trv_widget::kTask), choose(trv_widget::kSystemTask),
        load([](TrvExperimentSettings& e, int v) { e.GetGeneralSettings()->SetTaskType(v + 1); })},
       4,
       [sensitive](WindowDriver& w, int task) {
         for (const std::string& name : TrvStepControls()) {
           // A control and its caption have to change together, so both are checked.
           EXPECT_EQ(sensitive(w, name), task == 3) << name;
           EXPECT_EQ(sensitive(w, TrvCaptionName(name)), task == 3) << name;
         }
         EXPECT_EQ(sensitive(w, trv_widget::kTargetSize), task != 3);
       }},
      {"axis controls by dimension",
       {choose(trv_widget::kDimension), choose(trv_widget::kSystemDimension),
        load([](TrvExperimentSettings& e, int v) { e.GetGeneralSettings()->SetDimension(v + 1); })},
       3,
       [sensitive](WindowDriver& w, int axes) {
         for (int axis = 0; axis < 2; ++axis) {
           // The dimension counts as a bit set, 1 for horizontal and 2 for vertical. Index 0 gives
           // 1 & 1 and 1 & 2, so only horizontal is used; index 2 gives 3, which contains both
           // bits.
           const bool used = ((axes + 1) & (axis + 1)) != 0;
           for (const std::string& name : TrvAxisControls(axis)) {
             EXPECT_EQ(sensitive(w, name), used) << name;
           }
         }
       }},
      {"device controls by device",
       {choose(trv_widget::kDevice), choose(trv_widget::kInputDevice),
        load([devices](TrvExperimentSettings& e, int v) {
          e.GetGeneralSettings()->SetInputDevice(devices[v]);
        })},
       3,
       [sensitive, devices](WindowDriver& w, int device) {
         // Goes through all three devices, so the controls of the two not chosen are checked to be
         // disabled as well.
         for (int each : devices) {
           for (const std::string& name : TrvDeviceControls(each)) {
             EXPECT_EQ(sensitive(w, name), each == devices[device]) << name;
           }
         }
       }},
      {"predictor order by No Predictor",
       {toggle(trv_widget::kNoPredictor),
        load([](TrvExperimentSettings& e, int v) { e.GetSystemSettings()->SetPredictorOn(!v); })},
       2,
       [sensitive](WindowDriver& w, int none) {
         // Index 1 means "no predictor" for both drivers: the box is ticked, or the file is saved
         // with the predictor off.
         EXPECT_EQ(sensitive(w, trv_widget::kPredictorOrder), none == 0);
       }},
      {"resolution by Full Screen",
       {toggle(trv_widget::kFullScreen),
        load([](TrvExperimentSettings& e, int v) { e.GetGeneralSettings()->SetWindowed(!v); })},
       2,
       [sensitive](WindowDriver& w, int full) {
         // The load driver stores the opposite of the index as windowed, so index 1 means full
         // screen for both drivers.
         EXPECT_EQ(sensitive(w, trv_widget::kResolution), full == 0);
       }},
  };
  for (const EnablingRule& rule : rules) {
    for (std::size_t d = 0; d < rule.drivers.size(); ++d) {
      // Every value after every other, so that no rule only holds from its starting state.
      for (int from = 0; from < rule.values; ++from) {
        for (int to = 0; to < rule.values; ++to) {
          SCOPED_TRACE(std::string(rule.what) + ", driver " + std::to_string(d) + ", " +
                       std::to_string(from) + " -> " + std::to_string(to));
          // The first value only sets up the transition; the rule is checked after the second.
          rule.drivers[d](window, from);
          rule.drivers[d](window, to);
          rule.check(window, to);
        }
      }
    }
  }
}

}  // namespace
