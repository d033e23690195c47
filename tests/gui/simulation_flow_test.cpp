// Simulate: the model subject runs a copy of the experiment; its results are shown on their
// own and nothing of them reaches the experiment.
#include "gui/main_window/simulation_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/gui_program.h"
#include "gui/support/window_driver.h"

namespace {

// Runs Simulate from the toolbar and checks that the model subject works on a copy, with the
// experiment's text, results and plot state left as they were. The fixture replaces the subject
// dialog by a hook that returns its fields, so a click gives the parameters straight to the run
// and then to a plot window or a message. The SubjectDialog tests open the real dialog instead,
// which blocks, and answer it from a timer. That timer has to be started before the dialog is
// opened.
class Simulation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Started());
    // The fields are read when the hook is called, so a test can still change them after SetUp.
    // Returning false stands for Cancel.
    window.State().askSimulatedSubject = [this](TrvGuiState&, TrvSubjectParameters& subject,
                                                int& runs) {
      ++asked;
      subject = chosen;
      runs = chosenRuns;
      return accept;
    };
  }
  WindowDriver window;
  TrvSubjectParameters chosen;
  int chosenRuns = 1;
  bool accept = true;
  int asked = 0;
};

TEST_F(Simulation, RunsACopyAndLeavesTheExperimentAsItWas) {
  // Answers the question about plots that follows a run; it must be queued before the click that
  // asks it.
  window.answers.push_back(false);
  window.Click("bToolRun");  // a stored run the simulation must not touch
  // Taken after the run, so the comparison below also covers the stored run's data.
  const std::string before = window.Experiment().ToString();
  std::string title;
  TrvExperimentController* shown = nullptr;
  window.State().openSimulatedPlotWindow = [&](TrvGuiState&, TrvExperimentController& simulated,
                                               const std::string& windowTitle) {
    // Only the address is kept and it is used after the click, so the simulated controller has to
    // outlive the call.
    shown = &simulated;
    title = windowTitle;
  };
  chosen.gain = 2.0;
  window.Click("bToolSimulate");
  EXPECT_EQ(asked, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, window.State().controller);
  EXPECT_EQ(title, "Tarvik: Simulated - New Experiment");
  EXPECT_TRUE(shown->GetAnalysisEngine()->hasHorizontalResults());
  // One run is what the hook asked for; the experiment's stored run must not be counted in the
  // copy.
  EXPECT_EQ(shown->GetExperiment()->GetGeneralSettings()->GetRunCount(), 1);
  EXPECT_EQ(window.Experiment().ToString(), before);
  // The main window's results are still those of the stored run.
  EXPECT_NE(shown->GetAnalysisEngine()->getHorizontalScore(),
            window.State().controller->GetAnalysisEngine()->getHorizontalScore());
  EXPECT_TRUE(window.shown.empty());
}

TEST_F(Simulation, WithoutAPlotWindowTheScoresAreShown) {
  // With the hook empty, the results have to arrive as a message instead.
  window.State().openSimulatedPlotWindow = nullptr;
  // Row 2 selects both axes, without which there would not be two scores to look for.
  window.Choose("cbSysDim", 2);
  window.Click("bToolSimulate");
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].rfind("Simulated run of Horizontal&Vertical", 0), 0u)
      << window.shown[0];
  EXPECT_NE(window.shown[0].find("\nHorizontal error score: "), std::string::npos);
  EXPECT_NE(window.shown[0].find("\nVertical error score: "), std::string::npos);
  // This experiment was never run itself, so raw data here could only have leaked from the
  // simulation.
  EXPECT_EQ(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
}

// The simulated run's own plot window: every page of the copy's results, paged and switched
// on their own, the summary above them, and the main window's plot state untouched.
TEST_F(Simulation, OpensItsOwnPlotWindowOverTheAveragedCopy) {
  window.Choose("cbSysDim", 2);
  chosenRuns = 3;
  const std::string before = window.Experiment().ToString();
  window.Click("bToolSimulate");
  ASSERT_NE(window.State().simulation, nullptr);
  EXPECT_EQ(window.State().simulation->GetExperiment()->GetGeneralSettings()->GetRunCount(), 3);
  GtkWidget* plots = nullptr;
  // The window is looked up by its title because plot.window belongs to the experiment's own plots
  // and must stay null.
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    const gchar* title = gtk_window_get_title(GTK_WINDOW(item->data));
    // A window without a title returns null, which must not reach std::string.
    if (title != nullptr && std::string(title) == "Tarvik: Simulated - New Experiment") {
      plots = GTK_WIDGET(item->data);
    }
  }
  // Frees only the list; the windows belong to GTK.
  g_list_free(windows);
  ASSERT_NE(plots, nullptr) << "no plot window titled as simulated";
  EXPECT_EQ(window.State().plot.window, nullptr) << "the experiment's plot window was used";
  const std::string summary =
      gtk_label_get_text(GTK_LABEL(lookup_widget(plots, "lblSimulatedSummary")));
  EXPECT_EQ(summary.rfind("Simulated run of Horizontal&Vertical", 0), 0u) << summary;
  EXPECT_NE(summary.find("Vertical error score: "), std::string::npos) << summary;
  // Paging and the axis radios act on this window alone.
  const int page = window.State().plot.page;
  g_signal_emit_by_name(lookup_widget(plots, "bPlotToolNext"), "clicked");
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(lookup_widget(plots, "rbToolVert")),
                                    TRUE);
  EXPECT_EQ(window.State().plot.page, page);
  EXPECT_EQ(window.State().resultsAxis, 1);
  EXPECT_EQ(window.Experiment().ToString(), before);
  g_signal_emit_by_name(lookup_widget(plots, "bPlotToolClose"), "clicked");
  ProcessPendingEvents();  // the window's own state goes once the loop is idle
}

