// The About window and the file dialogs: at most one of each kind, what their buttons do, the
// quit question, and a teardown with every window open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/dialogs/file_dialogs.h"
#include "gui/dialogs/message_dialogs.h"
#include "gui/support/gui_program.h"

namespace {

// Each test drives a freshly started program the way a user would: it activates menu items or
// clicks buttons, lets GTK work through its queued events, then reads the window pointers in the
// shared GUI state. An open window has a non-null pointer there, and closing it must set the
// pointer back to null.
class Dialogs : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the main
  // window without checking that the program started.
  void SetUp() override { ASSERT_TRUE(program.started); }
  GtkWidget* Find(const char* name) { return lookup_widget(program.Window(), name); }
  // The pending events are processed before returning, so windows opened by the handler exist and
  // can be counted by the next statement.
  void Activate(const char* item) {
    gtk_menu_item_activate(GTK_MENU_ITEM(Find(item)));
    ProcessPendingEvents();
  }
  TrvGuiState& State() { return program.program.State(); }
  TestProgram program;
};

// A fresh folder made the current one for the test, with an Experiments subfolder.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/tarvik-gui-XXXXXX";
    path = mkdtemp(pattern);
    previous = g_get_current_dir();
    g_mkdir_with_parents((path + "/Experiments").c_str(), 0755);
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  // The process leaves the folder before it is deleted, or later tests would run in a directory
  // that no longer exists. A ScratchFolder declared in a test body goes before the fixture's
  // program does.
  ~ScratchFolder() {
    EXPECT_EQ(chdir(previous.c_str()), 0);
    std::string command = "rm -rf '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string path;

 private:
  std::string previous;
};

// GTK returns null while the chooser has no folder yet. That becomes an empty string, which equals
// no expected path, so a WaitUntil around this call keeps waiting.
std::string CurrentFolder(GtkWidget* chooser) {
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
  std::string result = folder == nullptr ? "" : folder;
  g_free(folder);
  return result;
}

// Whether upper's own window lies above lower's among the windows of one parent, as GDK
// stacks them (top first); read from the window tree rather than from the screen's pixels,
// which another test's window may cover.
bool StackedAbove(GtkWidget* upper, GtkWidget* lower) {
  GdkWindow* upperWindow = gtk_widget_get_window(upper);
  GdkWindow* lowerWindow = gtk_widget_get_window(lower);
  // A widget that is not realized has no GDK window, and a widget without a window of its own
  // reports its parent's. Neither case has a stacking order to compare, so the answer is false.
  if (upperWindow == nullptr || lowerWindow == nullptr || upperWindow == lowerWindow) return false;
  GdkWindow* parent = gdk_window_get_parent(upperWindow);
  if (parent != gdk_window_get_parent(lowerWindow)) return false;
  // The first of the two windows met in the list decides. The list belongs to GDK and must not be
  // freed here.
  for (GList* child = gdk_window_peek_children(parent); child != nullptr; child = child->next) {
    if (child->data == upperWindow) return true;
    if (child->data == lowerWindow) return false;
  }
  return false;
}

TEST_F(Dialogs, AboutTwiceLeavesOneWindowAndItsButtonClosesIt) {
  Activate("about1");
  // The second activation has to find the window the first one opened; a handler that built
  // another would raise the count below to 2.
  Activate("about1");
  EXPECT_EQ(CountWindowsTitled("Tarvik: About"), 1);
  ASSERT_NE(State().aboutWindow, nullptr);

  // The button is drawn over the white picture, not hidden behind it.
  GtkWidget* about = State().aboutWindow;
  GtkWidget* ok = lookup_widget(about, "bAboutOk");
  ASSERT_NE(ok, nullptr);
  // The picture has an X window of its own: the button's must lie above it, or the picture
  // hides it.
  ProcessPendingEvents();
  EXPECT_TRUE(
      StackedAbove(lookup_widget(about, "eventboxAboutOk"), lookup_widget(about, "drawingarea2")))
      << "the OK button is hidden behind the picture";

  gtk_button_clicked(GTK_BUTTON(ok));
  ProcessPendingEvents();
  EXPECT_EQ(State().aboutWindow, nullptr);
  EXPECT_EQ(CountWindowsTitled("Tarvik: About"), 0);
}

