// The plot window: paging over pages without data, the step range, the axis radios, the
// keyboard, and Save / Save As writing exactly the picture writer's image.
#include "gui/plot_window/plot_window.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/status_line.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_paging.h"
#include "gui/support/windows_fixture.h"
#include "numerics/message_channel.h"
#include "render/plot_export.h"
#include "render/plot_page.h"

namespace fs = std::filesystem;

namespace {

// Tests page turning twice: first as plain functions over a table of cases, then through the real
// window. The window tests open it through the functions held in State(), act by a click, a key or
// a radio button, let pending work finish with Settle, and then read the page, axis and plot name
// from State(), the status bar or the files written. Page and axis live in that state and not in
// the window, so they can be checked across closing and reopening.
struct PagingCase {
  const char* what;
  // The pages for which the hasData function answers true; the rest count as empty.
  std::set<int> withData;
  // Chooses the range: pages 0 to 8 when false, 12 to 14 when true. A start outside the range
  // leads to its first page.
  bool stepMode;
  int start;
  int direction;  // +1 Next, -1 Previous, 0 opening the window
  // An end of the range can be the answer even without data. With data on 0 and 2, Next from 2
  // passes 3 to 7 and stops on 8; with data on 0 and 5, Next from 0 stops on 5.
  int expected;
};

TEST(PlotPaging, PassesOverPagesWithoutDataAndStopsAtTheLimits) {
  const PagingCase cases[] = {
      {"next to the following page", {0, 1, 2, 3}, false, 0, 1, 1},
      {"next passes pages without data", {0, 5}, false, 0, 1, 5},
      {"next without data stops at page 8", {}, false, 0, 1, 8},
      {"next stops on page 8 even without data", {0, 2}, false, 2, 1, 8},
      {"next at the last page stays", {0, 8}, false, 8, 1, 8},
      {"previous passes pages without data", {0, 6}, false, 6, -1, 0},
      {"previous at page 0 stays", {0, 1}, false, 0, -1, 0},
      {"previous without data stops at the first page", {}, false, 5, -1, 0},
      {"step mode: previous from 12 stays", {12, 13, 14}, true, 12, -1, 12},
      {"step mode: next from 12", {12, 13, 14}, true, 12, 1, 13},
      {"step mode: next passes 13", {12, 14}, true, 12, 1, 14},
      {"step mode: next at 14 stays", {12, 13, 14}, true, 14, 1, 14},
      {"step mode from a results page goes to 12", {0, 12}, true, 3, 1, 12},
      {"results mode from a step page goes to 0", {0, 12}, false, 13, -1, 0},
      {"opening on a page with data", {0, 3}, false, 3, 0, 3},
      {"opening on a page without data turns on", {2, 7}, false, 0, 0, 2},
      {"opening on a preview page goes to the first page", {0}, false, 11, 0, 0},
  };
  for (const PagingCase& c : cases) {
    // Stands in for the plotter, so these cases need no window and no run. It refers to the
    // current case and is used only within this iteration.
    const auto hasData = [&c](int page) { return c.withData.count(page) > 0; };
    // Opening keeps the start page if it has data, while turning always tries to leave it; that is
    // why direction 0 goes to a function of its own.
    const int page = c.direction == 0 ? TrvOpeningPlotPage(c.start, c.stepMode, hasData)
                                      : TrvTurnPlotPage(c.start, c.direction, c.stepMode, hasData);
    EXPECT_EQ(page, c.expected) << c.what;
  }
}

// Adds shortcuts for the plot window to the shared fixture, which supplies State(), Settle, Click
// and the output folder.
class PlotWindowTest : public WindowsTest {
 protected:
  // Read from the state at each call, so it follows a reopened window. It is null once the window
  // has been closed.
  GtkWidget* Window() { return State().plot.window; }
  GtkWidget* Widget(const char* name) { return Find(Window(), name); }
  GtkWidget* Area() { return Widget("drawingarea1"); }
  std::string Status() { return TrvStatusText(Widget("statusbar4")); }

  // Hands a key press straight to the plot window, so the test does not depend on keyboard focus.
  void Key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    // Without it, each key press would take a reference away from the real window.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Window())));
    event->key.keyval = keyval;
    event->key.state = modifiers;
    gtk_widget_event(Window(), event);
    gdk_event_free(event);
    // The key may have closed the window, as Escape does, so nothing after the event touches
    // Window().
    Settle();
  }

