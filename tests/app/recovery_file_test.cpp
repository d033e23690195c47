// Recovery files: their names, when one holds more than its experiment file, and finding and
// removing them.
#include "app/recovery_file.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"

namespace {

class RecoveryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-recovery-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  // Writes an experiment file at path, modified at the given second.
  void Write(const std::string& path, long second) {
    TrvExperimentSettings experiment;
    ASSERT_EQ(experiment.SaveToFile(path), 1);
    utimbuf times{second, second};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
  std::string folder_;
};

TEST_F(RecoveryFile, NamesLeadBackToTheExperimentFile) {
  EXPECT_EQ(TrvRecoveryPathFor("Experiments/pilot.trv"), "Experiments/pilot.trv.recovery");
  EXPECT_EQ(TrvRecoveredExperimentPath("Experiments/pilot.trv.recovery"), "Experiments/pilot.trv");
  EXPECT_EQ(TrvUnsavedRecoveryPath("Experiments", "Pilot_1"),
            "Experiments/Pilot_1.unsaved.recovery");
  // An unsaved experiment has no file of its own; something else is no recovery file.
  EXPECT_EQ(TrvRecoveredExperimentPath("Experiments/Pilot_1.unsaved.recovery"), "");
  EXPECT_EQ(TrvRecoveredExperimentPath("Experiments/pilot.trv"), "");
}

TEST_F(RecoveryFile, IsPendingOnlyWhenNewerThanItsExperimentOrWithoutOne) {
  const std::string experiment = Path("a.trv");
  const std::string recovery = TrvRecoveryPathFor(experiment);
  EXPECT_FALSE(TrvRecoveryIsPending(recovery));  // none at all
  Write(experiment, 1000);
  Write(recovery, 2000);
  EXPECT_TRUE(TrvRecoveryIsPending(recovery));
  Write(experiment, 3000);  // saved after the last run
  EXPECT_FALSE(TrvRecoveryIsPending(recovery));
  std::remove(experiment.c_str());  // the experiment file lost
  EXPECT_TRUE(TrvRecoveryIsPending(recovery));

  Write(Path("b.unsaved.recovery"), 4000);
  Write(Path("c.trv"), 6000);
  Write(Path("c.trv.recovery"), 5000);  // older than its file: not offered
  Write(Path("d.trv"), 100);            // no recovery file: not offered
  const std::vector<std::string> found = TrvFindPendingRecoveries(folder_);
  EXPECT_EQ(found, (std::vector<std::string>{Path("b.unsaved.recovery"), recovery}));
  EXPECT_TRUE(TrvFindPendingRecoveries(Path("missing")).empty());
}

TEST_F(RecoveryFile, WritesTheRunsAndRemovesTheFile) {
  TrvExperimentSettings experiment;
  experiment.GetGeneralSettings()->SetExperimentName("Kept");
  experiment.GetGeneralSettings()->SetRunCount(3);
  const std::string recovery = Path("k.trv.recovery");
  ASSERT_TRUE(TrvWriteRecovery(experiment, recovery));
  TrvExperimentSettings read;
  ASSERT_EQ(read.LoadFromFile(recovery), TrvExperimentSettings::kLoaded);
  EXPECT_EQ(read.GetGeneralSettings()->GetExperimentName(), "Kept");
  EXPECT_EQ(read.GetGeneralSettings()->GetRunCount(), 3);
  std::string reason;
  EXPECT_FALSE(TrvWriteRecovery(experiment, Path("k.trv.recovery/inside"), &reason));
  EXPECT_FALSE(reason.empty());

  EXPECT_TRUE(TrvRemoveRecovery(recovery));
  EXPECT_FALSE(std::filesystem::exists(recovery));
  EXPECT_TRUE(TrvRemoveRecovery(recovery));  // already gone
}

}  // namespace