TEST_F(Dialogs, OpenLoadsTheChosenExperimentFromTheExperimentsFolder) {
  ScratchFolder folder;
  TrvExperimentSettings saved;
  // The name differs from the one a new experiment has, so finding it in the controller later
  // proves that the file was read.
  saved.GetGeneralSettings()->SetExperimentName("Chosen");
  const std::string file = folder.path + "/Experiments/chosen.trv";
  ASSERT_EQ(saved.SaveToFile(file), 1);

  Activate("open1");
  Activate("open1");
  EXPECT_EQ(CountWindowsTitled("Tarvik: Load Experiment"), 1);
  GtkWidget* dialog = State().openDialog;
  ASSERT_NE(dialog, nullptr);
  // The chooser changes folder in the background, so the test waits for it before selecting a
  // file; selecting earlier could be undone by the pending change.
  EXPECT_TRUE(WaitUntil([&] { return CurrentFolder(dialog) == folder.path + "/Experiments"; }));
  ASSERT_TRUE(gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), file.c_str()));
  ProcessPendingEvents();
  gtk_button_clicked(GTK_BUTTON(lookup_widget(dialog, "bFileOpen")));
  ProcessPendingEvents();

  EXPECT_EQ(State().openDialog, nullptr);
  EXPECT_EQ(CountWindowsTitled("Tarvik: Load Experiment"), 0);
  EXPECT_EQ(
      program.program.Controller()->GetExperiment()->GetGeneralSettings()->GetExperimentName(),
      "Chosen");
  EXPECT_TRUE(program.messages.shown.empty());
}

TEST_F(Dialogs, CancelAndTheCloseBoxCloseWithoutActing) {
  ScratchFolder folder;
  bool acted = false;
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "cancel");
    // Both passes share one flag, and it is checked after the loop, so a callback from either way
    // of closing fails the test.
    TrvShowSaveDialog(State(), "Data", "Raw_data.m", [&](const std::string&) { acted = true; });
    GtkWidget* dialog = State().saveDialog;
    ASSERT_NE(dialog, nullptr);
    // No Data folder here: the dialog stays in the current one.
    EXPECT_TRUE(WaitUntil([&] { return CurrentFolder(dialog) == folder.path; }));
    if (closeBox) {
      GdkEvent* close = gdk_event_new(GDK_DELETE);
      // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
      // Without the extra reference the dialog would lose one that it still counts on.
      close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
      gtk_main_do_event(close);
      gdk_event_free(close);
    } else {
      gtk_button_clicked(GTK_BUTTON(lookup_widget(dialog, "bFileSaveCancel")));
    }
    ProcessPendingEvents();
    EXPECT_EQ(State().saveDialog, nullptr);
    EXPECT_EQ(CountWindowsTitled("Tarvik: Save Experiment/Data"), 0);
  }
  EXPECT_FALSE(acted);
}

TEST_F(Dialogs, SaveHandsOverTheProposedNameInTheChosenFolder) {
  ScratchFolder folder;
  // The folder must exist before the dialog opens, because a missing subfolder leaves the chooser
  // in the current folder, as the cancel test shows.
  g_mkdir_with_parents((folder.path + "/Data").c_str(), 0755);
  std::string chosen;
  TrvShowSaveDialog(State(), "Data", "Raw_data.m", [&](const std::string& path) { chosen = path; });
  GtkWidget* dialog = State().saveDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return CurrentFolder(dialog) == folder.path + "/Data"; }));
  gtk_button_clicked(GTK_BUTTON(lookup_widget(dialog, "bFileSave")));
  // The chooser first checks in the background whether the file exists.
  EXPECT_TRUE(WaitUntil([&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, folder.path + "/Data/Raw_data.m");
  EXPECT_EQ(State().saveDialog, nullptr);
}

// Ends a main loop that nobody else ended and records that in the caller's flag. Returning FALSE
// removes the timer after this one call.
gboolean GiveUp(gpointer data) {
  *static_cast<bool*>(data) = true;
  gtk_main_quit();
  return FALSE;
}

// Runs as an idle callback, so the menu item is activated from inside the running main loop, where
// quitting has a loop to end.
gboolean ChooseQuit(gpointer data) {
  gtk_menu_item_activate(GTK_MENU_ITEM(data));
  return FALSE;
}

TEST_F(Dialogs, QuitEndsTheMainLoopOnlyWhenTheUserAgrees) {
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "OK" : "Cancel");
    program.messages.answer = agree;
    program.messages.asked.clear();
    bool gaveUp = false;
    // gtk_main blocks until the loop ends, so both the menu choice and the time limit have to be
    // scheduled before it is entered.
    g_idle_add(ChooseQuit, Find("quit1"));
    const guint timeout = g_timeout_add(1500, GiveUp, &gaveUp);
    gtk_main();
    // A timer that fired has already removed itself, and removing it again would make GLib
    // complain. One that did not fire must go, or it would later write to a flag that is out of
    // scope and end the next pass's loop.
    if (!gaveUp) g_source_remove(timeout);
    // With Cancel the loop keeps running until the 1500 ms limit, so gaveUp is true; with OK the
    // loop ends first and it stays false.
    EXPECT_EQ(gaveUp, !agree);
    EXPECT_EQ(program.messages.asked,
              std::vector<std::string>{"Are you sure you want to quit Tarvik?"});
  }
}

