// The Run button with the simulated subject: results in the labels and views, averaged runs,
// runs that fail, step-response series, and what New leaves of the results.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

// The tests compare this text whole with the question recorded in window.asked, so any change of
// wording in the program must be made here too.
const char kSuccess[] =
    "Experiment completed successfully. Do you want to view the graphical results now?";
const char kPremature[] =
    "Experiment Terminated prematurely, post experiment data processing may yield faulty "
    "results.";
// Three labels each for the error, the input and the input velocity. The tests loop over them to
// check that a state without results blanks every one, not just the first.
const char* const kStatistics[] = {"lblOutMeanErr",    "lblOutStdErr",    "lblOutRMSErr",
                                   "lblOutMeanInp",    "lblOutStdInp",    "lblOutRMSInp",
                                   "lblOutMeanVelInp", "lblOutStdVelInp", "lblOutRMSVelInp"};

// Counts the top-level rows. A view whose model was taken away counts as 0, so callers need not
// tell an emptied view from one with an empty model.
int Rows(GtkWidget* view) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  return model == nullptr ? 0 : gtk_tree_model_iter_n_children(model, nullptr);
}

// Counts the columns of the view, not those of its model: a cleared view can have none while a
// model is still attached. GTK returns a new list whose elements stay with the view, so only the
// list is freed.
int Columns(GtkWidget* view) {
  GList* columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(view));
  const int count = static_cast<int>(g_list_length(columns));
  g_list_free(columns);
  return count;
}

// The column is a model column and must hold a double, because gtk_tree_model_get writes through
// the pointer by the column's own type. A missing row reads as 0.0, which is why the tests assert
// the row count first or expect a value other than zero.
double Cell(GtkWidget* view, int row, int column) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  GtkTreeIter iter;
  double value = 0.0;
  if (model != nullptr && gtk_tree_model_iter_nth_child(model, &iter, nullptr, row)) {
    gtk_tree_model_get(model, &iter, column, &value, -1);
  }
  return value;
}

// The counterpart of Cell for integer columns. A missing row gives -1, which can match neither 0
// nor 1, the two values the flag columns are compared with.
int CellInt(GtkWidget* view, int row, int column) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  GtkTreeIter iter;
  int value = -1;
  if (model != nullptr && gtk_tree_model_iter_nth_child(model, &iter, nullptr, row)) {
    gtk_tree_model_get(model, &iter, column, &value, -1);
  }
  return value;
}

// A key press waiting in the event queue of window, as the X server would deliver it.
void QueueKey(GtkWidget* window, guint keyval) {
  GdkEvent* press = gdk_event_new(GDK_KEY_PRESS);
  // The event owns a reference to its window, which gdk_event_free drops. Without the extra
  // reference the free would take away one that belongs to the widget.
  press->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  press->key.keyval = keyval;
  press->key.time = GDK_CURRENT_TIME;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  // GTK looks up accelerators by hardware key code and group, not by the key value alone, so the
  // event needs both. The first entry of the keymap is taken; if there is none, both fields stay
  // 0.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &count) &&
      count > 0) {
    press->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    press->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  // gdk_event_put queues a copy, so the event made here is still ours to free. Nothing is handled
  // until the main loop runs, which is what lets a key wait during a run.
  gdk_event_put(press);
  gdk_event_free(press);
}

// The button's caption is the visible sign of where a step series stands, so the series tests read
// it after each run.
std::string RunLabel(WindowDriver& window) {
  return gtk_tool_button_get_label(GTK_TOOL_BUTTON(window.Find("bToolRun")));
}

// GoogleTest builds a new fixture for each test, so the queued answers, recorded messages and run
// counters of one test never reach the next. A fatal failure in SetUp keeps the test body from
// running on a window that did not start.
class RunFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Started()); }
  // Queues the answer to the question about the plots before the click, since the question comes
  // up while the click is still being handled. Tests whose run asks nothing click the button
  // directly, so that no unused answer is left in the queue.
  void Run(bool viewPlots = false) {
    window.answers.push_back(viewPlots);
    window.Click("bToolRun");
  }
  WindowDriver window;
};