  // The picture writer's image of the page shown, at the drawing area's size.
  Picture WriterImage(const std::string& name) {
    GtkAllocation size;
    // Taking the size from the drawing area lets the result be compared pixel by pixel with the
    // screen or with a saved file.
    gtk_widget_get_allocation(Area(), &size);
    // Written beside the Plots folder and not into it, so the comparison image cannot replace the
    // file that Save produced.
    const std::string path = Folder() + "/" + name;
    std::string error;
    EXPECT_EQ(TrvWritePlotPng(*State().controller->GetPlotter(),
                              {State().plot.page, State().resultsAxis, State().plot.forcingAxis},
                              size.width, size.height, path, &error),
              kTrvPlotWritten)
        << error;
    return ReadPng(path);
  }
};

TEST_F(PlotWindowTest, WithoutResultsOpensAtTheForcingFunctionAndNextStopsAtPage8) {
  // The functions that open the window are members of the state and also take it as their
  // argument, so a test uses the same entry points as the main window.
  State().openPlotWindow(State());
  Settle();
  ASSERT_NE(Window(), nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Window())), "Tarvik Plotter");
  // Pages 0 and 1 need a run; page 2 draws the forcing function from the settings.
  EXPECT_EQ(State().plot.page, 2);
  EXPECT_EQ(State().plot.plotName, "Hor_FoFu");
  // Pages 3 to 8 have no data here, so the search from page 2 runs to the end of the range.
  Click(Widget("bPlotToolNext"));
  EXPECT_EQ(State().plot.page, 8);
  // The stops are the first page, the forcing function and page 8.
  EXPECT_EQ(Status(), "page 3 of 3");
  Click(Widget("bPlotToolPrev"));
  // Going back, pages 7 to 3 are passed over again and the forcing function is the first page with
  // data.
  EXPECT_EQ(State().plot.page, 2);
}

TEST_F(PlotWindowTest, PagingButtonsLeadSomewhereAndTheStatusBarNamesThePage) {
  const auto sensitive = [this](const char* name) {
    return gtk_widget_get_sensitive(Widget(name)) != FALSE;
  };
  // Gives the result pages their data; without it the window would open on page 2 and show three
  // stops.
  RunSimulatedSubject();
  State().openPlotWindow(State());
  Settle();
  ASSERT_EQ(State().plot.page, 0);
  EXPECT_FALSE(sensitive("bPlotToolPrev"));
  EXPECT_TRUE(sensitive("bPlotToolNext"));
  // The status bar counts from 1 while pages count from 0, so page 0 of the nine pages 0 to 8
  // reads as page 1.
  EXPECT_EQ(Status(), "page 1 of 9");
  // Every page has data after the run, so each click moves one page and eight clicks reach page 8.
  for (int page = 1; page <= 8; ++page) Click(Widget("bPlotToolNext"));
  EXPECT_EQ(State().plot.page, 8);
  EXPECT_TRUE(sensitive("bPlotToolPrev"));
  EXPECT_FALSE(sensitive("bPlotToolNext"));
  EXPECT_EQ(Status(), "page 9 of 9");
  EXPECT_TRUE(sensitive("rbToolHor"));
  EXPECT_TRUE(sensitive("rbToolVert"));

  // One axis: the other radio has nothing to show.
  Experiment().GetGeneralSettings()->SetDimension(1);
  // Opening again while the window is up makes it take in the changed setting, which is what
  // updates the radio buttons.
  State().openPlotWindow(State());
  Settle();
  EXPECT_TRUE(sensitive("rbToolHor"));
  EXPECT_FALSE(sensitive("rbToolVert"));

  // A preview pages nowhere.
  State().openPlotPreview(State(), 10, 1);
  Settle();
  EXPECT_FALSE(sensitive("bPlotToolPrev"));
  EXPECT_FALSE(sensitive("bPlotToolNext"));
  // A preview is not one of the pages that are counted, so there is no position to show.
  EXPECT_EQ(Status(), "");
}

