// The Matlab files of an analysed two-axis run, run by Octave: the variables must exist with
// the sizes and values of the tables they were written from.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "app/support/frames.h"
#include "app/support/temp_folder.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/number_format.h"

namespace {

// Octave text of a table with every double read back exactly.
std::string Exact(const TrvMatrix& m) {
  // Seventeen significant digits tell any two doubles apart. The semicolon after the last row adds
  // no empty row in Octave.
  std::string text = "[";
  for (int r = 0; r < m.Rows(); ++r) {
    for (int c = 0; c < m.Cols(); ++c) text += TrvFormatDouble(m.At(r, c), 17) + " ";
    text += ";\n";
  }
  return text + "]";
}

std::string Exact(double value) {
  return TrvFormatDouble(value, 17);
}

// Runs an Octave script in folder; returns its exit status and appends its output.
int RunOctave(const TempFolder& folder, const std::string& script, std::string& output) {
  WriteFile(folder.Path("check_files.m"), script);
  // Octave starts inside the folder, so the script can source the written files by bare name. Both
  // output streams go to the log, which lets a failed assert show its message in the test report.
  const std::string command = "cd '" + folder.path() +
                              "' && octave-cli --no-gui --norc --no-history --quiet "
                              "check_files.m > octave.log 2>&1";
  const int status = std::system(command.c_str());
  output = ReadFile(folder.Path("octave.log"));
  // The exit code is valid only after a normal exit; every other end is reported as -1, which the
  // callers' comparison with 0 rejects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Helpers of the check script: `near` compares sizes and values exactly, since the files hold
// every number in the form that reads back to the same double.
const char kPrelude[] = R"octave(1;
function near(a, b, what)
  assert(isequal(size(a), size(b)), "%s: size %s, expected %s", what, mat2str(size(a)), mat2str(size(b)));
  d = abs(a - b);
  assert(isequaln(a, b), "%s: differs by up to %g", what, max(d(:)));
end
function defined(names)
  for i = 1:numel(names)
    assert(evalin("caller", sprintf("exist('%s', 'var')", names{i})) == 1, "%s is not defined", names{i});
  end
end
)octave";

TEST(OctaveReadsTheMatlabFiles, RawAndEstimatedDataOfATwoAxisRun) {
  TempFolder folder;
  TrvExperimentController controller;
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
  // Set to a known number so that previewTime0 can be checked against it below.
  experiment.GetGeneralSettings()->SetPreviewTime(0.6);
  const int rows = experiment.GetGeneralSettings()->GetSampleCount();
  const TrvMatrix frame = TrackingFrame(experiment, rows, 2.0);
  // The first run is stored as it is, without averaging, so the frame itself serves as the
  // expected raw table.
  ASSERT_TRUE(controller.FoldAndAnalyse(&frame, 20.48));
  TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  ASSERT_TRUE(engine.hasHorizontalResults());
  ASSERT_TRUE(engine.hasVerticalResults());

  ASSERT_TRUE(controller.WriteRawDataMatlab(folder.Path("Raw_data.m"), false));
  ASSERT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path("Est_data.m"), false));
  // With true the writer appends. Two calls on the same file must leave two numbered sets,
  // RawData_0 and RawData_1, both equal to the one stored run.
  ASSERT_TRUE(controller.WriteRawDataMatlab(folder.Path("app_rawapp.m"), true));
  ASSERT_TRUE(controller.WriteRawDataMatlab(folder.Path("app_rawapp.m"), true));
  ASSERT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path("app.m"), true));
  ASSERT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path("app.m"), true));

  // The two model tables and the error statistics are handed back with Dispose further down, once
  // their values are in the script text.
  TrvMatrix* wx = engine.getHorizontalResults()->getEstPilotModelMatrix();
  TrvMatrix* wy = engine.getVerticalResults()->getEstPilotModelMatrix();
  ASSERT_TRUE(wx->IsValid());
  ASSERT_TRUE(wy->IsValid());
  ASSERT_EQ(wx->Cols(), 7);
  TrvMatrix* errorStats = engine.getErrorStatistics();
  ASSERT_TRUE(errorStats->IsValid());
  const TrvForcingFunctionSettings& forcing = *experiment.GetForcingFunctionSettings();

  // The prelude has to come first. Its opening "1;" makes Octave treat the file as a script
  // instead of a function file, and its functions must be defined before the checks call them.
  std::string script = kPrelude;
  script += "expected_raw = " + Exact(frame) + ";\n";
  script += "expected_wx = " + Exact(*wx) + ";\n";
  script += "expected_wy = " + Exact(*wy) + ";\n";
  script += "source('Raw_data.m');\n";
  script += "near(RawData_0, expected_raw, 'RawData_0');\n";
  script += "assert(isequal(size(RawData_0), [" + std::to_string(rows) + " 13]));\n";
  // This file defines RawData_0 again, so the plain file's variable is checked before it is
  // sourced.
  script += "source('app_rawapp.m');\n";
  script += "near(RawData_0, expected_raw, 'appended RawData_0');\n";
  script += "near(RawData_1, expected_raw, 'appended RawData_1');\n";
  script += "source('Est_data.m');\n";
  // The recording time and target size are not set by this test; 30 and 0.1 are what a new
  // controller's experiment holds.
  script += "near(rec_time0, 30, 'rec_time0'); near(tgt_size0, 0.1, 'tgt_size0');\n";
  script += "near(previewTime0, 0.6, 'previewTime0');\n";
  script += "near(num_Xs0, [0 1], 'num_Xs0'); near(den_Xs0, [1 0], 'den_Xs0');\n";
  script += "near(num_Ys0, [0 1], 'num_Ys0'); near(den_Ys0, [1 0], 'den_Ys0');\n";
  script += "near(fofu_Xs0, 2, 'fofu_Xs0'); near(fofu_Yf0, 1, 'fofu_Yf0');\n";
  // Sine table 0 belongs to the horizontal axis and table 1 to the vertical one.
  script += "near(fofu_X0, " + Exact(*forcing.GetSineTable(0)) + ", 'fofu_X0');\n";
  script += "near(fofu_Y0, " + Exact(*forcing.GetSineTable(1)) + ", 'fofu_Y0');\n";
  script += "near(Wdata1_X0, expected_wx, 'Wdata1_X0');\n";
  script += "near(Wdata1_Y0, expected_wy, 'Wdata1_Y0');\n";
  // In the statistics table the row picks the statistic and the column the axis: (0, 0) is the
  // mean for X, (2, 1) the rms for Y.
  script += "near(m_errX0, " + Exact(errorStats->At(0, 0)) + ", 'm_errX0');\n";
  script += "near(rms_errY0, " + Exact(errorStats->At(2, 1)) + ", 'rms_errY0');\n";
  script += "near(ScoreX0, " + Exact(engine.getHorizontalScore()) + ", 'ScoreX0');\n";
  // These variables are only checked for existence; their values are not compared.
  script +=
      "defined({'std_errX0', 'm_inpX0', 'std_inpX0', 'rms_inpX0', 'm_vinpX0', "
      "'std_vinpX0', 'rms_vinpX0', 'TtargetX0', 'ScoreY0', 'TtargetY0'});\n";
  for (int axis = 0; axis < 2; ++axis) {
    const std::string l = axis == 0 ? "X" : "Y";
    const TrvSubjectFit fit =
        (axis == 0 ? *engine.getHorizontalResults() : *engine.getVerticalResults())
            .GetSubjectFits()
            ->Chosen();
    // The fit must have succeeded before its numbers can serve as expected values; otherwise the
    // test stops with the fit's own explanation.
    ASSERT_TRUE(fit.ok) << fit.problem;
    const struct {
      const char* name;
      double value;
    } fitted[] = {{"K", fit.gain},         {"TL", fit.lead},           {"TI", fit.lag},
                  {"tau", fit.delay},      {"K_se", fit.gainError},    {"TL_se", fit.leadError},
                  {"TI_se", fit.lagError}, {"tau_se", fit.delayError}, {"rms", fit.rmsResidual}};
    for (const auto& f : fitted) {
      // The name is built from prefix, parameter, axis and experiment number: K on the first axis
      // gives fit_KX0, tau_se on the second gives fit_tau_seY0.
      const std::string name = std::string("fit_") + f.name + l + "0";
      script += "near(" + name + ", " + Exact(f.value) + ", '" + name + "');\n";
    }
  }
  // Sourced last, after the checks of the variables numbered 0 from Est_data.m. The second append
  // supplies those numbered 1, whose fits are compared with the ones numbered 0 instead of with
  // literals.
  script += "source('app.m');\n";
  script +=
      "near(Wdata1_X1, expected_wx, 'Wdata1_X1'); near(Wdata1_Y1, expected_wy, 'Wdata1_Y1');\n";
  script += "near(rec_time1, 30, 'rec_time1'); near(num_Xs1, [0 1], 'num_Xs1');\n";
  script +=
      "near(fit_KX1, fit_KX0, 'fit_KX1'); near(fit_tau_seY1, fit_tau_seY0, 'fit_tau_seY1');\n";
  // A failed assert ends the script before this line, so the text appears only when all checks
  // were reached and held.
  script += "disp('ALL CHECKS PASSED');\n";
  // The script already holds the values as text, so the tables can go before Octave runs.
  TrvMatrix::Dispose(wx);
  TrvMatrix::Dispose(wy);
  TrvMatrix::Dispose(errorStats);

  std::string output;
  EXPECT_EQ(RunOctave(folder, script, output), 0) << output;
  EXPECT_NE(output.find("ALL CHECKS PASSED"), std::string::npos) << output;
}