TEST_F(RunFlow, ARunFillsTheLabelsAndViewsWithTheEnginesValues) {
  Run(true);
  ASSERT_EQ(window.asked, std::vector<std::string>{kSuccess});
  EXPECT_TRUE(window.shown.empty());
  EXPECT_EQ(window.plotWindowsOpened, 1);

  const TrvAnalysisEngine& engine = *window.State().controller->GetAnalysisEngine();
  ASSERT_TRUE(engine.hasHorizontalResults());
  // The engine hands out a matrix that the caller must dispose of, so the expected texts are
  // formed before Dispose. Row 0 is the mean and row 2 the RMS; column 0 is the horizontal axis.
  TrvMatrix* errors = engine.getErrorStatistics();
  ASSERT_TRUE(errors->IsValid());
  EXPECT_EQ(window.Label("lblOutMeanErr"), TrvFormatDouble(errors->At(0, 0)));
  EXPECT_EQ(window.Label("lblOutRMSErr"), TrvFormatDouble(errors->At(2, 0)));
  TrvMatrix::Dispose(errors);
  // The cast cuts the score towards zero instead of rounding it: a score of 87.9 is expected as
  // "87%".
  EXPECT_EQ(window.Label("lblOutScore"),
            std::to_string(static_cast<long long>(engine.getHorizontalScore())) + "%");
  EXPECT_EQ(window.Label("lblOutSampFreq"), "50");
  EXPECT_EQ(window.Label("lblRunCount"), "1");

  GtkWidget* frequencies = window.Find("tvOutNumerical");
  const TrvAnalysisResults& results = *engine.getHorizontalResults();
  ASSERT_EQ(Rows(frequencies), results.GetForcingSines()->Rows());
  EXPECT_EQ(Columns(frequencies), 13);  // the last two: reliable, variance trusted
  // Columns 11 and 12 are integer flags, so they go through CellInt; reading them with Cell would
  // store an integer in a double.
  EXPECT_EQ(CellInt(frequencies, 2, 11), results.IsReliable(2) ? 1 : 0);
  EXPECT_EQ(CellInt(frequencies, 2, 12), results.IsTrusted(2) ? 1 : 0);
  EXPECT_DOUBLE_EQ(Cell(frequencies, 2, 1), results.GetForcingSines()->At(2, 1));
  EXPECT_DOUBLE_EQ(Cell(frequencies, 2, 2), results.GetPilotMagnitude()->Get(2));
  const TrvMatrix& raw = *window.Experiment().GetOutputSettings()->GetRawData();
  GtkWidget* rows = window.Find("tvOutRaw");
  ASSERT_EQ(Rows(rows), raw.Rows());
  // The view's columns stand one to the right of the raw data's, so column 7 of the matrix is
  // found in column 8 of the view.
  EXPECT_DOUBLE_EQ(Cell(rows, 7, 8), raw.At(7, 7));  // fofu-x
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // status begins with the text; what follows the 30 is left open.
  EXPECT_EQ(window.Status().rfind("Run finished after 30", 0), 0u) << window.Status();
}

TEST_F(RunFlow, TwoAveragedRunsCountTwo) {
  // Averaging is switched on before the first run, so both runs belong to the same average. The
  // label and the driver's own counter are checked separately: one shows what was averaged, the
  // other what was really run.
  window.Toggle("cbAverageRuns", true);
  Run();
  Run();
  EXPECT_EQ(window.Label("lblRunCount"), "2");
  EXPECT_EQ(window.runsMade, 2);
}