TEST_F(PlotWindowTest, ExposeDrawsThePageAsThePictureWriterDoes) {
  RunSimulatedSubject();
  State().openPlotWindowAt(State(), 7);
  Settle();
  ASSERT_EQ(State().plot.page, 7);
  EXPECT_EQ(State().plot.plotName, "Hor_PilotTF");
  const Picture screen = ReadScreen(Area());
  const Picture written = WriterImage("writer.png");
  // Fatal, because the loop below indexes both images by the length of the written one.
  ASSERT_EQ(screen.width, written.width);
  ASSERT_EQ(screen.height, written.height);
  ASSERT_FALSE(written.pixels.empty());
  // Text may be smoothed differently on screen; the lines and frame must be the same.
  size_t differing = 0;
  for (size_t i = 0; i < written.pixels.size(); ++i) {
    if (screen.pixels[i] != written.pixels[i]) ++differing;
  }
  // Allows 2 percent: in an image of 800 x 600 that is fewer than 9600 of 480000 pixels.
  EXPECT_LT(differing, written.pixels.size() / 50) << differing << " pixels differ";
  size_t nonWhite = 0;
  // Adds 1 for each pixel that is not white. Two blank images would pass the comparison above, so
  // this makes sure a plot was drawn at all.
  for (unsigned pixel : screen.pixels) nonWhite += pixel != 0xFFFFFFu;
  EXPECT_GT(nonWhite, 1000u) << "the drawing area shows no plot";
}

TEST_F(PlotWindowTest, PilotPageDrawsTheFittedSubjectModelThroughTheMeasuredPoints) {
  RunSimulatedSubject();
  // The builder returns an object the caller has to delete. The three numbers are page, results
  // axis and forcing axis, in the same order as in WriterImage.
  std::unique_ptr<TrvPlotDataSet> plot(
      TrvBuildPlotPage(*State().controller->GetPlotter(), {7, 1, 1}, 800, 600));
  ASSERT_NE(plot, nullptr);
  // Fatal because the series are fetched by index: 0 and 1 are the measured points of the upper
  // and lower pane, 2 and 3 the fitted curve in the same panes.
  ASSERT_EQ(plot->SeriesCount(), 4);
  // These references point into the data set and are valid only as long as plot holds it.
  const TrvPlotSeries& measured = *plot->GetSeriesAt(0);
  const TrvPlotSeries& fitUpper = *plot->GetSeriesAt(2);
  const TrvPlotSeries& fitLower = *plot->GetSeriesAt(3);
  EXPECT_EQ(fitUpper.GetName(), "Fit");
  EXPECT_FALSE(fitUpper.GetMarkers());
  EXPECT_EQ(fitLower.GetPane(), 1);
  // The curve spans the forcing frequencies and, where the estimate is sure (the lowest
  // sines, with the smallest variance), lies on the measured points in both panes.
  const TrvPlotSeries& measuredPhase = *plot->GetSeriesAt(1);
  // The curve and the points can differ in number, so each gets its own last index.
  const int last = measured.GetXValues()->Count() - 1;
  const int fitLast = fitUpper.GetXValues()->Count() - 1;
  EXPECT_NEAR(fitUpper.GetXValues()->Get(0), measured.GetXValues()->Get(0), 0.5);
  EXPECT_NEAR(fitUpper.GetXValues()->Get(fitLast), measured.GetXValues()->Get(last), 0.5);
  // Index 0 can be compared in both series because the check above has shown that they start at
  // nearly the same x.
  EXPECT_NEAR(fitUpper.GetYValues()->Get(0), measured.GetYValues()->Get(0), 3);
  EXPECT_NEAR(fitLower.GetYValues()->Get(0), measuredPhase.GetYValues()->Get(0), 3);
}

TEST_F(PlotWindowTest, StepModePagesThroughTwelveToFourteen) {
  // Set before opening, since opening already uses it to choose the range of pages.
  State().stepMode = true;
  State().openPlotWindowAt(State(), 12);
  Settle();
  EXPECT_EQ(State().plot.page, 14);  // without a run no step page has data: on to the limit

  RunSimulatedSubject();
  // The run alone is not relied on to move the window off page 14; asking for page 12 again now
  // finds data there.
  State().openPlotWindowAt(State(), 12);
  Settle();
  EXPECT_EQ(State().plot.page, 12);
  EXPECT_EQ(State().plot.plotName, "Hor_StepTimeHist");
  Click(Widget("bPlotToolPrev"));
  // Page 12 is the lower end in step mode, so Previous does not fall back to the result pages 0 to
  // 8.
  EXPECT_EQ(State().plot.page, 12);
  Click(Widget("bPlotToolNext"));
  EXPECT_EQ(State().plot.page, 13);
  Click(Widget("bPlotToolNext"));
  Click(Widget("bPlotToolNext"));
  // The second of these clicks moves from 13 to 14 and the third has nowhere to go.
  EXPECT_EQ(State().plot.page, 14);
}

