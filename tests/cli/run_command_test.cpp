// tarvik-cli run: a real tracking run in the window (nobody moves the mouse), analysed and
// saved; and the refusal without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/support/cli_fixture.h"
#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"

namespace {

class CliRun : public CliFolderTest {};

TEST_F(CliRun, ARealRunIsLoggedAnalysedAndSaved) {
  ASSERT_TRUE(HoldXDisplay());
  // A short run with enough samples for the analysis: the last 128 samples at 100 Hz, after
  // a run-in of 0.72 s.
  ASSERT_EQ(
      RunCli({"new", Path("short.trv"), "--rate", "100", "--time", "2", "--window", "end"}).code,
      0);
  const TrvCliOutcome ran = RunCli({"run", Path("short.trv"), "-o", Path("ran.trv")});
  PinGraphicsDrivers();
  EXPECT_NE(ran.out.find("== horizontal axis"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\nreal-time priority: "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\ntiming: "), std::string::npos) << ran.out;
  TrvExperimentSettings experiment;
  ASSERT_EQ(experiment.LoadFromFile(Path("ran.trv")), 1);
  const TrvMatrix* data = experiment.GetOutputSettings()->GetRawData();
  ASSERT_NE(data, nullptr);
  // A loaded machine may take fewer samples than the nominal 128, never more; the file is
  // saved either way, but a run short of them cannot be analysed and says so.
  EXPECT_GT(data->Rows(), 1);
  EXPECT_LE(data->Rows(), 128);
  // The window is the end of the run: its first row comes well after the start (0.72 s on
  // time; earlier when late samples stretched the window).
  EXPECT_GT(data->At(0, 0), 0.3);
  EXPECT_LE(data->At(data->Rows() - 1, 0), 2.05);
  // A loaded machine may time the samples unevenly: that is said on standard error, and only
  // that.
  EXPECT_EQ(ran.out.find("WARNING"), std::string::npos) << ran.out;
  if (data->Rows() == 128) {
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(ran.err.empty() ||
                ran.err.rfind("WARNING: the samples were not evenly timed", 0) == 0)
        << ran.err;
    EXPECT_LE(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  } else {
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("WARNING: the run ended early: " + std::to_string(data->Rows()) +
                           " of the 128 samples"),
              std::string::npos)
        << ran.err;
  }
}

TEST_F(CliRun, AStepRunContinuesTheSeriesSavedInTheFile) {
  ASSERT_TRUE(HoldXDisplay());
  // Nobody moves the mouse, so each step run lasts its whole second, off target.
  ASSERT_EQ(RunCli({"new", Path("step.trv"), "--task", "step", "--time", "1"}).code, 0);
  const TrvCliOutcome first = RunCli({"run", Path("step.trv"), "-o", Path("one.trv")});
  EXPECT_NE(first.out.find("step run 1 of 3"), std::string::npos) << first.out << first.err;
  TrvExperimentSettings afterOne;
  ASSERT_EQ(afterOne.LoadFromFile(Path("one.trv")), 1);
  ASSERT_EQ(afterOne.GetOutputSettings()->GetStepResultCount(), 1);
  EXPECT_EQ(afterOne.GetSystemSettings()->GetCurrentStep(), 1);
  const TrvStepResult kept = afterOne.GetOutputSettings()->GetStepResults()[0];

  const TrvCliOutcome second = RunCli({"run", Path("one.trv"), "-o", Path("two.trv")});
  PinGraphicsDrivers();
  EXPECT_NE(second.out.find("step run 2 of 3"), std::string::npos) << second.out << second.err;
  TrvExperimentSettings afterTwo;
  ASSERT_EQ(afterTwo.LoadFromFile(Path("two.trv")), 1);
  EXPECT_EQ(afterTwo.GetSystemSettings()->GetCurrentStep(), 2);
  ASSERT_EQ(afterTwo.GetOutputSettings()->GetStepResultCount(), 2);
  // The first run's result stays in front of the new one.
  const TrvStepResult& again = afterTwo.GetOutputSettings()->GetStepResults()[0];
  EXPECT_EQ(again.horizontalDifficulty, kept.horizontalDifficulty);
  EXPECT_EQ(again.verticalDifficulty, kept.verticalDifficulty);
  EXPECT_EQ(again.time, kept.time);
}

TEST_F(CliRun, WithoutADisplayTheRunIsRefused) {
  ASSERT_EQ(RunCli({"new", Path("short.trv")}).code, 0);
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  const TrvCliOutcome ran = RunCli({"run", Path("short.trv"), "-o", Path("ran.trv")});
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(ran.code, 1);
  EXPECT_NE(ran.err.find("needs a display"), std::string::npos) << ran.err;
}

}  // namespace
