// The main window as the handlers find it: every name of the layout reachable through
// lookup_widget from any widget of the window, and the lists, ranges and shortcuts whose
// order and limits the handlers rely on.
#include "gui/main_window/main_window.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/common/widget_lookup.h"
#include "gui/support/gui_program.h"

namespace {

// Checks the window in two states: the running program's window, reached through Find, and a
// second window straight from create_window1, reached through FindBuilt. Names, menu items and
// shortcuts are tested on the first, because they need the window as the handlers use it. Starting
// texts, list entries and ranges are tested on the second, where start-up has not yet put the
// experiment's values in. The tests are mostly tables walked by a loop, with SCOPED_TRACE naming
// the row that failed.
struct NamedKind {
  const char* name;
  // Holds the get_type function rather than its result: GTK registers a type on the first call of
  // that function, so the call is left to the test body, which runs after the fixture has asserted
  // that the program started.
  GType (*type)();
};

// Every name the layout gives, with the kind of widget the handlers treat it as.
const std::vector<NamedKind>& LayoutNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid for callers that loop over it.
  static const std::vector<NamedKind> names = {
      {"window1", gtk_window_get_type},
      {"vbox1", gtk_vbox_get_type},
      {"menubar1", gtk_menu_bar_get_type},
      {"toolbar1", gtk_toolbar_get_type},
      {"hbox1", gtk_hbox_get_type},
      {"hbox2", gtk_hbox_get_type},
      {"notebook2", gtk_notebook_get_type},
      {"statusbar1", gtk_statusbar_get_type},
      {"menuitem4", gtk_menu_item_get_type},
      {"menuitem4_menu", gtk_menu_get_type},
      {"new1", gtk_image_menu_item_get_type},
      {"open1", gtk_image_menu_item_get_type},
      {"save1", gtk_image_menu_item_get_type},
      {"save_as1", gtk_image_menu_item_get_type},
      {"separatormenuitem1", gtk_separator_menu_item_get_type},
      {"quit1", gtk_image_menu_item_get_type},
      {"menuitem7", gtk_menu_item_get_type},
      {"menuitem7_menu", gtk_menu_get_type},
      {"about1", gtk_menu_item_get_type},
      {"bToolNew", gtk_tool_button_get_type},
      {"separatortoolitem1", gtk_separator_tool_item_get_type},
      {"bToolOpen", gtk_tool_button_get_type},
      {"bToolSave", gtk_tool_button_get_type},
      {"bToolSaveAs", gtk_tool_button_get_type},
      {"separatortoolitem2", gtk_separator_tool_item_get_type},
      {"bToolRun", gtk_tool_button_get_type},
      {"bToolShowPlot", gtk_tool_button_get_type},
      {"toolitem1", gtk_tool_item_get_type},
      {"vseparator1", gtk_vseparator_get_type},
      {"labelInputDevice_2", gtk_label_get_type},
      // General
      {"vbox4", gtk_vbox_get_type},
      {"frame1", gtk_frame_get_type},
      {"fixed3", gtk_fixed_get_type},
      {"frame2", gtk_frame_get_type},
      {"fixed4", gtk_fixed_get_type},
      {"tbExperimentName", gtk_entry_get_type},
      {"tbSubjectName", gtk_entry_get_type},
      {"hseparator11", gtk_hseparator_get_type},
      {"cbSysType", gtk_combo_box_get_type},
      {"cbSysDim", gtk_combo_box_get_type},
      {"lblRunCount", gtk_label_get_type},
      {"cbAverageRuns", gtk_check_button_get_type},
      {"hseparator12", gtk_hseparator_get_type},
      {"cbInputDevice", gtk_combo_box_get_type},
      {"hseparator13", gtk_hseparator_get_type},
      {"cbGraphicsRes", gtk_combo_box_get_type},
      {"chkFullScreen", gtk_check_button_get_type},
      {"sbExperimentTime", gtk_spin_button_get_type},
      {"lblSamplingTime", gtk_label_get_type},
      {"lblSamplingCount", gtk_label_get_type},
      {"lblDataSize", gtk_label_get_type},
      {"cbSysFreq", gtk_combo_box_get_type},
      {"cbGraphicsFreq", gtk_combo_box_get_type},
      // System
      {"frame3", gtk_frame_get_type},
      {"fixed5", gtk_fixed_get_type},
      {"cbSysType_2", gtk_combo_box_get_type},
      {"cbSysDim_2", gtk_combo_box_get_type},
      {"hseparator16", gtk_hseparator_get_type},
      {"tbHorNumHs", gtk_label_get_type},
      {"hseparator3", gtk_hseparator_get_type},
      {"tbHorDenomHs", gtk_label_get_type},
      {"bEditHorHs", gtk_button_get_type},
      {"bDefaultHorHs", gtk_button_get_type},
      {"bSameHorHs", gtk_button_get_type},
      {"tbVertNumHs", gtk_label_get_type},
      {"hseparator4", gtk_hseparator_get_type},
      {"tbVertDenomHs", gtk_label_get_type},
      {"bEditVertHs", gtk_button_get_type},
      {"bDefaultVertHs", gtk_button_get_type},
      {"bSameVertHs", gtk_button_get_type},
      {"hseparator17", gtk_hseparator_get_type},
      {"cbPredictorOrder", gtk_combo_box_get_type},
      {"chkNoPredictor", gtk_check_button_get_type},
      {"tbPredPosGain", gtk_entry_get_type},
      {"bPredVelGain", gtk_entry_get_type},
      {"tbPredAccGain", gtk_entry_get_type},
      {"hseparator19", gtk_hseparator_get_type},
      {"sbTargetSize", gtk_spin_button_get_type},
      {"sbStepTargMaxSize", gtk_spin_button_get_type},
      {"sbStepTargMinSize", gtk_spin_button_get_type},
      {"sbStepMaxDist", gtk_spin_button_get_type},
      {"sbStepMinDist", gtk_spin_button_get_type},
      {"sbStepRepeats", gtk_spin_button_get_type},
      {"sbStepToT", gtk_spin_button_get_type},
      // FoFu
      {"frame5", gtk_frame_get_type},
      {"fixed10", gtk_fixed_get_type},
      {"fixed12", gtk_fixed_get_type},
      {"tvFoFuHorList", gtk_tree_view_get_type},
      {"scrolledwindow5", gtk_scrolled_window_get_type},
      {"viewport1", gtk_viewport_get_type},
      {"scrolledwindow6", gtk_scrolled_window_get_type},
      {"bFoFuHorEdit", gtk_button_get_type},
      {"bFoFuHorShow", gtk_button_get_type},
      {"bFoFuHorDefaultList", gtk_button_get_type},
      {"bFoFuHorSame", gtk_button_get_type},
      {"bFoFuHorRnd", gtk_button_get_type},
      {"vseparator2", gtk_vseparator_get_type},
      {"tvFoFuVertList", gtk_tree_view_get_type},
      {"scrolledwindow7", gtk_scrolled_window_get_type},
      {"scrolledwindow8", gtk_scrolled_window_get_type},
      {"bFoFuVertEdit", gtk_button_get_type},
      {"bFoFuVertShow", gtk_button_get_type},
      {"bFoFuVertDefaultList", gtk_button_get_type},
      {"bFoFuVertSame", gtk_button_get_type},
      {"bFoFuVertRnd", gtk_button_get_type},
      // Input
      {"frame4", gtk_frame_get_type},
      {"fixed6", gtk_fixed_get_type},
      {"cbInputDevice_2", gtk_combo_box_get_type},
      {"tbMouseGain", gtk_entry_get_type},
      {"bDefaultMouseGain", gtk_button_get_type},
      {"tbMouseNumHs", gtk_label_get_type},
      {"hseparator5", gtk_hseparator_get_type},
      {"tbMouseDenomHs", gtk_label_get_type},
      {"bEditMouseHs", gtk_button_get_type},
      {"bDefaultMouseHs", gtk_button_get_type},
      {"tbJoyGain", gtk_entry_get_type},
      {"bDefaultJoyGain", gtk_button_get_type},
      {"bCalibrateJoy", gtk_button_get_type},
      {"tbJoyNumHs", gtk_label_get_type},
      {"hseparator6", gtk_hseparator_get_type},
      {"tbJoyDenomHs", gtk_label_get_type},
      {"bEditJoyHs", gtk_button_get_type},
      {"bDefaultJoyHs", gtk_button_get_type},
      {"tbKeyGain", gtk_entry_get_type},
      {"bDefaultKeyGain", gtk_button_get_type},
      {"tbKeyNumHs", gtk_label_get_type},
      {"hseparator7", gtk_hseparator_get_type},
      {"tbKeyDenomHs", gtk_label_get_type},
      {"bEditKeyHs", gtk_button_get_type},
      {"bDefaultKeyHs", gtk_button_get_type},
      {"tbInputDelay", gtk_entry_get_type},
      // Output
      {"vbox9", gtk_vbox_get_type},
      {"hbox3", gtk_hbox_get_type},
      {"fixed15", gtk_fixed_get_type},
      {"notebook3", gtk_notebook_get_type},
      {"fixed17", gtk_fixed_get_type},
      {"cbOutStatDim", gtk_combo_box_get_type},
      {"frame7", gtk_frame_get_type},
      {"frame8", gtk_frame_get_type},
      {"lblOutRecTime", gtk_label_get_type},
      {"lblOutSampFreq", gtk_label_get_type},
      {"lblOutScore", gtk_label_get_type},
      {"lblOutTargSize", gtk_label_get_type},
      {"lblOutTargTime", gtk_label_get_type},
      {"lblOutTargPerc", gtk_label_get_type},
      {"lblOutMeanErr", gtk_label_get_type},
      {"lblOutMeanInp", gtk_label_get_type},
      {"lblOutMeanVelInp", gtk_label_get_type},
      {"lblOutStdErr", gtk_label_get_type},
      {"lblOutStdInp", gtk_label_get_type},
      {"lblOutStdVelInp", gtk_label_get_type},
      {"lblOutRMSErr", gtk_label_get_type},
      {"lblOutRMSInp", gtk_label_get_type},
      {"lblOutRMSVelInp", gtk_label_get_type},
      {"fixed18", gtk_fixed_get_type},
      {"cbOutAnalyseDim", gtk_combo_box_get_type},
      {"frame9", gtk_frame_get_type},
      {"bOutShowPlot", gtk_button_get_type},
      {"tvOutNumerical", gtk_tree_view_get_type},
      {"bOutSaveAs", gtk_button_get_type},
      {"bOutSaveMat", gtk_button_get_type},
      {"fixed19", gtk_fixed_get_type},
      {"tvOutRaw", gtk_tree_view_get_type},
      {"bOutRawSaveAs", gtk_button_get_type},
      {"bOutRawSaveMatlab", gtk_button_get_type},
  };
  return names;
}

