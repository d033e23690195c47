// The .mat export: Octave loads both forms and every variable equals the one the .m scripts
// define; Python's scipy reads the MAT 5 form; a failed write keeps the old file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "app/experiment_controller.h"
#include "app/support/frames.h"
#include "app/support/temp_folder.h"
#include "common/file_size_limit.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

// Runs a shell command in folder; its exit status, and its output appended to output.
int RunShell(const TempFolder& folder, const std::string& command, std::string& output) {
  // The redirection binds to the last command of the text. For a pipeline such as ls | grep, only
  // what grep prints reaches run.log. The path stands in single quotes, so blanks in it do no
  // harm, and a failed cd skips the command and gives a nonzero status.
  const int status =
      std::system(("cd '" + folder.path() + "' && " + command + " > run.log 2>&1").c_str());
  output = ReadFile(folder.Path("run.log"));
  // system() returns a wait status, not an exit code. Anything but a normal exit becomes -1, so a
  // shell ended by a signal cannot pass for status 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MatFile : public ::testing::Test {
 protected:
  void SetUp() override {
    TrvExperimentSettings& experiment = *controller.GetExperiment();
    // Both axes are switched on before the fold, since the checks read Y variables, such as
    // Wdata1_Y0, that come from the analysis.
    experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
    const int rows = experiment.GetGeneralSettings()->GetSampleCount();
    frame = TrackingFrame(experiment, rows, 2.0);
    // Values that six digits would not keep.
    frame.At(3, 1) = 1.0 / 3.0;
    // Indices count from 0 here and in Python but from 1 in Octave, so the third set just above is
    // RawData_0(4, 2) there.
    frame.At(4, 2) = -2.718281828459045e-200;
    ASSERT_TRUE(controller.FoldAndAnalyse(&frame, 20.48));
  }

  TempFolder folder;
  TrvExperimentController controller;
  // Only a placeholder: SetUp assigns the real table once the sample count is known.
  TrvMatrix frame{1, 1};
  TrvMessageCapture messages;
};

TEST_F(MatFile, OctaveLoadsBothFormsWithEveryVariableOfTheScripts) {
  ASSERT_TRUE(controller.WriteRawDataMatlab(folder.Path("Raw_data.m"), false));
  ASSERT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path("Est_data.m"), false));
  ASSERT_TRUE(controller.WriteMatFile(folder.Path("run.mat"), false));
  ASSERT_TRUE(controller.WriteMatFile(folder.Path("run73.mat"), true));
  EXPECT_EQ(ReadFile(folder.Path("run.mat")).substr(0, 10), "MATLAB 5.0");
  // A MAT 7.3 file is an HDF5 file behind a 512-byte user block, so the HDF5 signature starts at
  // offset 512.
  EXPECT_EQ(ReadFile(folder.Path("run73.mat")).substr(512, 4), "\x89HDF");

  // The .mat files load into structs, while the .m scripts define plain variables. The list of
  // names is taken before i and v exist, so only script variables are compared. The lower bound of
  // 40 keeps an empty list from passing, and isequaln lets NaN equal NaN.
  WriteFile(folder.Path("check.m"), R"octave(
m5 = load('run.mat');
m73 = load('run73.mat');
source('Raw_data.m');
source('Est_data.m');
names = setdiff(who, {'m5', 'm73'});
assert(numel(names) > 40, 'only %d variables', numel(names));
assert(isequal(sort(fieldnames(m5)), sort(names)), 'MAT 5 names differ');
assert(isequal(sort(fieldnames(m73)), sort(names)), 'MAT 7.3 names differ');
for i = 1:numel(names)
  v = eval(names{i});
  assert(isa(m5.(names{i}), 'double') && isa(m73.(names{i}), 'double'), names{i});
  assert(isequaln(m5.(names{i}), v), 'MAT 5 %s differs', names{i});
  assert(isequaln(m73.(names{i}), v), 'MAT 7.3 %s differs', names{i});
end
assert(isequal(size(m5.RawData_0), [1024 13]) && m5.RawData_0(4, 2) == 1/3);
assert(isequal(size(m5.Wdata1_Y0, 2), 7) && isscalar(m73.fit_KX0));
disp('ALL CHECKS PASSED');
)octave");
  std::string output;
  EXPECT_EQ(RunShell(folder, "octave-cli --no-gui --norc --no-history --quiet check.m", output), 0)
      << output;
  EXPECT_NE(output.find("ALL CHECKS PASSED"), std::string::npos) << output;
}

TEST_F(MatFile, ScipyReadsTheMat5Form) {
  ASSERT_TRUE(controller.WriteMatFile(folder.Path("run.mat"), false));
  const TrvMatrix& f = frame;
  // The expected numbers are written in round-trip form, so Python reads the same doubles and ==
  // can be exact.
  const std::string script =
      "import scipy.io\n"
      "m = scipy.io.loadmat('run.mat')\n"
      "raw = m['RawData_0']\n"
      "assert raw.shape == (" +
      std::to_string(f.Rows()) +
      ", 13), raw.shape\n"
      "assert raw[3, 1] == " +
      TrvFormatRoundTrip(f.At(3, 1)) +
      "\n"
      "assert raw[4, 2] == " +
      TrvFormatRoundTrip(f.At(4, 2)) +
      "\n"
      "assert raw[100, 7] == " +
      TrvFormatRoundTrip(f.At(100, 7)) +
      "\n"
      "assert m['Wdata1_X0'].shape[1] == 7 and m['fit_KX0'].shape == (1, 1)\n"
      "print('ALL CHECKS PASSED')\n";
  WriteFile(folder.Path("check.py"), script);
  std::string output;
  EXPECT_EQ(RunShell(folder, "/usr/bin/python3 check.py", output), 0) << output;
  EXPECT_NE(output.find("ALL CHECKS PASSED"), std::string::npos) << output;
}

TEST_F(MatFile, AWriteThatFailsKeepsTheOldFileAndSaysWhy) {
  WriteFile(folder.Path("run.mat"), "old contents");
  for (bool mat73 : {false, true}) {
    std::string reason;
    {
      // The raw table alone is 1024 * 13 * 8 = 106496 bytes before any compression, far beyond
      // 4096. The inner block ends the limit before the old file is read back.
      FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.active());
      EXPECT_FALSE(controller.WriteMatFile(folder.Path("run.mat"), mat73, &reason));
    }
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadFile(folder.Path("run.mat")), "old contents");
    EXPECT_NE(messages.Take().find("ERROR: Could not write the Matlab file"), std::string::npos);
  }
  // Nothing is left behind in the folder but the old file and nothing of the temporaries.
  std::string listing;
  // ls -A also shows hidden names. The redirection itself creates run.log, so grep drops it.
  RunShell(folder, "ls -A | grep -v run.log", listing);
  EXPECT_EQ(listing, "run.mat\n");
}

}  // namespace
