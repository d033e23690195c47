// Opening an experiment fills the window from it and leaves the experiment as the file holds
// it, even where a control cannot show the stored value (5 s, a frame time of 0.035 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"

namespace {

// The commands run in order in one folder, so a later one can read what an earlier one wrote; the
// last has to leave f.trv, the file that is opened.
struct Fixture {
  const char* name;
  std::vector<std::vector<std::string>> commands;  // tarvik-cli runs; "@" is the folder
  bool hasRuns;
};

// Takes the words by value, so the fixture stays unchanged. With the folder /tmp/x, "@f.trv"
// becomes "/tmp/x/f.trv", and words such as "--task" pass through.
std::vector<std::string> InFolder(std::vector<std::string> words, const std::string& folder) {
  for (std::string& word : words) {
    if (word[0] == '@') word = folder + "/" + word.substr(1);
  }
  return words;
}

TEST(Refresh, LeavesALoadedExperimentAsTheFileHoldsIt) {
  const std::vector<Fixture> fixtures = {
      {"default", {{"new", "@f.trv"}}, false},
      {"step series at 1 of 3",
       {{"new", "@s0.trv", "--task", "step"}, {"simulate", "@s0.trv", "-o", "@f.trv"}},
       true},
      {"vertical only", {{"new", "@f.trv", "--axes", "v"}}, false},
      {"5 s", {{"new", "@f.trv", "--time", "5"}}, false},
      {"two axes with a run at 100 Hz",
       {{"new", "@s0.trv", "--axes", "hv", "--rate", "100"},
        {"simulate", "@s0.trv", "-o", "@f.trv"}},
       true},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    // A new driver for each fixture, so no experiment or queued answer carries over to the next.
    WindowDriver window;
    ASSERT_TRUE(window.Started());
    for (const auto& command : fixture.commands) {
      ASSERT_TRUE(RunCli(InFolder(command, window.Folder())));
    }
    const std::string path = window.Folder() + "/f.trv";
    // Loaded without the window, as the reference for what the file holds.
    TrvExperimentSettings stored;
    ASSERT_EQ(stored.LoadFromFile(path), 1);

    // The file and the answer are queued before the click, because the open action uses them while
    // the click is being handled.
    window.files.push_back(path);
    if (fixture.hasRuns) window.answers.push_back(false);  // no plots now
    window.Click(trv_widget::kMenuOpen);
    ASSERT_TRUE(window.shown.empty());
    // Only the screen is this machine's.
    stored.GetGeneralSettings()->SetScreenWidth(
        window.Experiment().GetGeneralSettings()->GetScreenWidth());
    stored.GetGeneralSettings()->SetScreenHeight(
        window.Experiment().GetGeneralSettings()->GetScreenHeight());
    EXPECT_EQ(window.Experiment().ToString(), stored.ToString());
    // A second refresh must not write back what the controls show: the time spin button starts at
    // 10, so a stored 5 s would be lost.
    window.State().refreshMainWindow(window.State());
    EXPECT_EQ(window.Experiment().ToString(), stored.ToString());
  }
}

TEST(Refresh, AnEditedAmplitudeAndAnUnlistedFrameTimeStay) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  const std::string path = window.Folder() + "/edited.trv";
  ASSERT_TRUE(RunCli({"new", path, "--time", "37"}));
  TrvExperimentSettings stored;
  ASSERT_EQ(stored.LoadFromFile(path), 1);
  // Changed in memory and saved below, so the file holds a value that differs from what the
  // command line tool wrote.
  stored.GetForcingFunctionSettings()->GetSineTable(0)->At(3, 0) = 0.123;
  // 1 / 0.035 is about 28.6 Hz and 1 / 0.0286 about 34.97 Hz, neither exactly a listed rate.
  stored.GetGeneralSettings()->SetFrameTime(0.035);
  stored.GetGeneralSettings()->SetSampleTime(0.0286);
  ASSERT_EQ(stored.SaveToFile(path), 1);

  window.files.push_back(path);
  window.Click(trv_widget::kToolOpen);
  stored.GetGeneralSettings()->SetScreenWidth(
      window.Experiment().GetGeneralSettings()->GetScreenWidth());
  stored.GetGeneralSettings()->SetScreenHeight(
      window.Experiment().GetGeneralSettings()->GetScreenHeight());
  EXPECT_EQ(window.Experiment().ToString(), stored.ToString());
  // The lists show the nearest rate: 28.6 Hz is closer to 25 (index 5) than to 35, and 34.97 Hz
  // selects 35 (index 4). The comparison above shows that the stored times keep their exact
  // values.
  EXPECT_EQ(TrvComboIndex(window.State(), trv_widget::kFrameRate), 5);
  EXPECT_EQ(TrvComboIndex(window.State(), trv_widget::kSystemFrequency), 4);
  // 37 is within the range but off the step of 10, so it must be shown without being rounded to
  // 40.
  EXPECT_EQ(TrvEntryText(window.State(), trv_widget::kExperimentTime), "37");
  EXPECT_EQ(window.Status(), window.Experiment().Summary());
}

}  // namespace