// The window a widget is packed into, through the items that menus hang on.
GtkWidget* HoldingWindow(GtkWidget* widget) {
  // Stops at the first window met, so a window yields itself and a widget whose chain of parents
  // ends without one yields null.
  while (widget != nullptr && !GTK_IS_WINDOW(widget)) {
    // A menu's parent is the popup window GTK makes for it, not the item that opens it. Without
    // the step to the attach widget, a menu entry such as quit1 would end at that popup; with it,
    // the walk goes from the entry to its menu, to the item holding the menu, to the menu bar and
    // up to the main window.
    widget = GTK_IS_MENU(widget) ? gtk_menu_get_attach_widget(GTK_MENU(widget))
                                 : gtk_widget_get_parent(widget);
  }
  return widget;
}

// Googletest makes a new fixture object for each test, so each one gets its own started program
// and no built window. Changes that one test makes to widgets therefore do not reach the next.
class MainWindow : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the bodies can use
  // program.Window() without checking the start again. TearDown still runs, which is why it has to
  // cope with a null built_.
  void SetUp() override { ASSERT_TRUE(program.started); }
  // GTK itself keeps a reference to a toplevel window, so the extra window has to be destroyed
  // explicitly. This happens before the members are destructed, while program still exists.
  void TearDown() override {
    if (built_ != nullptr) gtk_widget_destroy(built_);
  }
  // Searches the running program's window, whose widgets already show the experiment's settings.
  // Use FindBuilt to check the values that the layout itself gives.
  GtkWidget* Find(const char* name) { return lookup_widget(program.Window(), name); }
  // The window as its builder leaves it, before start-up fills it from the experiment.
  GtkWidget* FindBuilt(const char* name) {
    // Made on the first lookup and then reused within the test. Later lookups see the same
    // widgets, so pointers can be compared, but a value set on one of them also stays set.
    if (built_ == nullptr) built_ = create_window1();
    return lookup_widget(built_, name);
  }
  TestProgram program;

 private:
  GtkWidget* built_ = nullptr;
};