TEST_F(Dialogs, TheCloseBoxAsksAndOnlyOkClosesTheWindow) {
  // Cancel has to come first: agreeing closes the main window, and the next pass would have no
  // window to send the event to.
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "OK" : "Cancel");
    program.messages.answer = agree;
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(program.Window())));
    gtk_main_do_event(close);
    gdk_event_free(close);
    ProcessPendingEvents();
    EXPECT_EQ(State().mainWindow == nullptr, agree);
  }
}

TEST_F(Dialogs, TeardownWithEveryWindowOpenLeavesNoWindowAndNoController) {
  Activate("about1");
  Activate("open1");
  // No file is chosen in this test, so the dialog needs no callback.
  TrvShowSaveDialog(State(), "Experiments", "x.trv", nullptr);
  ASSERT_NE(State().aboutWindow, nullptr);
  ASSERT_NE(State().openDialog, nullptr);
  ASSERT_NE(State().saveDialog, nullptr);
  program.program.Shutdown();
  EXPECT_EQ(program.program.Controller(), nullptr);
  EXPECT_EQ(State().mainWindow, nullptr);
  EXPECT_EQ(State().aboutWindow, nullptr);
  EXPECT_EQ(State().openDialog, nullptr);
  EXPECT_EQ(State().saveDialog, nullptr);
  GList* windows = gtk_window_list_toplevels();
  int left = 0;
  for (GList* item = windows; item != nullptr; item = item->next) {
    // Popup windows, such as those GTK makes for menus and tooltips, are also in this list and do
    // not count as windows left open.
    if (gtk_window_get_window_type(GTK_WINDOW(item->data)) == GTK_WINDOW_TOPLEVEL) ++left;
  }
  g_list_free(windows);
  EXPECT_EQ(left, 0);
}

// Answers the first modal message box that shows up, and notes what it said.
struct Answerer {
  GtkResponseType response;
  std::string text;
  GtkWindow* parent = nullptr;
  // A timer callback that runs inside the message box's own main loop while the test is blocked in
  // ask or show. The Answerer is passed by address, so it must outlive the timer, which ends once
  // a box has been answered.
  static gboolean Answer(gpointer data) {
    Answerer* self = static_cast<Answerer*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
      if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) {
        continue;
      }
      gchar* text = nullptr;
      g_object_get(item->data, "text", &text, nullptr);
      self->text = text == nullptr ? "" : text;
      g_free(text);
      // The parent is read before the response is sent, since answering may destroy the box.
      self->parent = gtk_window_get_transient_for(GTK_WINDOW(item->data));
      gtk_dialog_response(GTK_DIALOG(item->data), self->response);
      g_list_free(windows);
      return FALSE;
    }
    g_list_free(windows);
    return TRUE;  // not shown yet
  }
};

TEST_F(Dialogs, MessageBoxesShowTheTextOverTheMainWindowAndOnlyOkAgrees) {
  const TrvMessageDialogs boxes = TrvModalMessageDialogs(&State().mainWindow);
  for (GtkResponseType response : {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL}) {
    Answerer answerer{response, "", nullptr};
    // The timer must be running before ask is called, because ask does not return until the box is
    // answered. It looks every 20 ms until the box is visible.
    g_timeout_add(20, Answerer::Answer, &answerer);
    EXPECT_EQ(boxes.ask("Really?"), response == GTK_RESPONSE_OK);
    EXPECT_EQ(answerer.text, "Really?");
    EXPECT_EQ(answerer.parent, GTK_WINDOW(program.Window()));
  }
  Answerer answerer{GTK_RESPONSE_OK, "", nullptr};
  g_timeout_add(20, Answerer::Answer, &answerer);
  boxes.show(TrvMessageDialogs::Kind::kError, "Broken");
  EXPECT_EQ(answerer.text, "Broken");
}

}  // namespace