TEST_F(PlotWindowTest, PreviewModeIgnoresPagingUntilTheWindowIsShownAgain) {
  // Page 10 on axis 2, which is the vertical one, as the plot name below shows.
  State().openPlotPreview(State(), 10, 2);
  Settle();
  EXPECT_TRUE(State().plot.previewMode);
  EXPECT_EQ(State().plot.plotName, "Pre_Run_Vert_FoFu");
  Click(Widget("bPlotToolNext"));
  EXPECT_EQ(State().plot.page, 10);
  State().openPlotWindow(State());
  Settle();
  EXPECT_FALSE(State().plot.previewMode);
  // The preview's page 10 lies outside 0 to 8, so opening starts from page 0. Without a run, pages
  // 0 and 1 are empty and the forcing function on page 2 is shown.
  EXPECT_EQ(State().plot.page, 2);
}

TEST_F(PlotWindowTest, AxisRadioSetsTheResultsAxisAndTheMainWindowFollows) {
  State().openPlotWindow(State());
  Settle();
  // Setting the button from code emits toggled just as a click would, so the real handler runs.
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolVert")), TRUE);
  Settle();
  // Axes are numbered from 1 and combo rows from 0, so axis 2 goes with row 1 in the check below.
  EXPECT_EQ(State().resultsAxis, 2);
  // Writing the choice back into the two combos could itself set off their handlers and refresh
  // again; the guard is there to keep this to one refresh.
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(State().refreshGuard);
  for (const char* combo : {"cbOutStatDim", "cbOutAnalyseDim"}) {
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Find(State().mainWindow, combo))), 1) << combo;
  }
  EXPECT_EQ(State().plot.plotName, "Vert_FoFu");

  // The main window's axis change switches the radio without another refresh.
  State().resultsAxis = 1;
  // The state is changed first because this call only brings the radio buttons and the plot in
  // line with it.
  State().showResultsAxisInPlotWindow(State());
  Settle();
  EXPECT_TRUE(gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolHor"))));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(State().plot.plotName, "Hor_FoFu");
}

// A main-window refresh that fails while the radio's choice is written back must not leave the
// refresh guard held: every setting handler of the session would then do nothing.
TEST_F(PlotWindowTest, AFailingRefreshAfterTheAxisRadioLeavesTheMainWindowsHandlersWorking) {
  State().openPlotWindow(State());
  Settle();
  // Stays installed to the end of the test, so the later steps also run with a refresh that
  // throws.
  State().refreshMainWindow = [](TrvGuiState&) { throw std::runtime_error("refresh failed"); };
  // Must exist before the toggle in order to catch the message written while the handler runs.
  TrvMessageCapture messages;
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolVert")), TRUE);
  Settle();
  // The axis is set before the refresh is tried, so the user's choice survives the failure.
  EXPECT_EQ(State().resultsAxis, 2);
  EXPECT_FALSE(State().refreshGuard);
  EXPECT_NE(messages.Text().find("ERROR: refresh failed [in on_rbToolVert_toggled]"),
            std::string::npos)
      << messages.Text();

  // The main window's axis combo still sets the axis, and the plot window follows it.
  gtk_combo_box_set_active(GTK_COMBO_BOX(Find(State().mainWindow, "cbOutStatDim")), 0);
  Settle();
  EXPECT_EQ(State().resultsAxis, 1);
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Find(State().mainWindow, "cbOutAnalyseDim"))),
            0);
  EXPECT_TRUE(gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolHor"))));
}