// Reads column 0 of the model behind the list, from first row to last, so the position in the
// result equals the index that gtk_combo_box_get_active reports for that entry.
std::vector<std::string> ComboEntries(GtkWidget* combo) {
  std::vector<std::string> entries;
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
  GtkTreeIter row;
  // The row iterator is valid only while these calls return TRUE. An empty model fails at the
  // first call and gives an empty vector.
  for (gboolean more = gtk_tree_model_get_iter_first(model, &row); more;
       more = gtk_tree_model_iter_next(model, &row)) {
    gchar* text = nullptr;
    // For a string column GTK hands out a new copy, which g_free releases below; the -1 ends the
    // list of column and pointer pairs.
    gtk_tree_model_get(model, &row, 0, &text, -1);
    // A std::string cannot be made from a null pointer, so a cell without text is recorded as an
    // empty entry. It still takes its place, which keeps later indices right.
    entries.push_back(text == nullptr ? "" : text);
    g_free(text);
  }
  return entries;
}

// Repeats each lookup from three starting points, because handlers receive whichever widget
// emitted the signal: the window, an entry inside a menu, or a control nested several containers
// deep.
TEST_F(MainWindow, EveryLayoutNameIsFoundFromTheWindowAMenuItemAndADeepWidget) {
  GtkWidget* window = program.Window();
  GtkWidget* menuItem = Find("quit1");
  GtkWidget* deep = Find("tbKeyDenomHs");  // in a fixed, an alignment, a frame, a page, ...
  // Both widgets are starting points for the lookups in the loop, so a missing one ends the test
  // here instead of failing once for each name.
  ASSERT_NE(menuItem, nullptr);
  ASSERT_NE(deep, nullptr);
  for (const NamedKind& entry : LayoutNames()) {
    SCOPED_TRACE(entry.name);
    GtkWidget* widget = lookup_widget(window, entry.name);
    // A missing name ends the whole test, whereas the EXPECT checks below let the loop go on to
    // the remaining names.
    ASSERT_NE(widget, nullptr);
    // Derived types pass as well: a spin button would satisfy gtk_entry_get_type. The table thus
    // states what a handler may cast to, not the exact class.
    EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(widget, entry.type()));
    // Compares pointers, so a second widget registered under the same name elsewhere would not
    // pass.
    EXPECT_EQ(lookup_widget(menuItem, entry.name), widget);
    EXPECT_EQ(lookup_widget(deep, entry.name), widget);
    // GTK returns the type's name, such as GtkLabel, for a widget that was given none, so this
    // shows that the widget itself carries the layout name.
    EXPECT_STREQ(gtk_widget_get_name(widget), entry.name);
    // Registered and also really packed into this window.
    EXPECT_EQ(HoldingWindow(widget), window);
  }
}

