// The main window as the handlers find it: every name of the layout reachable through
// lookup_widget from any widget of the window, and the lists, ranges and shortcuts whose
// order and limits the handlers rely on.
#include "gui/main_window/main_window.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/common/widget_lookup.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/gui_program.h"
#include "gui/support/main_window_layout.h"

namespace {

// The window a widget is packed into, through the items that menus hang on.
GtkWidget* HoldingWindow(GtkWidget* widget) {
  // Climbs one parent at a time and stops at the first GtkWindow. The result is null when the
  // chain ends before any window, so a widget that was registered but never packed fails the
  // comparison with the main window.
  while (widget != nullptr && !GTK_IS_WINDOW(widget)) {
    // GTK puts an open menu inside a popup window of its own, so following plain parents from a
    // menu item would end at that popup. Stepping from the menu to the widget it is attached to,
    // such as the item in the menu bar, leads back to the window that owns it.
    widget = GTK_IS_MENU(widget) ? gtk_menu_get_attach_widget(GTK_MENU(widget))
                                 : gtk_widget_get_parent(widget);
  }
  return widget;
}

// Offers two windows. Find searches the one the running program has filled at start-up, while
// FindBuilt searches a second one fresh from create_window1, so default values can be checked
// without start-up having changed them.
class MainWindow : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test looks up widgets in a
  // program that did not start.
  void SetUp() override { ASSERT_TRUE(program.started); }
  // GTK itself keeps a toplevel window alive until it is destroyed, so dropping the pointer would
  // not be enough. The program member is destructed after TearDown, so the extra window goes
  // first.
  void TearDown() override {
    if (built_ != nullptr) gtk_widget_destroy(built_);
  }
  GtkWidget* Find(const char* name) { return lookup_widget(program.Window(), name); }
  // The window as its builder leaves it, before start-up fills it from the experiment.
  GtkWidget* FindBuilt(const char* name) {
    // Built on first use and then kept for the rest of the test, so repeated lookups see the same
    // widgets, including any changes the test has made to them.
    if (built_ == nullptr) built_ = create_window1();
    return lookup_widget(built_, name);
  }
  TestProgram program;

 private:
  GtkWidget* built_ = nullptr;
};

// Reads column 0 of the combo box's model from top to bottom, so an entry's position in the result
// is the index gtk_combo_box_get_active would give for it. An empty model gives an empty vector.
std::vector<std::string> ComboEntries(GtkWidget* combo) {
  std::vector<std::string> entries;
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
  GtkTreeIter row;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &row); more;
       more = gtk_tree_model_iter_next(model, &row)) {
    gchar* text = nullptr;
    // The model hands out a newly allocated copy of the string, which has to be freed in each
    // round; -1 ends the list of columns.
    gtk_tree_model_get(model, &row, 0, &text, -1);
    // A row without text yields null, from which a std::string must not be built, so it counts as
    // an empty entry.
    entries.push_back(text == nullptr ? "" : text);
    g_free(text);
  }
  return entries;
}

TEST_F(MainWindow, EveryLayoutNameIsFoundFromTheWindowAMenuItemAndADeepWidget) {
  GtkWidget* window = program.Window();
  GtkWidget* menuItem = Find(trv_widget::kMenuQuit);
  // In a fixed, an alignment, a frame, a page, ...
  GtkWidget* deep = Find(trv_widget::kKeyboardFilterDenominator);
  ASSERT_NE(menuItem, nullptr);
  ASSERT_NE(deep, nullptr);
  // The same name is looked up from three starting points, because handlers pass whatever widget
  // they were called with, and a menu item reaches the window by another route than a packed
  // widget.
  for (const NamedKind& entry : LayoutNames()) {
    SCOPED_TRACE(entry.name);
    GtkWidget* widget = lookup_widget(window, entry.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(widget, entry.type()));
    EXPECT_EQ(lookup_widget(menuItem, entry.name), widget);
    EXPECT_EQ(lookup_widget(deep, entry.name), widget);
    EXPECT_STREQ(gtk_widget_get_name(widget), entry.name);
    // Registered and also really packed into this window.
    EXPECT_EQ(HoldingWindow(widget), window);
  }
}

TEST_F(MainWindow, AnUnknownNameIsNullWithTheWarning) {
  // Has to exist before the lookup, so that the warning is recorded.
  WarningRecorder warnings;
  EXPECT_EQ(lookup_widget(Find(trv_widget::kSubjectName), "tbNoSuchWidget"), nullptr);
  ASSERT_EQ(warnings.messages.size(), 1u);
  EXPECT_EQ(warnings.messages[0], "Widget not found: tbNoSuchWidget");
}

