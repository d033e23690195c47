// Every button and editor of the main window changes exactly the axis or device it names,
// and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/window_driver.h"
#include "numerics/array.h"
#include "numerics/matrix.h"

namespace {

// Both tests predict the result on a copy of the experiment and compare it with what the window
// made of the real one.
class AxisAndDeviceActions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Started()); }

  WindowDriver window;
};

// Each button changes exactly what its caption names: its axis or device, in its direction.
struct ButtonCase {
  const char* button;
  // Makes the expected change directly through the settings, on a copy taken before the click.
  std::function<void(TrvExperimentSettings&)> expect;
};

TEST_F(AxisAndDeviceActions, EveryButtonWritesItsOwnAxisOrDevice) {
  // Every value that a button could confuse with another starts apart from it.
  const auto distinct = [](TrvExperimentSettings& e) {
    // Equal values would hide a mix-up: copying the wrong system or resetting the wrong gain would
    // leave the same text as the right action.
    TrvSystemSettings& system = *e.GetSystemSettings();
    system.SetHorizontalSystem(new TrvMatrix("2 0; 0 1;"));
    system.SetVerticalSystem(new TrvMatrix("3 0; 1 1;"));
    TrvInputSettings& input = *e.GetInputSettings();
    input.SetMouseGain(2.0);
    input.SetJoystickGain(3.0);
    input.SetKeyboardGain(4.0);
    input.SetMouseFilter(new TrvMatrix("5 0; 5 1;"));
    input.SetJoystickFilter(new TrvMatrix("6 0; 6 1;"));
    input.SetKeyboardFilter(new TrvMatrix("7 0; 7 1;"));
    TrvForcingFunctionSettings& forcing = *e.GetForcingFunctionSettings();
    // Each axis gets its own random phases, so the two sine tables differ and copying in the wrong
    // direction shows.
    forcing.RandomisePhases(0);
    forcing.RandomisePhases(1);
    // Dimension 3 uses both axes, so the buttons of neither axis are disabled.
    e.GetGeneralSettings()->SetDimension(3);
  };
  using E = TrvExperimentSettings;
  // The source is the other axis: to = 0 reads from 1, and to = 1 reads from 0. Table and
  // multiples are copied, not shared, so that each axis keeps its own objects, and both must be
  // copied for the saved text to match.
  const auto copySines = [](E& e, int to) {
    TrvForcingFunctionSettings& forcing = *e.GetForcingFunctionSettings();
    forcing.SetSineTable(to, TrvMatrix::CopyFrom(*forcing.GetSineTable(1 - to)));
    forcing.SetMultiples(to, forcing.GetMultiples(1 - to)->Copy());
  };
  const ButtonCase cases[] = {
      {trv_widget::kHorizontalSystemAsVertical,
       [](E& e) {
         e.GetSystemSettings()->SetHorizontalSystem(
             TrvMatrix::CopyFrom(*e.GetSystemSettings()->GetVerticalSystem()));
       }},
      {trv_widget::kVerticalSystemAsHorizontal,
       [](E& e) {
         e.GetSystemSettings()->SetVerticalSystem(
             TrvMatrix::CopyFrom(*e.GetSystemSettings()->GetHorizontalSystem()));
       }},
      {trv_widget::kDefaultHorizontalSystem,
       [](E& e) { e.GetSystemSettings()->ResetHorizontalSystem(); }},
      {trv_widget::kDefaultVerticalSystem,
       [](E& e) { e.GetSystemSettings()->ResetVerticalSystem(); }},
      {trv_widget::kHorizontalSinesAsVertical, [copySines](E& e) { copySines(e, 0); }},
      {trv_widget::kVerticalSinesAsHorizontal, [copySines](E& e) { copySines(e, 1); }},
      {trv_widget::kDefaultMouseGain, [](E& e) { e.GetInputSettings()->SetMouseGain(1.0); }},
      {trv_widget::kDefaultJoystickGain, [](E& e) { e.GetInputSettings()->SetJoystickGain(1.0); }},
      {trv_widget::kDefaultKeyboardGain, [](E& e) { e.GetInputSettings()->SetKeyboardGain(1.0); }},
      {trv_widget::kDefaultMouseFilter, [](E& e) { e.GetInputSettings()->ResetMouseFilter(); }},
      {trv_widget::kDefaultJoystickFilter,
       [](E& e) { e.GetInputSettings()->ResetJoystickFilter(); }},
      {trv_widget::kDefaultKeyboardFilter,
       [](E& e) { e.GetInputSettings()->ResetKeyboardFilter(); }},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Restores the distinct values before every button, since the previous one may have made two
    // of them equal.
    distinct(window.Experiment());
    // The settings were changed behind the window's back, so the controls have to be brought up to
    // date before a click can read them.
    window.State().refreshMainWindow(window.State());
    // Taken after the set-up and before the click, so the button's own effect is the only
    // difference to predict.
    std::unique_ptr<TrvExperimentSettings> expected = window.ExperimentCopy();
    window.Click(c.button);
    c.expect(*expected);
    // Compares the whole saved text, so a change to any other saved setting fails the row too.
    EXPECT_EQ(window.Experiment().ToString(), expected->ToString());
  }
}