TEST_F(MainWindow, AnUnknownNameIsNullWithTheWarning) {
  // Must exist before the lookup, so that the warning raised by it is recorded.
  WarningRecorder warnings;
  EXPECT_EQ(lookup_widget(Find("tbSubjectName"), "tbNoSuchWidget"), nullptr);
  // Fatal because the next line reads element 0; the count also shows that one failed lookup warns
  // once.
  ASSERT_EQ(warnings.messages.size(), 1u);
  EXPECT_EQ(warnings.messages[0], "Widget not found: tbNoSuchWidget");
}

TEST_F(MainWindow, ListsOfferTheirEntriesInOrderWithNoneSelected) {
  // Entries shared by two lists are written once, so cbSysType and cbSysType_2 are held to the
  // same order and one index means the same task in both. The same goes for the devices and the
  // rates.
  const std::vector<std::string> tasks = {"Following, Pursuit", "Following, Compensatory",
                                          "Disturbance, Compensatory", "Step Response"};
  const std::vector<std::string> devices = {"Mouse", "Joystick", "Keyboard"};
  const std::vector<std::string> rates = {"100", "80", "75", "50", "35", "25", "20", "10", "5"};
  const std::vector<std::string> directions = {"Horizontal Direction", "Vertical Direction"};
  const struct {
    const char* name;
    std::vector<std::string> entries;
  } lists[] = {
      {"cbSysType", tasks},
      {"cbSysType_2", tasks},
      {"cbSysDim", {"Horizontal", "Vertical", "Horizontal & Vertical"}},
      {"cbSysDim_2", {"Horizontal", "Vertical ", "Horizontal & Vertical"}},
      {"cbInputDevice", devices},
      {"cbInputDevice_2", devices},
      {"cbGraphicsRes", {"Maximum", "1280x1024", "1024x768", "800x600", "640x480", "320x240"}},
      {"cbSysFreq", rates},
      {"cbGraphicsFreq", rates},
      {"cbPredictorOrder", {"Zeroth Order", "First Order", "Second Order"}},
      {"cbOutStatDim", {"Horizontal Direction", "Vertical Direction", ""}},
      {"cbOutAnalyseDim", directions},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    GtkWidget* combo = FindBuilt(list.name);
    ASSERT_NE(combo, nullptr);
    // Vector equality covers number, order and exact text together, so an entry added, moved or
    // reworded in the layout fails here.
    EXPECT_EQ(ComboEntries(combo), list.entries);
    // GTK reports -1 when no row is chosen. Code that uses the index before start-up has set a
    // choice has to expect it.
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)), -1);
    // Only a choice: text typed into a list ("Compensatoryxyz") would be no entry of it.
    EXPECT_FALSE(GTK_IS_ENTRY(gtk_bin_get_child(GTK_BIN(combo))));
  }
}