TEST_F(MainWindow, ListsOfferTheirEntriesInOrderWithNoneSelected) {
  // Lists used by two combo boxes are written once, so both controls are held to identical entries
  // in identical order.
  const std::vector<std::string> tasks = {"Following, Pursuit", "Following, Compensatory",
                                          "Disturbance, Compensatory", "Step Response"};
  const std::vector<std::string> devices = {"Mouse", "Joystick", "Keyboard"};
  const std::vector<std::string> rates = {"100", "80", "75", "50", "35", "25", "20", "10", "5"};
  const std::vector<std::string> directions = {"Horizontal Direction", "Vertical Direction"};
  const struct {
    const char* name;
    std::vector<std::string> entries;
  } lists[] = {
      {trv_widget::kTask, tasks},
      {trv_widget::kSystemTask, tasks},
      {trv_widget::kDimension, {"Horizontal", "Vertical", "Horizontal & Vertical"}},
      {trv_widget::kSystemDimension, {"Horizontal", "Vertical ", "Horizontal & Vertical"}},
      {trv_widget::kDevice, devices},
      {trv_widget::kInputDevice, devices},
      {trv_widget::kResolution,
       {"Maximum", "1280x1024", "1024x768", "800x600", "640x480", "320x240"}},
      {trv_widget::kSystemFrequency, rates},
      {trv_widget::kFrameRate, rates},
      {trv_widget::kPredictorOrder, {"Zeroth Order", "First Order", "Second Order"}},
      {trv_widget::kStatisticsAxis, {"Horizontal Direction", "Vertical Direction", ""}},
      {trv_widget::kAnalysisAxis, directions},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    GtkWidget* combo = FindBuilt(list.name);
    ASSERT_NE(combo, nullptr);
    // Compares whole vectors, so number, order and spelling all count, down to the trailing blank
    // of "Vertical " in the system page's list and the empty third entry of the statistics axis.
    EXPECT_EQ(ComboEntries(combo), list.entries);
    // GTK reports -1 while no row is chosen.
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)), -1);
    // Only a choice: text typed into a list ("Compensatoryxyz") would be no entry of it.
    EXPECT_FALSE(GTK_IS_ENTRY(gtk_bin_get_child(GTK_BIN(combo))));
  }
}

TEST_F(MainWindow, SpinButtonsHoldTheirRangesAndDecimals) {
  const struct {
    const char* name;
    double value, lower, upper, step;
    unsigned digits;
    const char* shown;
  } spins[] = {
      {trv_widget::kExperimentTime, 30, 10, 1400, 10, 0, "30"},
      {trv_widget::kTargetSize, 0.005, 0.005, 1, 0.005, 3, "0.005"},
      {trv_widget::kStepMaxTargetSize, 0.2, 0.01, 1, 0.01, 2, "0.20"},
      {trv_widget::kStepMinTargetSize, 0.1, 0.01, 1, 0.01, 2, "0.10"},
      {trv_widget::kStepMaxDistance, 1, 0.25, 1, 0.05, 2, "1.00"},
      {trv_widget::kStepMinDistance, 0.25, 0.25, 1, 0.05, 2, "0.25"},
      {trv_widget::kStepRepeats, 3, 3, 30, 1, 0, "3"},
      {trv_widget::kStepTimeOnTarget, 2, 1, 5, 0.5, 1, "2.0"},
  };
  // Checks the starting state of each button before pushing it to its limits, since that changes
  // the value.
  for (const auto& spin : spins) {
    SCOPED_TRACE(spin.name);
    GtkSpinButton* button = GTK_SPIN_BUTTON(FindBuilt(spin.name));
    GtkAdjustment* range = gtk_spin_button_get_adjustment(button);
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.value);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_lower(range), spin.lower);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_upper(range), spin.upper);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_step_increment(range), spin.step);
    EXPECT_EQ(gtk_spin_button_get_digits(button), spin.digits);
    // The text follows from value and decimals together: 1 with two digits reads "1.00", 2 with
    // one digit reads "2.0".
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(button)), spin.shown);
    // Both limits can be reached and nothing beyond them.
    gtk_spin_button_set_value(button, spin.upper + 1000);
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.upper);
    // Setting a value clamps it to the range. For the experiment time, 1400 + 1000 = 2400 ends at
    // 1400, and 10 - 1000 = -990 ends at 10.
    gtk_spin_button_set_value(button, spin.lower - 1000);
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.lower);
  }
  // The experiment time moves in whole steps of 10 s.
  GtkSpinButton* time = GTK_SPIN_BUTTON(FindBuilt(trv_widget::kExperimentTime));
  // Setting the text alone leaves the value as the loop left it, at 10; the update below parses
  // the text. Steps are counted from the lower limit: (47 - 10) / 10 = 3.7 rounds to 4 steps,
  // giving 10 + 4 * 10 = 50. Without snapping to steps the value would be 47.
  gtk_entry_set_text(GTK_ENTRY(time), "47");
  gtk_spin_button_update(time);
  EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(time), 50);
}