TEST_F(PlotWindowTest, KeysTurnPagesSaveAndCloseAndReopeningShowsTheSamePageAndAxis) {
  RunSimulatedSubject();
  State().openPlotWindow(State());
  Settle();
  ASSERT_EQ(State().plot.page, 0);
  Key(GDK_Page_Down);
  Key(GDK_Page_Down);
  // The run gave each page data, so two presses go from 0 over 1 to 2.
  EXPECT_EQ(State().plot.page, 2);
  Key(GDK_Page_Up);
  EXPECT_EQ(State().plot.page, 1);
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolVert")), TRUE);
  Key(GDK_s, GDK_CONTROL_MASK);
  // The file name is built by the program's own function from the experiment name and the plot
  // name, so the check holds for whatever name the settings start with.
  EXPECT_TRUE(fs::exists(
      Folder() + "/Plots/" +
      TrvPlotFileName(Experiment().GetGeneralSettings()->GetExperimentName(), "Vert_TimeHist2")));
  Key(GDK_Escape);
  // Closing has to clear the pointer in the state, or the next opening would work with a destroyed
  // window.
  EXPECT_EQ(State().plot.window, nullptr);

  State().openPlotWindow(State());
  Settle();
  EXPECT_EQ(State().plot.page, 1);
  EXPECT_TRUE(gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(Widget("rbToolVert"))));
}

TEST_F(PlotWindowTest, SaveWritesTheWritersImageEvenWithAnEditorOverThePlot) {
  // Set before the run and the save, because the name becomes the first part of the file name.
  Experiment().GetGeneralSettings()->SetExperimentName("Run1");
  RunSimulatedSubject();
  State().resultsAxis = 2;
  State().openPlotWindowAt(State(), 3);
  Settle();
  // An editor that stays above lies over the plot while it is saved.
  ASSERT_TRUE(TrvOpenTransferFunctionEditor(State(), "SysHorHs"));
  // Both windows are moved to the same corner so that they overlap. A save that copied the screen
  // would then contain the editor.
  gtk_window_move(GTK_WINDOW(State().transferFunctionEditor), 0, 0);
  gtk_window_move(GTK_WINDOW(Window()), 0, 0);
  Settle();
  Click(Widget("bPlotToolSave"));
  const std::string saved = Folder() + "/Plots/Run1_Vert_FoFuPSD.png";
  // Fatal, since reading a file that does not exist would hide the real reason, which the status
  // bar text gives.
  ASSERT_TRUE(fs::exists(saved)) << Status();
  const Picture file = ReadPng(saved);
  const Picture expected = WriterImage("expected.png");
  // Two images without pixels would compare equal, so an empty one must not get as far as the
  // comparison.
  ASSERT_FALSE(expected.pixels.empty());
  EXPECT_EQ(file.width, expected.width);
  EXPECT_EQ(file.height, expected.height);
  // Compared with == inside EXPECT_TRUE, so that a failure prints the short text and not thousands
  // of pixel values.
  EXPECT_TRUE(file.pixels == expected.pixels) << "the saved picture is not the page";
  EXPECT_NE(Status().find(saved), std::string::npos) << Status();
  // Holds the message boxes the program asked for; a successful save reports in the status bar and
  // opens none.
  EXPECT_TRUE(shown.empty());
}

TEST_F(PlotWindowTest, SaveKeepsAnExperimentNameWithSlashesInsidePlots) {
  // Slashes and spaces become underscores while dots stay, so ../up/Run 1 turns into .._up_Run_1,
  // which is a plain file name and no longer a path.
  Experiment().GetGeneralSettings()->SetExperimentName("../up/Run 1");
  State().openPlotWindow(State());
  Settle();
  Click(Widget("bPlotToolSave"));
  std::vector<std::string> files;
  // Searches the whole folder, so a file written beside Plots would be listed too and change the
  // count.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder())) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Folder()).string());
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], "Plots/.._up_Run_1_Hor_FoFu.png");
  // Taken as a path from inside Plots, the name would lead one level up and into this folder.
  EXPECT_FALSE(fs::exists(Folder() + "/up"));
}

TEST_F(PlotWindowTest, SaveFailuresAndEmptyPagesAreReported) {
  // "Plots" is taken by a file, so the folder cannot be made (even for root).
  std::ofstream(Folder() + "/Plots") << "not a folder";
  State().openPlotWindow(State());
  Settle();
  Click(Widget("bPlotToolSave"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].parent, Window());
  EXPECT_NE(shown[0].text.find("Could not save the plot"), std::string::npos) << shown[0].text;

  // A page without data is not saved; the status bar says so and no box appears.
  fs::remove(Folder() + "/Plots");
  Click(Widget("bPlotToolNext"));
  ASSERT_EQ(State().plot.page, 8);
  Click(Widget("bPlotToolSave"));
  // Still the one box from the failure above.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(Status(), "This page has no plot; nothing was saved.");
  EXPECT_FALSE(fs::exists(Folder() + "/Plots/_Hor_System.png"));
}