TEST_F(Simulation, ACancelledOrImpossibleSubjectRunsNothing) {
  accept = false;
  window.Click("bToolSimulate");
  EXPECT_TRUE(window.shown.empty());
  EXPECT_EQ(window.State().simulation, nullptr);
  accept = true;
  // A negative delay is impossible, so the subject is refused before a simulation exists and the
  // user sees exactly the text that Check gives.
  chosen.delay = -1.0;
  window.Click("bToolSimulate");
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0], TrvSimulatedSubject::Check(chosen));
  EXPECT_EQ(window.State().simulation, nullptr);
}

}  // namespace

namespace {

// Kept at file scope because the timer callback has a single argument, already used for the
// response. Texts are only ever appended, so a test that reads them clears them first.
std::vector<std::string> captions;  // the texts the subject dialog's labels show

void CollectCaptions(GtkWidget* widget, std::vector<std::string>& into) {
  // gtk_label_get_text gives the text as displayed: an underscore is gone if the label treats it
  // as an access key mark and stays if it does not.
  if (GTK_IS_LABEL(widget)) into.push_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) {
      CollectCaptions(GTK_WIDGET(child->data), into);
    }
    g_list_free(children);
  }
}

// Answers the subject dialog once it shows: gain 4.5, then the given response.
gboolean AnswerSubjectDialog(gpointer data) {
  // The response travels inside the pointer itself, so there is nothing to free.
  const int response = GPOINTER_TO_INT(data);
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* dialog = GTK_WIDGET(item->data);
    // Until the dialog is open nothing matches, and the next tick tries again.
    if (std::string(gtk_widget_get_name(dialog)) != "simulateDialog") continue;
    CollectCaptions(dialog, captions);
    // Set before responding, since the response ends the dialog.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(lookup_widget(dialog, "sbSimGain")), 4.5);
    gtk_dialog_response(GTK_DIALOG(dialog), response);
  }
  g_list_free(windows);
  // Keeps the timer alive until the test removes it; ending it here would leave g_source_remove
  // with an id that no longer exists.
  return G_SOURCE_CONTINUE;
}

TEST(SubjectDialog, GivesTheTypedSubjectOnlyWhenAccepted) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  for (int response : {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL}) {
    // New in each round, so the 4.5 accepted with OK cannot pass for a value kept after Cancel.
    TrvSubjectParameters subject;
    int runs = 1;
    const guint answer = g_timeout_add(20, AnswerSubjectDialog, GINT_TO_POINTER(response));
    const bool accepted = TrvAskSimulatedSubject(window.State(), subject, runs);
    g_source_remove(answer);
    EXPECT_EQ(accepted, response == GTK_RESPONSE_OK);
    // 4.5 is typed in both rounds; after Cancel the caller's subject must still have its default
    // gain.
    EXPECT_DOUBLE_EQ(subject.gain, accepted ? 4.5 : TrvSubjectParameters{}.gain);
    EXPECT_DOUBLE_EQ(subject.delay, TrvSubjectParameters{}.delay);
  }
}

TEST(SubjectDialog, CaptionsShowTheirTextWithoutTheAccessKeyMark) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  // The test before this one may have left captions behind, which would hide a missing one.
  captions.clear();
  TrvSubjectParameters subject;
  int runs = 1;
  const guint answer = g_timeout_add(20, AnswerSubjectDialog, GINT_TO_POINTER(GTK_RESPONSE_CANCEL));
  TrvAskSimulatedSubject(window.State(), subject, runs);
  g_source_remove(answer);
  for (const char* caption : {"Gain", "Lead time constant (s)", "Lag time constant (s)",
                              "Delay (s)", "Remnant", "Seed", "Runs (averaged)"}) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
  }
  // A leftover underscore means a label shows its access key mark as plain text.
  for (const std::string& text : captions) EXPECT_EQ(text.find('_'), std::string::npos) << text;
}

}  // namespace