// Both failures leave no raw data, but the user reads different things: a bad frame gives the
// general warning, and a run without a frame gives the reason passed in by the driver.
TEST_F(RunFlow, ARunThatFailsSaysWhyAndNeverOffersTheResults) {
  const struct {
    WindowDriver::Failure failure;
    const char* reason;
    std::string text;
  } cases[] = {
      {WindowDriver::Failure::kBadFrame, "", kPremature},
      {WindowDriver::Failure::kNoFrame, "no display", "The run did not take place: no display"},
  };
  for (const auto& c : cases) {
    // One window serves both cases, so the records are emptied first; otherwise the second
    // comparison would also see the message of the first case.
    window.shown.clear();
    window.asked.clear();
    window.failNextRuns = 1;
    window.failure = c.failure;
    window.failureReason = c.reason;
    window.Click("bToolRun");
    EXPECT_EQ(window.shown, std::vector<std::string>{c.text});
    EXPECT_TRUE(window.asked.empty());
    EXPECT_EQ(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  }
}

// Whether a run may start is the controller's one rule: the main window and `tarvik-cli run`
// refuse the same experiment files with the same reason, before any tracking window opens
// (the tracking window would run such a loop idle for the whole time and call it a success).
TEST_F(RunFlow, TheWindowAndTheCommandLineRefuseTheSameRunsForTheSameReason) {
  // Each case is built to break one rule. A delay of 25 s is shorter than the 30 s run but above
  // the cap of 1000 samples / 50 Hz = 20 s. A delay of 20 s just meets the cap but not the 10 s
  // run. The gain 1e308 is still a finite double, yet far beyond the 1e100 limit.
  const struct {
    const char* name;
    double seconds;
    double delay;
    const char* element;  // horizontal controlled element, as a matrix text
    std::string reason;
  } cases[] = {
      {"capped.trv", 30.0, 25.0, "1 0; 0 1",
       "the input delay of 25 s is longer than the 20 s (1000 samples) the loop can delay at "
       "50 Hz"},
      {"delayed.trv", 10.0, 20.0, "1 0; 0 1",
       "the input delay of 20 s is not shorter than the experiment time of 10 s"},
      {"overflow.trv", 30.0, 0.0, "1e308 0; 0 1",
       "the horizontal controlled element cannot be simulated: its discrete system at the "
       "sample time 0.02 s holds values up to 1e+308, beyond the 1e+100 a run can log as finite "
       "numbers (a gain too large)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = window.Folder() + "/" + c.name;
    {
      // The experiment is built in a block of its own and reaches both programs only through the
      // saved file, so both judge the same input.
      TrvExperimentSettings experiment;
      experiment.GetGeneralSettings()->SetExperimentTime(c.seconds);
      experiment.GetInputSettings()->SetInputDelay(c.delay);
      experiment.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix(c.element));
      ASSERT_EQ(experiment.SaveToFile(path), 1);
    }
    const std::string out = window.Folder() + "/ran.trv";
    // The command line must fail with status 1, name the file at the start of its error and give
    // the reason. The file named by -o must not appear, as a refused run has nothing to write.
    const CliResult cli = RunCliFor({"run", path, "-o", out});
    EXPECT_EQ(cli.status, 1) << cli.err;
    EXPECT_EQ(cli.err.rfind("ERROR: " + path + ": ", 0), 0u) << cli.err;
    EXPECT_NE(cli.err.find(c.reason), std::string::npos) << cli.err;
    EXPECT_FALSE(g_file_test(out.c_str(), G_FILE_TEST_EXISTS));

    // The path is queued first because the click on Open asks for a file and takes its answer from
    // this list.
    window.files.push_back(path);
    window.Click("bToolOpen");  // a delay the loop cannot hold is reported as damage here
    // Drops whatever opening the file reported, so that the comparison below sees only the refusal
    // by the Run button.
    window.shown.clear();
    window.Click("bToolRun");
    // The window is shared by the three cases, so 0 here also says that no earlier case slipped
    // through.
    EXPECT_EQ(window.runsMade, 0);
    EXPECT_EQ(window.shown, std::vector<std::string>{"The run did not take place: " + c.reason});
    EXPECT_TRUE(window.asked.empty());
    EXPECT_EQ(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  }
}

TEST_F(RunFlow, RunIsRefusedWhileARunLasts) {
  // Both flags start as true, so the test fails if the callback is never called and not only if
  // the controls stay enabled.
  bool sensitiveDuringRun = true;
  bool windowSensitiveDuringRun = true;
  window.duringRun = [&](TrvGuiState& state) {
    sensitiveDuringRun = TrvIsSensitive(state, "bToolRun");
    windowSensitiveDuringRun = TrvIsSensitive(state, "vbox1");
    // Emitting the signal reaches the handler even though the button is greyed. The single run
    // counted below therefore shows that the handler itself refuses, and does not rely on the
    // button being insensitive.
    g_signal_emit_by_name(TrvControl(state, "bToolRun"), "clicked");
  };
  Run();
  EXPECT_FALSE(sensitiveDuringRun);
  EXPECT_FALSE(windowSensitiveDuringRun);
  EXPECT_TRUE(TrvIsSensitive(window.State(), "vbox1"));
  EXPECT_EQ(window.runsMade, 1);
  EXPECT_TRUE(TrvIsSensitive(window.State(), "bToolRun"));
}

// F5 pressed while the tracking window had the input: the key waits in the main window's queue
// until the run returns.
TEST_F(RunFlow, KeysQueuedDuringARunStartNoSecondRun) {
  window.duringRun = [&](TrvGuiState& state) {
    // The key is queued during the first run only. If it did start a second run, that run would
    // not queue another key, and the test would end with a wrong count instead of running on.
    if (window.runsMade == 1) QueueKey(state.mainWindow, GDK_KEY_F5);
  };
  Run();
  // The run is over and the window enabled again when the events are handled, which is the moment
  // a leftover F5 could start a run.
  ProcessPendingEvents();
  EXPECT_EQ(window.runsMade, 1);
  // F5 itself does start a run when none is under way.
  window.duringRun = nullptr;
  // This run does take place and asks about the plots, so it needs an answer. Its count of 2 also
  // proves that QueueKey delivers a working F5; without that the check above would pass for a key
  // that does nothing.
  window.answers.push_back(false);
  QueueKey(window.State().mainWindow, GDK_KEY_F5);
  ProcessPendingEvents();
  EXPECT_EQ(window.runsMade, 2);
}

TEST_F(RunFlow, AnAxisWithoutResultsShowsNoResults) {
  Run();
  // Index 1 in the list is the vertical axis, while resultsAxis counts from 1 and so becomes 2.
  // The second list is expected to follow the first without being touched.
  window.Choose("cbOutStatDim", 1);
  EXPECT_EQ(window.State().resultsAxis, 2);
  EXPECT_EQ(TrvComboIndex(window.State(), "cbOutAnalyseDim"), 1);
  for (const char* label : kStatistics) EXPECT_EQ(window.Label(label), "No Results") << label;
  EXPECT_EQ(Columns(window.Find("tvOutNumerical")), 0);
  // The recorded time belongs to the run and not to an axis, so it stays while the statistics
  // disappear.
  EXPECT_EQ(window.Label("lblOutRecTime"), "30");
  // Goes back through the other list, so that the link between the two lists is tested in both
  // directions.
  window.Choose("cbOutAnalyseDim", 0);
  EXPECT_NE(window.Label("lblOutMeanErr"), "No Results");
}

TEST_F(RunFlow, NewAfterARunLeavesNoResults) {
  Run();
  // The run left unsaved changes, so New asks what to do with them; the choice has to be queued
  // before the click.
  window.choices.push_back(TrvMessageDialogs::Choice::kDiscard);
  window.Click("bToolNew");
  for (const char* label : kStatistics) EXPECT_EQ(window.Label(label), "No Results") << label;
  // No run, no score: "0" and "0%" would read as measured values.
  for (const char* label : {"lblOutScore", "lblOutTargTime", "lblOutTargPerc"}) {
    EXPECT_EQ(window.Label(label), "") << label;
  }
  EXPECT_EQ(Columns(window.Find("tvOutNumerical")), 0);
  EXPECT_EQ(Rows(window.Find("tvOutRaw")), 0);
  // The exports find nothing to write either.
  window.Click("bOutSaveMat");
  EXPECT_EQ(window.shown.back(),
            "There are no results to save, please load a resultset or run an experiment first");
}

TEST_F(RunFlow, AStepSeriesOfThreeRunsThenStartsAgain) {
  window.Choose("cbSysType", 3);
  EXPECT_EQ(RunLabel(window), "Run");
  // The caption after each of the three runs: results 1 and 2 leave the series open, and result 3
  // completes it, so the button offers a new start.
  const char* labels[] = {"Continue Step", "Continue Step", "Run"};
  for (int step = 0; step < 3; ++step) {
    window.Click("bToolRun");
    EXPECT_EQ(RunLabel(window), labels[step]) << step;
    EXPECT_EQ(window.Experiment().GetOutputSettings()->GetStepResultCount(), step + 1);
  }
  EXPECT_EQ(window.stepPlotWindowsOpened, 3);
  EXPECT_TRUE(window.asked.empty());
  // A fourth click does not add a fourth result: the finished series is replaced, and the count
  // falls from 3 to 1.
  window.Click("bToolRun");
  EXPECT_EQ(window.Experiment().GetOutputSettings()->GetStepResultCount(), 1);
  EXPECT_EQ(RunLabel(window), "Continue Step");
}

TEST_F(RunFlow, AFailedStepRunDoesNotAdvanceTheSeries) {
  window.Choose("cbSysType", 3);
  window.Click("bToolRun");
  // The failure is set after the first good step, so the test can tell "stays at step 1" from
  // "never started". Neither the step nor the result count may move, and the button still offers
  // to continue.
  window.failNextRuns = 1;
  window.Click("bToolRun");
  EXPECT_EQ(window.shown, std::vector<std::string>{kPremature});
  EXPECT_EQ(window.Experiment().GetSystemSettings()->GetCurrentStep(), 1);
  EXPECT_EQ(window.Experiment().GetOutputSettings()->GetStepResultCount(), 1);
  EXPECT_EQ(RunLabel(window), "Continue Step");
}

TEST_F(RunFlow, ALoadedSeriesContinuesAndAFinishedOneStartsAnew) {
  const std::string folder = window.Folder();
  ASSERT_TRUE(RunCli({"new", folder + "/step.trv", "--task", "step"}));
  ASSERT_TRUE(RunCli({"simulate", folder + "/step.trv", "-o", folder + "/one.trv"}));
  ASSERT_TRUE(RunCli({"simulate", folder + "/step.trv", "--runs", "3", "-o", folder + "/all.trv"}));
  // The expected count shows which way the window went: one loaded result plus one run makes 2,
  // whereas three loaded results are a full series, so the next run starts over with 1.
  const struct {
    const char* file;
    const char* labelAfterLoad;
    int resultsAfterRun;
  } cases[] = {{"/one.trv", "Continue Step", 2}, {"/all.trv", "Run", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    window.files.push_back(folder + c.file);
    window.answers.push_back(false);  // no plots after the analysis of the loaded runs
    // Opening a file asks about unsaved changes only when there are some, as after the run of the
    // previous case. Queuing the choice regardless would leave it over for a later question.
    if (window.State().unsavedChanges)
      window.choices.push_back(TrvMessageDialogs::Choice::kDiscard);
    window.Click("open1");
    EXPECT_EQ(RunLabel(window), c.labelAfterLoad);
    window.Click("bToolRun");
    EXPECT_EQ(window.Experiment().GetOutputSettings()->GetStepResultCount(), c.resultsAfterRun);
  }
}

}  // namespace

namespace {

TEST_F(RunFlow, ResultPagesReadTheRecordedRunNotTheCurrentSettings) {
  Run();
  TrvExperimentSettings& experiment = window.Experiment();
  // Half the run recorded, 12 s of it on target: 80 % of what was recorded.
  TrvOutputSettings& output = *experiment.GetOutputSettings();
  // A copy of our own, because AdoptRawData below replaces the matrix that GetRawData points to.
  const std::unique_ptr<TrvMatrix> fullRun(TrvMatrix::CopyFrom(*output.GetRawData()));
  // 750 rows at 50 Hz are 15 s, so 12 s on target gives 12 / 15 = 80 %. Dividing by the set time
  // of 30 s would give 40 %.
  output.AdoptRawData(output.GetRawData()->SubMatrix(0, 0, 750, -1));
  output.SetTimeOnTarget(12.0);
  // A sine table edited after the run does not relabel the estimates made with the old one.
  TrvMatrix* sines = experiment.GetForcingFunctionSettings()->GetSineTable(0);
  // Kept before the table is changed: this is the frequency the analysis used, and the results
  // view must go on showing it.
  const double analysed = sines->At(2, 1);
  sines->At(2, 1) = 99.0;
  // The changes above went straight into the settings and not through a control, so the window has
  // to be told to read them again.
  window.State().refreshMainWindow(window.State());
  EXPECT_EQ(window.Label("lblOutTargPerc"), "80% of 15 s");
  EXPECT_EQ(window.Label("lblOutTargTime"), "12");
  // A whole run logs only its 20.48 s window, but was on target over all its 30 s.
  output.AdoptRawData(TrvMatrix::CopyFrom(*fullRun));
  // 15 s of 30 s is 50 %. Dividing by the 20.48 s of logged samples would give about 73 %, so the
  // two ways of counting cannot be confused.
  output.SetTimeOnTarget(15.0);
  window.State().refreshMainWindow(window.State());
  EXPECT_EQ(window.Label("lblOutTargPerc"), "50%");
  EXPECT_DOUBLE_EQ(Cell(window.Find("tvOutNumerical"), 2, 1), analysed);
  // The main window's sine list shows the table as it is now, and cannot be edited.
  GtkWidget* list = window.Find("tvFoFuHorList");
  // The frequency sits in model column 2 of this list, but in column 1 of the results view read
  // above.
  EXPECT_DOUBLE_EQ(Cell(list, 2, 2), 99.0);
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
  GtkTreeIter row;
  ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &row));
  // Starts as TRUE so that a flag that was not read fails the test. Only the first row's flag is
  // looked at.
  gboolean editable = TRUE;
  gtk_tree_model_get(model, &row, 4, &editable, -1);
  EXPECT_FALSE(editable);
}

}  // namespace