// Nothing is reset between rows. Each expected copy starts from the experiment as the earlier
// editors left it.
TEST_F(AxisAndDeviceActions, EachEditorStoresIntoTheAxisOrDeviceItWasOpenedFor) {
  using E = TrvExperimentSettings;
  struct EditorCase {
    const char* what;
    std::function<void(WindowDriver&)> edit;
    std::function<void(E&)> expect;
  };
  const auto transferFunction = [](const char* target) {
    return [target](WindowDriver& w) {
      w.State().openTransferFunctionEditor(w.State(), target);
      GtkWidget* editor = w.State().transferFunctionEditor;
      ASSERT_NE(editor, nullptr);
      gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputNum")), "9");
      // The numerator "9" and denominator "9 1" become the rows "9 0; 9 1;" expected below: the
      // shorter numerator is filled up with a zero on the right.
      gtk_entry_set_text(GTK_ENTRY(lookup_widget(editor, "tbTFEditInputDenom")), "9 1");
      w.ClickIn(editor, "bTFEditApply");
    };
  };
  // The forcing-function editor with its first amplitude edited.
  const auto sines = [](int axis) {
    // The editor counts axes from 1, while the settings count from 0. That is why the rows below
    // pair sines(1) with amplitude(0) and sines(2) with amplitude(1).
    return [axis](WindowDriver& w) {
      w.State().openForcingFunctionEditor(w.State(), axis);
      GtkWidget* editor = w.State().forcingFunctionEditor;
      ASSERT_NE(editor, nullptr);
      GtkTreeModel* model =
          gtk_tree_view_get_model(GTK_TREE_VIEW(lookup_widget(editor, "tvFoFuEdit")));
      GtkTreeIter first;
      ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &first));
      // Column 1 of the list holds the amplitude, which is column 0 of the sine table, and -1 ends
      // the argument list. The value 0.125 is exact in binary and short in decimal, so it is not
      // altered by being written as text.
      gtk_list_store_set(GTK_LIST_STORE(model), &first, 1, 0.125, -1);
      w.ClickIn(editor, "bFoFuEditApply");
    };
  };
  const auto amplitude = [](int axis) {
    return [axis](E& e) {
      // Edits a copy and hands it back through the setter, so the change takes the same way into
      // the settings as any new table.
      TrvMatrix* table = TrvMatrix::CopyFrom(*e.GetForcingFunctionSettings()->GetSineTable(axis));
      table->At(0, 0) = 0.125;
      e.GetForcingFunctionSettings()->SetSineTable(axis, table);
    };
  };
  const EditorCase cases[] = {
      {"horizontal system", transferFunction("SysHorHs"),
       [](E& e) { e.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("9 0; 9 1;")); }},
      {"vertical system", transferFunction("SysVertHs"),
       [](E& e) { e.GetSystemSettings()->SetVerticalSystem(new TrvMatrix("9 0; 9 1;")); }},
      {"mouse filter", transferFunction("MouseHs"),
       [](E& e) { e.GetInputSettings()->SetMouseFilter(new TrvMatrix("9 0; 9 1;")); }},
      {"joystick filter", transferFunction("JoyHs"),
       [](E& e) { e.GetInputSettings()->SetJoystickFilter(new TrvMatrix("9 0; 9 1;")); }},
      {"keyboard filter", transferFunction("KeyHs"),
       [](E& e) { e.GetInputSettings()->SetKeyboardFilter(new TrvMatrix("9 0; 9 1;")); }},
      {"horizontal sines", sines(1), amplitude(0)},
      {"vertical sines", sines(2), amplitude(1)},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the edit; a copy taken later would already contain the change, and a
    // wrong target would go unnoticed.
    std::unique_ptr<E> expected = window.ExperimentCopy();
    c.edit(window);
    c.expect(*expected);
    EXPECT_EQ(window.Experiment().ToString(), expected->ToString());
  }
}

}  // namespace