TEST(OctaveReadsTheMatlabFiles, NonFiniteValuesLoad) {
  TempFolder folder;
  TrvExperimentController controller;
  // Four samples at 0.02 s make the 0.08 s passed below. The estimated-data file must still load
  // after so short a run.
  TrvMatrix frame = ConstantFrame(4, 0.02, 1.0);
  frame.At(1, 1) = std::numeric_limits<double>::quiet_NaN();
  frame.At(1, 2) = std::numeric_limits<double>::infinity();
  frame.At(2, 5) = -std::numeric_limits<double>::infinity();
  // The sign bit of a NaN can show up in printed text as -nan, so this form gets an element of its
  // own.
  frame.At(3, 6) = -std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(controller.FoldAndAnalyse(&frame, 0.08));
  ASSERT_TRUE(controller.WriteRawDataMatlab(folder.Path("Raw_data.m"), false));
  ASSERT_TRUE(controller.WriteEstimatedDataMatlab(folder.Path("Est_data.m"), false));

  std::string script = kPrelude;
  script += "source('Raw_data.m');\n";
  script += "assert(isequal(size(RawData_0), [4 13]));\n";
  // Octave counts from 1: the NaN at (1, 1) is read at (2, 2), and the one at (3, 6) at (4, 7).
  script += "assert(isnan(RawData_0(2, 2)) && isnan(RawData_0(4, 7)));\n";
  script += "assert(RawData_0(2, 3) == Inf && RawData_0(3, 6) == -Inf);\n";
  // Ordinary neighbours must stay in place: the last row keeps its constant 1 next to the NaN, and
  // its time is 3 * 0.02 = 0.06.
  script += "assert(RawData_0(4, 8) == 1 && RawData_0(4, 1) == 0.06);\n";
  script += "source('Est_data.m');\n";
  script += "defined({'rec_time0', 'fofu_X0'});\n";
  script += "disp('ALL CHECKS PASSED');\n";
  std::string output;
  EXPECT_EQ(RunOctave(folder, script, output), 0) << output;
  EXPECT_NE(output.find("ALL CHECKS PASSED"), std::string::npos) << output;
}

}  // namespace