namespace {

// The number after "name " in text; NaN when there is none.
double After(const std::string& text, const std::string& name) {
  // Finds the first place where the name is followed by a space and hands everything after that
  // space to the parser, so for "K 3.02" and name "K" it passes on "3.02". The name must not occur
  // earlier as the end of another word. The NaN for a missing name fails EXPECT_NEAR, whatever the
  // tolerance.
  const std::size_t at = text.find(name + " ");
  return at == std::string::npos ? std::nan("") : TrvParseDouble(text.substr(at + name.size() + 1));
}

TEST_F(RunFlow, TheResultsPageShowsTheFittedSubjectAndTheStatusTheRunsTiming) {
  // The simulated subject must be set before the run, as the fit is made from what that subject
  // did. The fit is expected within 2.9 to 3.1 for the gain and 0.19 to 0.21 s for the delay.
  window.subject.gain = 3.0;
  window.subject.delay = 0.2;
  Run();
  const std::string fit = window.Label("lblOutSubjectFit");
  // The model chosen automatically: a gain-delay subject is fitted best by the gain-delay model.
  EXPECT_EQ(fit.rfind("Subject model (gain-delay): K ", 0), 0u) << fit;
  EXPECT_NEAR(After(fit, "K"), 3.0, 0.1) << fit;
  EXPECT_NEAR(After(fit, "tau"), 0.2, 0.01) << fit;
  EXPECT_NE(window.Status().find("; timing: "), std::string::npos) << window.Status();
  EXPECT_TRUE(window.shown.empty());
  // An axis without results shows no fit.
  window.Choose("cbOutStatDim", 1);
  // The fit label goes empty here, unlike the statistics labels, which say "No Results" for the
  // same axis.
  EXPECT_EQ(window.Label("lblOutSubjectFit"), "");
}

TEST_F(RunFlow, ADeviceAtItsLimitIsWarnedAboutAfterTheRunAndOnTheResultsPage) {
  // A lead this strong on K/s drives the simulated subject's output to the mouse's limits.
  window.subject.gain = 3.0;
  window.subject.lead = 1.0;
  Run();
  // The lines below read shown[0], so the test has to stop here when no message came.
  ASSERT_FALSE(window.shown.empty());
  EXPECT_NE(window.shown[0].find("stood at its limit in "), std::string::npos) << window.shown[0];
  EXPECT_NE(window.shown[0].find("Hp assumes a linear subject"), std::string::npos);
  // The warning must open the label, ahead of the fitted values, so that the numbers are not read
  // without it.
  EXPECT_EQ(window.Label("lblOutSubjectFit").rfind("WARNING: the device stood at its limit", 0), 0u)
      << window.Label("lblOutSubjectFit");
}

TEST_F(RunFlow, ALateClockIsWarnedAbout) {
  // Every tenth sample came a whole period late.
  window.alterFrame = [](TrvMatrix& frame) {
    double late = 0.0;
    for (int row = 0; row < frame.Rows(); ++row) {
      if (row % 10 == 9) late += 0.02;
      frame.At(row, 0) += late;
    }
  };
  Run();
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].rfind("WARNING: ", 0), 0u) << window.shown[0];
}