TEST_F(MainWindow, SpinButtonsHoldTheirRangesAndDecimals) {
  const struct {
    const char* name;
    // The limits and step belong to the button's adjustment, while value is what the button holds
    // as built. They are compared as doubles to within a few units in the last place, since steps
    // such as 0.005 have no exact binary form.
    double value, lower, upper, step;
    // Fixes how the value is written as text: 0.2 with two digits is shown as 0.20, and 2 with one
    // digit as 2.0.
    unsigned digits;
    const char* shown;
  } spins[] = {
      {"sbExperimentTime", 30, 10, 1400, 10, 0, "30"},
      {"sbTargetSize", 0.005, 0.005, 1, 0.005, 3, "0.005"},
      {"sbStepTargMaxSize", 0.2, 0.01, 1, 0.01, 2, "0.20"},
      {"sbStepTargMinSize", 0.1, 0.01, 1, 0.01, 2, "0.10"},
      {"sbStepMaxDist", 1, 0.25, 1, 0.05, 2, "1.00"},
      {"sbStepMinDist", 0.25, 0.25, 1, 0.05, 2, "0.25"},
      {"sbStepRepeats", 3, 3, 30, 1, 0, "3"},
      {"sbStepToT", 2, 1, 5, 0.5, 1, "2.0"},
  };
  for (const auto& spin : spins) {
    SCOPED_TRACE(spin.name);
    GtkSpinButton* button = GTK_SPIN_BUTTON(FindBuilt(spin.name));
    GtkAdjustment* range = gtk_spin_button_get_adjustment(button);
    // The built values have to be read before the calls further down push the button to its
    // limits, because the window is shared by the rest of the test.
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.value);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_lower(range), spin.lower);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_upper(range), spin.upper);
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_step_increment(range), spin.step);
    EXPECT_EQ(gtk_spin_button_get_digits(button), spin.digits);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(button)), spin.shown);
    // Both limits can be reached and nothing beyond them.
    gtk_spin_button_set_value(button, spin.upper + 1000);
    // GTK clamps a value that is set from code: for sbExperimentTime, 1400 + 1000 = 2400 comes
    // back as 1400.
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.upper);
    // The same at the lower end, where 10 - 1000 = -990 comes back as 10. The button is left at
    // its lower limit afterwards.
    gtk_spin_button_set_value(button, spin.lower - 1000);
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(button), spin.lower);
  }
  // The experiment time moves in whole steps of 10 s.
  GtkSpinButton* time = GTK_SPIN_BUTTON(FindBuilt("sbExperimentTime"));
  // Stands for typing: changing the entry's text does not change the button's value until the text
  // is read by the update below.
  gtk_entry_set_text(GTK_ENTRY(time), "47");
  gtk_spin_button_update(time);
  // Steps are counted from the lower limit: (47 - 10) / 10 = 3.7 rounds to 4 steps, and 10 + 4 *
  // 10 = 50.
  EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(time), 50);
}

