// Crash-safe runs in the main window: every completed run is in a recovery file before the
// success question; Save, Save As and a discarding Quit remove it; Open and start-up offer a
// newer one (Recover, Discard, Later).
#include "gui/main_window/recovery.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/recovery_file.h"
#include "experiment/experiment_settings.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/support/window_driver.h"

namespace {

using Recovery = TrvMessageDialogs::Recovery;

bool Exists(const std::string& path) {
  return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Writes path with a modification time one second off the other file's: the file system's
// clock ticks coarsely, so two files written in a row can carry the same time.
void WriteAged(const std::string& path, const std::string& text, const std::string& other,
               int seconds) {
  Write(path, text);
  struct stat info {};
  ASSERT_EQ(stat(other.c_str(), &info), 0) << other;
  struct timespec times[2] = {info.st_mtim, info.st_mtim};
  times[0].tv_sec += seconds;
  times[1].tv_sec += seconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Runs stored in the experiment file at path (0 when it holds none or cannot be read).
int RunsIn(const std::string& path) {
  TrvExperimentSettings experiment;
  if (experiment.LoadFromFile(path) != TrvExperimentSettings::kLoaded ||
      experiment.GetOutputSettings()->GetRawData() == nullptr) {
    return 0;
  }
  return experiment.GetGeneralSettings()->GetRunCount();
}

class RecoveryFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Started());
    window.Toggle("cbAverageRuns", true);
  }
  std::string Path(const std::string& relative) { return window.Folder() + "/" + relative; }
  // One run; the success question is answered No, after noting the runs the recovery file
  // held at that moment.
  void Run(const std::string& recovery) {
    auto ask = window.State().messages.ask;
    window.State().messages.ask = [this, ask, recovery](const std::string& text) {
      runsWhenAsked = RunsIn(recovery);
      return ask(text);
    };
    window.answers.push_back(false);
    window.Click("bToolRun");
    window.State().messages.ask = ask;
  }
  WindowDriver window;
  int runsWhenAsked = -1;
};

TEST_F(RecoveryFlow, RunsAreKeptBeforeTheSuccessQuestionUntilSavedOrDiscarded) {
  const std::string unsaved = Path("Experiments/New_Experiment.unsaved.recovery");
  Run(unsaved);
  EXPECT_EQ(runsWhenAsked, 1);
  Run(unsaved);
  EXPECT_EQ(runsWhenAsked, 2);

  window.files.push_back(Path("Experiments/s.trv"));
  window.Click("save_as1");
  EXPECT_FALSE(Exists(unsaved));
  EXPECT_EQ(RunsIn(Path("Experiments/s.trv")), 2);

  // Now beside the experiment's own file; Save removes it.
  const std::string beside = Path("Experiments/s.trv.recovery");
  Run(beside);
  EXPECT_EQ(runsWhenAsked, 3);
  window.Click("save1");
  EXPECT_FALSE(Exists(beside));

  // Quit, discarding the changes: the runs go with them.
  Run(beside);
  EXPECT_TRUE(Exists(beside));
  window.choices.push_back(TrvMessageDialogs::Choice::kDiscard);
  EXPECT_TRUE(TrvConfirmQuit(window.State()));
  EXPECT_FALSE(Exists(beside));
}

TEST_F(RecoveryFlow, OpenOffersANewerRecoveryFile) {
  const std::string file = Path("Experiments/s.trv");
  const std::string recovery = file + ".recovery";
  window.files.push_back(file);
  window.Click("save_as1");
  Run(recovery);
  Run(recovery);
  const std::string kept = Read(recovery);
  ASSERT_EQ(RunsIn(recovery), 2);
  const std::string question = "Recover the unsaved runs of New Experiment?";

  // Later: nothing changes, and it is offered again next time.
  window.asked.clear();
  window.recoveries.push_back(Recovery::kLater);
  TrvOpenExperimentFile(window.State(), file);
  EXPECT_EQ(window.asked, std::vector<std::string>{question});
  EXPECT_TRUE(window.Experiment().GetOutputSettings()->GetRawData() == nullptr);
  EXPECT_TRUE(Exists(recovery));

  // Recover: the runs are back, unsaved, and Save writes them to the experiment's own file.
  window.recoveries.push_back(Recovery::kRecover);
  window.answers.push_back(false);  // view the plots of the recovered runs?
  TrvOpenExperimentFile(window.State(), file);
  EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetRunCount(), 2);
  EXPECT_TRUE(window.State().unsavedChanges);
  EXPECT_EQ(window.State().experimentPath, file);
  window.Click("save1");
  EXPECT_EQ(RunsIn(file), 2);
  EXPECT_FALSE(Exists(recovery));

  // One older than its file holds nothing more: not offered (a question would fail here).
  WriteAged(recovery, kept, file, -1);
  window.answers.push_back(false);
  TrvOpenExperimentFile(window.State(), file);

  // Discard removes it.
  WriteAged(recovery, kept, file, 1);
  window.recoveries.push_back(Recovery::kDiscard);
  window.answers.push_back(false);
  TrvOpenExperimentFile(window.State(), file);
  EXPECT_FALSE(Exists(recovery));
  EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetRunCount(), 2);
}

TEST_F(RecoveryFlow, StartUpOffersTheRunsOfAnExperimentNeverSaved) {
  window.Type("tbExperimentName", "Pilot 3");
  const std::string recovery = Path("Experiments/Pilot_3.unsaved.recovery");
  Run(recovery);
  ASSERT_EQ(RunsIn(recovery), 1);
  window.asked.clear();
  window.recoveries.push_back(Recovery::kRecover);
  window.answers.push_back(false);  // view the plots of the recovered runs?
  TrvOfferRecovery(window.State(), "");
  ASSERT_FALSE(window.asked.empty());
  EXPECT_EQ(window.asked.front(), "Recover the unsaved runs of Pilot 3?");
  EXPECT_EQ(window.State().experimentPath, "");
  EXPECT_TRUE(window.State().unsavedChanges);
  // Saved at last: the recovery file goes.
  window.files.push_back(Path("Experiments/p3.trv"));
  window.Click("save1");
  EXPECT_FALSE(Exists(recovery));
  EXPECT_EQ(RunsIn(Path("Experiments/p3.trv")), 1);
}

}  // namespace