TEST_F(RunFlow, EveryWarningOfARunIsListedAndTheLastStaysInTheStatusBar) {
  // Called during the run, so these lines count as messages of the run: two that must be listed
  // and one progress line that must not.
  window.alterFrame = [](TrvMatrix& frame) {
    TrvMessage() << "WARNING: 3 samples of the input were saturated" << std::endl;
    TrvMessage() << "a progress line" << std::endl;
    TrvMessage() << "ERROR: the sine at 9.8 rad/s could not be measured" << std::endl;
    // The integer division makes the delay grow in steps: rows 0 to 9 get nothing, rows 10 to 19
    // get 0.002 s, and so on. Every tenth interval is thus 2 ms too long, which brings up the
    // timing warning as the third message.
    for (int row = 0; row < frame.Rows(); ++row) frame.At(row, 0) += 0.002 * (row / 10);
  };
  std::string output;
  {
    // The capture lasts for this block only. It takes the place of standard output during the run,
    // and the message sent at the end of the test no longer goes into it.
    TrvMessageCapture standardOutput;
    Run();
    output = standardOutput.Take();
  }
  // All three warnings share one box; a box for each would make this count 3.
  ASSERT_EQ(window.shown.size(), 1u);
  const std::string& box = window.shown[0];
  // The order is part of the check: the messages sent during the run come first, and the timing
  // warning stands after them.
  EXPECT_EQ(box.rfind("WARNING: 3 samples of the input were saturated\n"
                      "ERROR: the sine at 9.8 rad/s could not be measured\n"
                      "WARNING: the samples were not evenly timed",
                      0),
            0u)
      << box;
  EXPECT_EQ(box.find("progress"), std::string::npos) << box;
  EXPECT_NE(window.Status().find("; WARNING: the samples were not evenly timed"), std::string::npos)
      << window.Status();
  // The channel's own sink still got every line.
  EXPECT_NE(output.find("WARNING: 3 samples"), std::string::npos);
  EXPECT_NE(output.find("a progress line\n"), std::string::npos);

  // Outside a run the last error or warning goes straight to the status bar.
  TrvMessage() << "ERROR: something outside a run" << std::endl;
  // No run is open to collect the line, so the status bar holds exactly this text, without the
  // "Run finished" part in front.
  EXPECT_EQ(window.Status(), "ERROR: something outside a run");
}

TEST_F(RunFlow, ARunEndedBeforeItsTimeIsNotCalledASuccess) {
  // Half the rows are cut off, as if the run had been stopped midway. The message is the one for a
  // bad frame, but here the recorded half must be kept as raw data.
  window.alterFrame = [](TrvMatrix& frame) { frame.Truncate(frame.Rows() / 2, -1); };
  window.Click("bToolRun");
  EXPECT_EQ(window.shown, std::vector<std::string>{kPremature});
  EXPECT_TRUE(window.asked.empty());
  EXPECT_NE(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
}

}  // namespace