TEST_F(MainWindow, EntriesAndSwitchesStartAsTheExperimentIsNotYetShown) {
  const struct {
    const char* name;
    // Compared as text and not as a number, so 1.0 and 1 would count as different.
    const char* text;
  } entries[] = {{"tbExperimentName", "Experiment1"},
                 {"tbSubjectName", "Anonymous"},
                 {"tbPredPosGain", "1.0"},
                 {"bPredVelGain", "1.0"},
                 {"tbPredAccGain", "1.0"},
                 {"tbMouseGain", "1.0"},
                 {"tbJoyGain", "1.0"},
                 {"tbKeyGain", "1.0"},
                 {"tbInputDelay", "0.0"}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(FindBuilt(entry.name))), entry.text);
  }
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt("chkFullScreen"))));
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt("chkNoPredictor"))));
  EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindBuilt("cbAverageRuns"))));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(FindBuilt("window1"))), "Tarvik");
  GtkNotebook* pages = GTK_NOTEBOOK(FindBuilt("notebook2"));
  // Fatal because the loop and the check after it ask for pages by index, and GTK returns null for
  // an index past the last page.
  ASSERT_EQ(gtk_notebook_get_n_pages(pages), 5);
  // Listed in page order, so inserting or moving a tab changes which index each page has and fails
  // here.
  const char* tabs[] = {"General", "System", "FoFu", "Input", "Output"};
  for (int page = 0; page < 5; ++page) {
    EXPECT_STREQ(gtk_notebook_get_tab_label_text(pages, gtk_notebook_get_nth_page(pages, page)),
                 tabs[page]);
  }
  // Page indices start at 0, so 3 is the Input page. Its tab label must be the very widget that
  // handlers find as labelInputDevice_2, which is why pointers are compared and both come from the
  // same built window.
  EXPECT_EQ(gtk_notebook_get_tab_label(pages, gtk_notebook_get_nth_page(pages, 3)),
            FindBuilt("labelInputDevice_2"));
}

