// The saturation line of simulate, info and analyse, and the warning when the device stood at
// its limit for more than 1 % of the window.
#include <gtest/gtest.h>

#include <string>

#include "cli/support/cli_fixture.h"

namespace {

class SaturationReport : public CliFolderTest {};

TEST_F(SaturationReport, EveryCommandThatSeesARunSaysHowLongTheDeviceWasAtItsLimit) {
  struct Case {
    const char* what;
    const char* task;
    const char* system;
    const char* gain;
    const char* lead;
    bool warned;
  };
  const Case cases[] = {
      // A disturbance on K/s^2 drives the simulated subject's output past the mouse's range.
      {"clamped", "disturbance", "2; 0 0 1", "0.75", "1", true},
      {"within range", "pursuit", "1; 0 1", "3", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunCli({"new", Path("d.trv"), "--task", c.task, "--system", c.system, "--window",
                      "end", "--force"})
                  .code,
              0);
    const TrvCliOutcome simulated = RunCli({"simulate", Path("d.trv"), "-o", Path("d1.trv"),
                                            "--gain", c.gain, "--lead", c.lead, "--force"});
    const TrvCliOutcome info = RunCli({"info", Path("d1.trv")});
    const TrvCliOutcome analysed = RunCli({"analyse", Path("d1.trv")});
    for (const TrvCliOutcome* outcome : {&simulated, &info, &analysed}) {
      const std::size_t line = outcome->out.find("saturation: ");
      ASSERT_NE(line, std::string::npos) << outcome->out;
      EXPECT_NE(outcome->out.find(" of 1024 samples (", line), std::string::npos) << outcome->out;
      EXPECT_EQ(outcome->out.find("saturation: 0 of", line) == line, !c.warned) << outcome->out;
      EXPECT_EQ(
          outcome->err.find("WARNING: the input device stood at its limit") != std::string::npos,
          c.warned)
          << outcome->err;
    }
  }
}

}  // namespace
