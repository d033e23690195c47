// Runs whose logged values went to NaN or infinity (an unstable element, a device gone wild)
// and loaded data with impossible run-end entries: the analysis and both Matlab exports still
// complete, and Octave still runs every file written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "app/support/frames.h"
#include "app/support/temp_folder.h"
#include "common/required_tool.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Writes all four Matlab files of the controller's experiment into folder as <stem>_*.m.
void ExportAll(TrvExperimentController& controller, const TempFolder& folder,
               const std::string& stem) {
  EXPECT_TRUE(controller.WriteRawDataMatlab(folder.Path(stem + "_raw.m"), false));
  EXPECT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path(stem + "_est.m"), false));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(controller.WriteRawDataMatlab(folder.Path(stem + "_rawapp.m"), true));
    EXPECT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path(stem + "_app.m"), true));
  }
  const std::string appended = ReadFile(folder.Path(stem + "_rawapp.m"));
  EXPECT_NE(appended.find("RawData_1 = [\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder.Path(stem + "_app.m")).find("(Experiment nr 1)"), std::string::npos);
}

// Octave sources every file of the stems; false (with its output) when any of them fails.
bool OctaveRunsAll(const TempFolder& folder, const std::vector<std::string>& stems,
                   std::string& output) {
  std::string script = "1;\n";
  for (const std::string& stem : stems) {
    for (const char* kind : {"_raw.m", "_est.m", "_rawapp.m", "_app.m"})
      script += "clear -x; source('" + stem + kind + "');\n";
    script += "assert(exist('RawData_1', 'var') == 0);\n";  // cleared before the append file
  }
  script += "disp('ALL FILES RAN');\n";
  WriteFile(folder.Path("run_all.m"), script);
  const std::string command = "cd '" + folder.path() +
                              "' && octave-cli --no-gui --norc --no-history --quiet run_all.m "
                              "> octave.log 2>&1";
  const int status = std::system(command.c_str());
  output = ReadFile(folder.Path("octave.log"));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         output.find("ALL FILES RAN") != std::string::npos;
}

bool HaveOctave() {
  return std::system("command -v octave-cli > /dev/null 2>&1") == 0;
}

TEST(AnalysisAndExportRobustness, RunsHoldingNaNOrInfinityAreAnalysedAndExported) {
  struct Case {
    const char* stem;
    std::vector<int> columns;  // poisoned columns of the 13
    double value;
    int everyNth;  // rows poisoned: every n-th (1: all)
  };
  const Case cases[] = {
      {"nan_error", {5, 6}, kNaN, 1},
      {"inf_input_once", {1}, kInf, 100000},
      {"minus_inf_forcing", {7, 8}, -kInf, 7},
      {"nan_time", {0}, kNaN, 3},
      {"overflowing_sums", {1, 2, 3, 4, 5, 6, 9, 10}, 1e308, 1},
      {"all_nan", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kNaN, 1},
  };
  TempFolder folder;
  std::vector<std::string> stems;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    TrvExperimentController controller;
    TrvExperimentSettings& experiment = *controller.GetExperiment();
    experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
    const int rows = experiment.GetGeneralSettings()->GetSampleCount();
    TrvMatrix frame = TrackingFrame(experiment, rows, 2.0);
    for (int r = 0; r < rows; r += c.everyNth)
      for (int column : c.columns) frame.At(r, column) = c.value;

    TrvMessageCapture messages;
    EXPECT_TRUE(controller.FoldAndAnalyse(&frame, 20.48));
    ExportAll(controller, folder, c.stem);
    messages.Take();
    stems.push_back(c.stem);
  }
  TRV_REQUIRE_OR_SKIP(HaveOctave(), "octave-cli");
  std::string output;
  EXPECT_TRUE(OctaveRunsAll(folder, stems, output)) << output;
}

// A loaded file's run-end table says where the run ends; a damaged one may say anything.
TEST(AnalysisAndExportRobustness, LoadedRunEndEntriesBeyondAnyRowCountAreSurvived) {
  const double entries[] = {kNaN, kInf, -kInf, 1e20, -1e308, -5, 0};
  TempFolder folder;
  std::vector<std::string> stems;
  int index = 0;
  for (double entry : entries) {
    const std::string stem = "run_end_" + std::to_string(index++);
    SCOPED_TRACE(stem);
    TrvExperimentController controller;
    TrvExperimentSettings& experiment = *controller.GetExperiment();
    experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
    const int rows = experiment.GetGeneralSettings()->GetSampleCount();
    const TrvMatrix frame = TrackingFrame(experiment, rows, 2.0);
    TrvOutputSettings& output = *experiment.GetOutputSettings();
    ASSERT_TRUE(output.SetRawData(&frame));
    TrvMatrix* runEnd = new TrvMatrix(1, 1);
    runEnd->At(0, 0) = entry;
    ASSERT_TRUE(output.SetRunEndTable(runEnd));
    // Stored and read back as a file would bring it.
    const std::string text = experiment.ToString();
    TrvMessageCapture messages;
    ASSERT_EQ(experiment.LoadFromString(text), TrvExperimentSettings::kLoaded);
    EXPECT_TRUE(controller.AnalyseLoaded());
    ExportAll(controller, folder, stem);
    messages.Take();
    stems.push_back(stem);
  }
  TRV_REQUIRE_OR_SKIP(HaveOctave(), "octave-cli");
  std::string output;
  EXPECT_TRUE(OctaveRunsAll(folder, stems, output)) << output;
}

}  // namespace