// The name field of a file chooser: the first text entry inside it.
GtkWidget* FirstEntry(GtkWidget* widget) {
  if (GTK_IS_ENTRY(widget)) return widget;
  // A leaf that is neither an entry nor a container ends this branch; null tells the caller to try
  // the next child.
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  // Goes depth first and stops as soon as something is found, so the entry returned is the first
  // in the order of the containers.
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = FirstEntry(GTK_WIDGET(child->data));
  }
  // The list belongs to the caller but the widgets in it stay with their container, so only the
  // list is freed.
  g_list_free(children);
  return found;
}

TEST_F(PlotWindowTest, SaveAsProposesThePlotFileInPlotsAndWritesPngPdfOrSvg) {
  Experiment().GetGeneralSettings()->SetExperimentName("Run1");
  State().openPlotWindow(State());
  Settle();
  // Asking for a file makes no folder; the chooser starts in "Plots" once there is one.
  Click(Widget("bPlotToolSaveAs"));
  Settle();
  ASSERT_NE(State().saveDialog, nullptr);
  EXPECT_FALSE(fs::exists(Folder() + "/Plots"));
  // Cancelling closes this chooser, so that the next click opens a new one that can start in the
  // folder made below.
  gtk_dialog_response(GTK_DIALOG(State().saveDialog), GTK_RESPONSE_CANCEL);
  Settle();
  fs::create_directory(Folder() + "/Plots");
  Click(Widget("bPlotToolSaveAs"));
  Settle();
  GtkWidget* dialog = State().saveDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(Window()));
  GtkWidget* name = FirstEntry(dialog);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name)), "Run1_Hor_FoFu.png");
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // The chooser checks the name in the background before it answers.
  const std::string chosen = Folder() + "/Plots/Run1_Hor_FoFu.png";
  // Gives the background check up to 100 rounds of events, so that a chooser that never answers
  // fails the test instead of hanging it.
  for (int i = 0; i < 100 && !fs::exists(chosen); ++i) Settle();
  ASSERT_TRUE(fs::exists(chosen));
  EXPECT_TRUE(ReadPng(chosen).pixels == WriterImage("expected.png").pixels);

  // Choosing another type proposes its extension and writes that format.
  const struct {
    // Position in the chooser's list of file types; the type already selected when it opens is
    // PNG.
    int filter;
    const char* extension;
    // The first bytes of the format, so the check looks at the content and not just at the
    // extension.
    const char* begins;
  } types[] = {{1, ".pdf", "%PDF"}, {2, ".svg", "<?xml"}};
  for (const auto& type : types) {
    Click(Widget("bPlotToolSaveAs"));
    Settle();
    // Each click opens a new chooser, so the pointer from the round before must not be used again.
    dialog = State().saveDialog;
    ASSERT_NE(dialog, nullptr);
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
    // Fatal because positions 1 and 2 are read next, and g_slist_nth_data gives null past the end.
    ASSERT_EQ(g_slist_length(filters), 3u);
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog),
                                GTK_FILE_FILTER(g_slist_nth_data(filters, type.filter)));
    // GTK returns a new list whose filters still belong to the chooser, so the list alone is
    // freed, and only after the filter has been taken from it.
    g_slist_free(filters);
    Settle();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(FirstEntry(dialog)))),
              std::string("Run1_Hor_FoFu") + type.extension);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    const std::string file = Folder() + "/Plots/Run1_Hor_FoFu" + type.extension;
    for (int i = 0; i < 100 && !fs::exists(file); ++i) Settle();
    std::ifstream written(file);
    // Five bytes hold the longest beginning, <?xml. If the file never appeared they stay zero and
    // the comparison fails.
    std::string start(5, '\0');
    written.read(&start[0], 5);
    // Cut to the length of the expected text, because %PDF has four characters and the fifth byte
    // read belongs to what follows.
    EXPECT_EQ(start.substr(0, std::strlen(type.begins)), type.begins) << file;
  }
}

}  // namespace
