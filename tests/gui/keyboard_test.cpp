// The windows without a mouse: Escape leaves About and both editors as Cancel does, lists
// offer choices only, and Tab reaches every control once, tool bar buttons included.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/windows_fixture.h"
#include "numerics/matrix.h"

namespace {

void PressKey(GtkWidget* window, guint keyval) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.keyval = keyval;
  gtk_widget_event(window, event);
  gdk_event_free(event);
}

// The named control a focused widget belongs to (the combo box of its button, the tool
// button of its inner button); empty when none is registered on window.
std::string ControlOf(GtkWidget* window, GtkWidget* widget) {
  for (GtkWidget* w = widget; w != nullptr && w != window; w = gtk_widget_get_parent(w)) {
    const char* name = gtk_widget_get_name(w);
    if (name != nullptr && g_object_get_data(G_OBJECT(window), name) == w) return name;
  }
  return "";
}

void CollectFocusable(GtkWidget* widget, std::vector<GtkWidget*>& found) {
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_sensitive(widget)) return;
  // Menus are reached with F10 and their access keys, not with Tab.
  if (GTK_IS_MENU_BAR(widget)) return;
  // A scrolled window takes the focus only when nothing inside it does.
  if (gtk_widget_get_can_focus(widget) && !GTK_IS_SCROLLED_WINDOW(widget)) found.push_back(widget);
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          CollectFocusable(child, *static_cast<std::vector<GtkWidget*>*>(data));
        },
        &found);
  }
}

// Controls Tab visits in one round of the window (it starts over after the last), by how
// often.
std::map<std::string, int> TabChain(GtkWidget* window) {
  std::map<std::string, int> visits;
  // The window as the active one, as after the user clicked it: only there does a focused
  // widget know it has the focus (the test display has no window manager to say so).
  GdkEvent* focusIn = gdk_event_new(GDK_FOCUS_CHANGE);
  focusIn->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  focusIn->focus_change.in = TRUE;
  gtk_widget_send_focus_change(window, focusIn);
  gdk_event_free(focusIn);
  gtk_window_set_focus(GTK_WINDOW(window), nullptr);
  GtkWidget* first = nullptr;
  for (int step = 0; step < 400; ++step) {
    gtk_widget_child_focus(window, GTK_DIR_TAB_FORWARD);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus == nullptr || focus == first) break;
    if (first == nullptr) first = focus;
    ++visits[ControlOf(window, focus)];
  }
  return visits;
}

// Every control of window that can take the focus now is visited exactly once.
void ExpectEachControlOnce(GtkWidget* window, const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<GtkWidget*> focusable;
  CollectFocusable(window, focusable);
  const std::map<std::string, int> visits = TabChain(window);
  ASSERT_FALSE(visits.empty());
  for (GtkWidget* widget : focusable) {
    const std::string control = ControlOf(window, widget);
    const auto found = visits.find(control);
    EXPECT_TRUE(found != visits.end())
        << control << " (" << G_OBJECT_TYPE_NAME(widget) << ") is not reached by Tab";
  }
  for (const auto& visit : visits) {
    EXPECT_EQ(visit.second, 1) << "Tab stops " << visit.second << " times at \"" << visit.first
                               << "\"";
  }
}

class Keyboard : public WindowsTest {};

TEST_F(Keyboard, EscapeLeavesAboutAndBothEditorsAsCancelDoes) {
  TrvShowAboutWindow(State());
  Settle();
  ASSERT_NE(State().aboutWindow, nullptr);
  PressKey(State().aboutWindow, GDK_KEY_Escape);
  Settle();
  EXPECT_EQ(State().aboutWindow, nullptr);

  const std::string before = Experiment().ToString();
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysVertHs"));
  GtkWidget* editor = State().transferFunctionEditor;
  gtk_entry_set_text(GTK_ENTRY(Find(editor, "tbTFEditInputNum")), "7");
  Settle();
  PressKey(editor, GDK_KEY_Escape);
  Settle();
  EXPECT_EQ(State().transferFunctionEditor, nullptr);
  EXPECT_EQ(refreshes, 0) << "Escape applied the editor";

  ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 2));
  editor = State().forcingFunctionEditor;
  Settle();
  PressKey(editor, GDK_KEY_Escape);
  Settle();
  EXPECT_EQ(State().forcingFunctionEditor, nullptr);
  EXPECT_EQ(refreshes, 0) << "Escape applied the editor";
  EXPECT_EQ(Experiment().ToString(), before);
}

TEST_F(Keyboard, ListsOfferChoicesOnly) {
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "MouseHs"));
  ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 1));
  for (GtkWidget* window :
       {State().mainWindow, State().transferFunctionEditor, State().forcingFunctionEditor}) {
    std::vector<GtkWidget*> all;
    CollectFocusable(window, all);
    std::vector<GtkWidget*> widgets;
    gtk_container_forall(
        GTK_CONTAINER(window),
        [](GtkWidget* child, gpointer data) {
          static_cast<std::vector<GtkWidget*>*>(data)->push_back(child);
        },
        &widgets);
    // Every combo box of the window, found through the names of its focusable parts.
    for (GtkWidget* widget : all) {
      for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
        if (!GTK_IS_COMBO_BOX(w)) continue;
        EXPECT_FALSE(GTK_IS_ENTRY(gtk_bin_get_child(GTK_BIN(w)))) << gtk_widget_get_name(w);
      }
    }
  }
}

TEST_F(Keyboard, TabReachesEveryControlOnceOnEveryPage) {
  // Both axes, so that no control is greyed out of the chain.
  Experiment().GetGeneralSettings()->SetDimension(3);
  State().refreshMainWindow = nullptr;
  GtkWidget* window = State().mainWindow;
  GtkNotebook* pages = GTK_NOTEBOOK(Find(window, trv_widget::kNotebook));
  GtkNotebook* results = GTK_NOTEBOOK(Find(window, trv_widget::kResultsNotebook));
  for (int page = 0; page < gtk_notebook_get_n_pages(pages); ++page) {
    gtk_notebook_set_current_page(pages, page);
    const int subpages = page == 4 ? gtk_notebook_get_n_pages(results) : 1;
    for (int subpage = 0; subpage < subpages; ++subpage) {
      if (page == 4) gtk_notebook_set_current_page(results, subpage);
      Settle();
      ExpectEachControlOnce(window, "page " + std::to_string(page) + "." + std::to_string(subpage));
    }
  }
  const std::map<std::string, int> visits = TabChain(window);
  for (const char* button :
       {trv_widget::kToolNew, trv_widget::kToolOpen, trv_widget::kToolSave, trv_widget::kToolSaveAs,
        trv_widget::kToolRun, trv_widget::kToolShowPlot}) {
    EXPECT_EQ(visits.count(button), 1u) << button;
  }

  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysHorHs"));
  Settle();
  ExpectEachControlOnce(State().transferFunctionEditor, "transfer-function editor");
  ASSERT_TRUE(TrvOpenForcingFunctionEditor(State(), 1));
  Settle();
  ExpectEachControlOnce(State().forcingFunctionEditor, "forcing-function editor");
  State().openPlotWindowAt(State(), 2);
  Settle();
  ExpectEachControlOnce(State().plot.window, "plot window");
}

}  // namespace