// Counts the emissions of a signal on a widget.
struct Emissions {
  int count = 0;
  // Static because GTK calls a plain function and passes the object back as data. Its parameters
  // fit both signals used below, activate and clicked, which send the widget and the data and
  // nothing else.
  static void Count(GtkWidget*, gpointer data) { ++static_cast<Emissions*>(data)->count; }
};

TEST_F(MainWindow, KeyboardShortcutsReachTheirMenuItemsAndToolButtons) {
  const struct {
    guint key;
    // Tells save1 and save_as1 apart, since both use the key s. Combining two flags gives an
    // integer in C++, hence the casts in the table.
    GdkModifierType modifiers;
    const char* name;
    // Menu items announce their use with activate and tool buttons with clicked, so the signal to
    // count depends on the row.
    const char* signal;
  } shortcuts[] = {
      {GDK_KEY_n, GDK_CONTROL_MASK, "new1", "activate"},
      {GDK_KEY_o, GDK_CONTROL_MASK, "open1", "activate"},
      {GDK_KEY_s, GDK_CONTROL_MASK, "save1", "activate"},
      {GDK_KEY_s, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), "save_as1", "activate"},
      {GDK_KEY_q, GDK_CONTROL_MASK, "quit1", "activate"},
      {GDK_KEY_F5, GdkModifierType(0), "bToolRun", "clicked"},
      {GDK_KEY_p, GDK_CONTROL_MASK, "bToolShowPlot", "clicked"},
  };
  for (const auto& shortcut : shortcuts) {
    SCOPED_TRACE(shortcut.name);
    // One counter for each row, starting at 0. It lives on the stack, so the handler that points
    // to it has to be disconnected before the iteration ends.
    Emissions emissions;
    GtkWidget* target = Find(shortcut.name);
    // The window's own handlers are held back: the test counts that the key reaches the
    // control, not what the action does (a run, a file chooser, Quit's question), which the
    // tests of each action check.
    const guint signal = g_signal_lookup(shortcut.signal, G_OBJECT_TYPE(target));
    // Remembers exactly the handlers blocked here, so that the same ones are released afterwards.
    std::vector<gulong> held;
    // Matching by signal and by not being blocked makes the search ignore the detail, closure,
    // function and data arguments. It also ends the loop: a handler just blocked no longer
    // matches, so each search finds the next one, until 0 means none is left.
    const GSignalMatchType unblocked =
        GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    while (const gulong id =
               g_signal_handler_find(target, unblocked, signal, 0, nullptr, nullptr, nullptr)) {
      g_signal_handler_block(target, id);
      held.push_back(id);
    }
    // Without a handler the shortcut would reach a control that does nothing, and the count alone
    // could not show that.
    EXPECT_FALSE(held.empty()) << "the control has an action";
    // Connected after the blocking loop on purpose. Connected earlier, the counter would be found
    // and blocked like the others and would stay at 0.
    const gulong handler =
        g_signal_connect(target, shortcut.signal, G_CALLBACK(Emissions::Count), &emissions);
    // Goes through the accelerator groups attached to the window, so no key event or keyboard
    // focus is needed. The result is TRUE when some accelerator took the key.
    EXPECT_TRUE(
        gtk_accel_groups_activate(G_OBJECT(program.Window()), shortcut.key, shortcut.modifiers));
    // Whatever the shortcut left queued runs now, while the real handlers are still blocked and
    // the counter is still connected.
    ProcessPendingEvents();
    g_signal_handler_disconnect(target, handler);
    // GLib counts blocks, so one unblock for each remembered id restores the state before the
    // loop.
    for (gulong id : held) g_signal_handler_unblock(target, id);
    // Exactly one: 0 would mean the key went to another control, and 2 that the shortcut fires
    // twice.
    EXPECT_EQ(emissions.count, 1);
  }
}

}  // namespace