TEST_F(MainWindow, EntriesAndSwitchesStartAsTheExperimentIsNotYetShown) {
  const struct {
    const char* name;
    const char* text;
  } entries[] = {{trv_widget::kExperimentName, "Experiment1"},
                 {trv_widget::kSubjectName, "Anonymous"},
                 {trv_widget::kPredictorPositionGain, "1.0"},
                 {trv_widget::kPredictorVelocityGain, "1.0"},
                 {trv_widget::kPredictorAccelerationGain, "1.0"},
                 {trv_widget::kMouseGain, "1.0"},
                 {trv_widget::kJoystickGain, "1.0"},
                 {trv_widget::kKeyboardGain, "1.0"},
                 {trv_widget::kInputDelay, "0.0"}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(FindBuilt(entry.name))), entry.text);
  }
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt(trv_widget::kFullScreen))));
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt(trv_widget::kNoPredictor))));
  EXPECT_FALSE(
      gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt(trv_widget::kAverageRuns))));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(FindBuilt(trv_widget::kWindow))), "Tarvik");
  GtkNotebook* pages = GTK_NOTEBOOK(FindBuilt(trv_widget::kNotebook));
  // Fatal, because the loop below asks for pages 0 to 4 and indexes the five tab names with them.
  ASSERT_EQ(gtk_notebook_get_n_pages(pages), 5);
  const char* tabs[] = {"General", "System", "FoFu", "Input", "Output"};
  for (int page = 0; page < 5; ++page) {
    EXPECT_STREQ(gtk_notebook_get_tab_label_text(pages, gtk_notebook_get_nth_page(pages, page)),
                 tabs[page]);
  }
  // The tab label of page 3 must also be the widget registered under this name, not just a label
  // with the same text.
  EXPECT_EQ(gtk_notebook_get_tab_label(pages, gtk_notebook_get_nth_page(pages, 3)),
            FindBuilt("labelInputDevice_2"));
}

// Counts the emissions of a signal on a widget.
struct Emissions {
  // Count is static so that it fits a C callback, and it gets its object through the user data
  // pointer. Its two parameters suit signals that carry no arguments of their own, as "activate"
  // and "clicked" do here.
  int count = 0;
  static void Count(GtkWidget*, gpointer data) { ++static_cast<Emissions*>(data)->count; }
};

TEST_F(MainWindow, KeyboardShortcutsReachTheirMenuItemsAndToolButtons) {
  const struct {
    guint key;
    GdkModifierType modifiers;
    const char* name;
    const char* signal;
  } shortcuts[] = {
      {GDK_KEY_n, GDK_CONTROL_MASK, trv_widget::kMenuNew, "activate"},
      {GDK_KEY_o, GDK_CONTROL_MASK, trv_widget::kMenuOpen, "activate"},
      {GDK_KEY_s, GDK_CONTROL_MASK, trv_widget::kMenuSave, "activate"},
      {GDK_KEY_s, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), trv_widget::kMenuSaveAs,
       "activate"},
      {GDK_KEY_q, GDK_CONTROL_MASK, trv_widget::kMenuQuit, "activate"},
      {GDK_KEY_F5, GdkModifierType(0), trv_widget::kToolRun, "clicked"},
      {GDK_KEY_p, GDK_CONTROL_MASK, trv_widget::kToolShowPlot, "clicked"},
  };
  // Ctrl+S and Ctrl+Shift+S share the key value and differ only in the modifiers, so these two
  // rows also show that the modifiers pick the right item.
  for (const auto& shortcut : shortcuts) {
    SCOPED_TRACE(shortcut.name);
    Emissions emissions;
    GtkWidget* target = Find(shortcut.name);
    // The window's own handlers are held back: the test counts that the key reaches the
    // control, not what the action does (a run, a file chooser, Quit's question), which the
    // tests of each action check.
    const guint signal = g_signal_lookup(shortcut.signal, G_OBJECT_TYPE(target));
    std::vector<gulong> held;
    const GSignalMatchType unblocked =
        GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    // Blocking a handler takes it out of the unblocked ones, so each search finds the next and the
    // loop ends with id 0. Without the unblocked flag the first handler would be found forever.
    while (const gulong id =
               g_signal_handler_find(target, unblocked, signal, 0, nullptr, nullptr, nullptr)) {
      g_signal_handler_block(target, id);
      held.push_back(id);
    }
    EXPECT_FALSE(held.empty()) << "the control has an action";
    // Connected after the loop, which would otherwise have blocked the counter as well.
    const gulong handler =
        g_signal_connect(target, shortcut.signal, G_CALLBACK(Emissions::Count), &emissions);
    EXPECT_TRUE(
        gtk_accel_groups_activate(G_OBJECT(program.Window()), shortcut.key, shortcut.modifiers));
    // Pending events are handled while the counter is connected and the window's handlers are
    // still blocked, so a late emission is counted and starts no action.
    ProcessPendingEvents();
    // The counter points to a local of this round, so it must be disconnected before the round
    // ends.
    g_signal_handler_disconnect(target, handler);
    // Blocks are counted by GLib, so each handler gets exactly one unblock for its one block.
    for (gulong id : held) g_signal_handler_unblock(target, id);
    EXPECT_EQ(emissions.count, 1);
  }
}

}  // namespace
