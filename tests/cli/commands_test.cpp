// tarvik-cli commands, in-process: what each writes and saves, and every failure path with its
// exit code and message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/support/cli_fixture.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

using Words = std::vector<std::string>;
const double kPi = 3.141592653589793;

class CliCommands : public CliFolderTest {
 protected:
  // A default experiment simulated once (1024 rows) at data.trv, and its analysis.
  void MakeSimulated(const Words& newOptions = {}) {
    Words words = {"new", Path("plain.trv")};
    words.insert(words.end(), newOptions.begin(), newOptions.end());
    ASSERT_EQ(RunCli(words).code, 0);
    const TrvCliOutcome simulated = RunCli({"simulate", Path("plain.trv"), "-o", Path("data.trv")});
    ASSERT_EQ(simulated.code, 0) << simulated.err;
  }

  std::unique_ptr<TrvExperimentSettings> Load(const std::string& name) {
    std::unique_ptr<TrvExperimentSettings> experiment(new TrvExperimentSettings());
    EXPECT_EQ(experiment->LoadFromFile(Path(name)), 1);
    return experiment;
  }
};

TEST_F(CliCommands, HelpListsEveryCommandAndNoCommandIsAUsageError) {
  const TrvCliOutcome help = RunCli({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"new", "info", "simulate", "run", "analyse", "export", "plot"}) {
    EXPECT_NE(help.out.find("tarvik-cli " + std::string(command)), std::string::npos) << command;
  }
  const TrvCliOutcome none = RunCli({});
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.err.find("usage"), std::string::npos);
}

TEST_F(CliCommands, VerboseShowsTheEngineLinesOnErrAndWithoutItTheyGoNowhere) {
  ASSERT_EQ(RunCli({"new", Path("plain.trv")}).code, 0);
  TrvMessageCapture console;  // what would reach standard output
  const TrvCliOutcome quiet = RunCli({"simulate", Path("plain.trv"), "-o", Path("quiet.trv")});
  const TrvCliOutcome verbose =
      RunCli({"--verbose", "simulate", Path("plain.trv"), "-o", Path("quiet.trv")});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  ASSERT_EQ(verbose.code, 0) << verbose.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_NE(verbose.err.find("\nCreated databuffer with row count: 1024\n"), std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find(" disposed.\n"), std::string::npos) << verbose.err;
  EXPECT_EQ(verbose.out, quiet.out);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(CliCommands, NewAppliesEveryOptionThenRegeneratesForTheMeasurementTime) {
  const TrvCliOutcome made = RunCli(
      {"new",      Path("x.trv"), "--task",  "disturbance", "--axes", "hv",        "--time",
       "60",       "--rate",      "100",     "--system",    "2; 0 1", "--vsystem", "1; 1 1",
       "--device", "keyboard",    "--delay", "0.1",         "--name", "Pilot 7",   "--average"});
  ASSERT_EQ(made.code, 0) << made.err;
  std::unique_ptr<TrvExperimentSettings> e = Load("x.trv");
  const TrvGeneralSettings* g = e->GetGeneralSettings();
  EXPECT_EQ(g->GetTaskType(), TrvTask::kDisturbance);
  EXPECT_EQ(g->GetDimension(), TrvDimension::kBoth);
  EXPECT_EQ(g->GetExperimentTime(), 60.0);
  EXPECT_EQ(g->GetSampleTime(), 0.01);
  EXPECT_EQ(g->GetSampleCount(), 4096);
  EXPECT_EQ(g->GetInputDevice(), TrvInputDevice::kKeyboard);
  EXPECT_EQ(g->GetExperimentName(), "Pilot 7");
  EXPECT_EQ(g->GetFileName(), "Pilot 7.trv");
  EXPECT_TRUE(g->GetAverageRuns());
  EXPECT_EQ(e->GetInputSettings()->GetInputDelay(), 0.1);
  EXPECT_EQ(e->GetSystemSettings()->GetHorizontalSystem()->ToString(),
            TrvMatrix("2 0; 0 1").ToString());
  EXPECT_EQ(e->GetSystemSettings()->GetVerticalSystem()->ToString(),
            TrvMatrix("1 0; 1 1").ToString());
  // Every sine sits on a bin of the 40.96 s window: w = k 2 pi / T with its prime multiple k.
  for (int axis = 0; axis < 2; ++axis) {
    const TrvMatrix* sines = e->GetForcingFunctionSettings()->GetSineTable(axis);
    const TrvArray* k = e->GetForcingFunctionSettings()->GetMultiples(axis);
    ASSERT_TRUE(sines != nullptr && k != nullptr);
    for (int i = 0; i < sines->Rows(); ++i) {
      // Files keep six significant digits.
      const double w = k->Get(i) * 2.0 * kPi / 40.96;
      EXPECT_NEAR(sines->At(i, 1), w, 5e-6 * w) << axis << " " << i;
    }
  }
}

TEST_F(CliCommands, InfoPrintsTheSummaryAndTheMainSettings) {
  MakeSimulated({"--axes", "v"});
  const TrvCliOutcome info = RunCli({"info", Path("data.trv")});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), Load("data.trv")->Summary());
  EXPECT_NE(info.out.find("vertical system:      1 0; 0 1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("logged data:          1024 rows"), std::string::npos) << info.out;
}

// The table's numbers read back as the very doubles of the analysis.
TEST_F(CliCommands, AnalyseCsvIsTheFrequencyTableWithExactNumbersPerAxis) {
  MakeSimulated({"--axes", "hv"});
  const TrvCliOutcome csv = RunCli({"analyse", Path("data.trv"), "--csv"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "axis,omega,hp_mag,hp_deg,ho_mag,ho_deg,hc_mag,hc_deg,bias_mag,bias_deg,"
            "gain_variance,phase_variance,snr");

  TrvExperimentController controller;
  ASSERT_EQ(controller.GetExperiment()->LoadFromFile(Path("data.trv")), 1);
  controller.AnalyseLoaded();
  const TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  int rows = 0;
  while (std::getline(lines, line)) {
    std::vector<double> v;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) v.push_back(TrvParseDouble(cell));
    ASSERT_EQ(v.size(), 13u) << line;
    const int axis = static_cast<int>(v[0]);
    const int i = rows % 10;
    ++rows;
    const TrvAnalysisResults* r =
        axis == 1 ? engine->getHorizontalResults() : engine->getVerticalResults();
    EXPECT_EQ(axis, rows <= 10 ? 1 : 2);
    EXPECT_EQ(v[1], r->GetForcingSines()->At(i, 1));
    EXPECT_EQ(v[2], r->GetPilotMagnitude()->Get(i));
    EXPECT_EQ(v[3], r->GetPilotPhase()->Get(i));
    EXPECT_EQ(v[6], r->GetClosedLoopMagnitude()->Get(i));
    EXPECT_EQ(v[9], r->GetBiasPhase()->Get(i));
    EXPECT_EQ(v[12], r->GetSignalToNoise()->Get(i));
  }
  EXPECT_EQ(rows, 20);
}

TEST_F(CliCommands, AnalyseReportHasScoreStatisticsAndTable) {
  MakeSimulated();
  const TrvCliOutcome report = RunCli({"analyse", Path("data.trv")});
  ASSERT_EQ(report.code, 0) << report.err;
  for (const char* piece : {"== horizontal axis", "score:", "time on target:", "crossover:",
                            "error ", "input velocity", "|Hp|", "S/N"}) {
    EXPECT_NE(report.out.find(piece), std::string::npos) << piece;
  }
}

TEST_F(CliCommands, SimulateSeveralRunsAveragesThemAndSavesTheCount) {
  ASSERT_EQ(RunCli({"new", Path("plain.trv")}).code, 0);
  const TrvCliOutcome simulated = RunCli({"simulate", Path("plain.trv"), "-o", Path("avg.trv"),
                                          "--runs", "3", "--remnant", "0.1", "--seed", "5"});
  ASSERT_EQ(simulated.code, 0) << simulated.err;
  EXPECT_NE(simulated.out.find("simulated 3 runs"), std::string::npos);
  std::unique_ptr<TrvExperimentSettings> e = Load("avg.trv");
  EXPECT_EQ(e->GetGeneralSettings()->GetRunCount(), 3);
  EXPECT_TRUE(e->GetGeneralSettings()->GetAverageRuns());
  ASSERT_NE(e->GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_EQ(e->GetOutputSettings()->GetRawData()->Rows(), 1024);
}

TEST_F(CliCommands, SimulateOfAStepTaskMakesOneSeriesOfStepRuns) {
  ASSERT_EQ(RunCli({"new", Path("step.trv"), "--task", "step"}).code, 0);
  const TrvCliOutcome simulated =
      RunCli({"simulate", Path("step.trv"), "-o", Path("steps.trv"), "--runs", "3"});
  ASSERT_EQ(simulated.code, 0) << simulated.err;
  std::unique_ptr<TrvExperimentSettings> e = Load("steps.trv");
  EXPECT_EQ(e->GetOutputSettings()->GetStepResultCount(), 3);
  EXPECT_EQ(e->GetSystemSettings()->GetCurrentStep(), 3);
  // Simulating the saved series again starts a new one.
  ASSERT_EQ(RunCli({"simulate", Path("steps.trv"), "-o", Path("steps.trv")}).code, 0);
  EXPECT_EQ(Load("steps.trv")->GetOutputSettings()->GetStepResultCount(), 1);
}

TEST_F(CliCommands, ExportWritesBothMatlabFilesAndAppendsNumberedBlocks) {
  MakeSimulated();
  const TrvCliOutcome written =
      RunCli({"export", Path("data.trv"), "--raw", Path("m/raw.m"), "--est", Path("m/est.m")});
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_NE(ReadFile("m/raw.m").find("RawData_0 = ["), std::string::npos);
  EXPECT_NE(ReadFile("m/est.m").find("Wdata1_X0 = ["), std::string::npos);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(RunCli({"export", Path("data.trv"), "--est", Path("app.m"), "--append"}).code, 0);
  }
  const std::string appended = ReadFile("app.m");
  EXPECT_NE(appended.find("<INT>1<NINT>"), std::string::npos);
  EXPECT_NE(appended.find("Wdata1_X1 = ["), std::string::npos);
}

// A saved experiment cut off in its logged data, as when a disk fills up.
std::string Truncated(const std::string& text) {
  return text.substr(0, text.size() / 2);
}

struct FailureCase {
  const char* what;
  Words words;  // "@name" stands for the path of file name in the test folder
  int code;
  const char* message;
};

class CliFailures : public CliCommands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailures, GiveTheirExitCodeAndMessage) {
  MakeSimulated();
  WriteFile("empty.trv", "");
  WriteFile("old.trv", "1\n0.21\n<GS>0.02\n<NGS>\n");
  WriteFile("cut.trv", Truncated(ReadFile("data.trv")));
  std::string text = ReadFile("data.trv");
  // Garbage in place of the logged table's numbers.
  const std::size_t raw = text.find("<MAT>", text.find("<MAT>", text.find("<OS>")) + 1);
  WriteFile("garbled.trv", text.substr(0, raw + 5) + "x y z" + text.substr(raw + 200));
  std::filesystem::create_directories(Path("folder.trv"));

  const FailureCase& c = GetParam();
  Words words;
  for (const std::string& word : c.words)
    words.push_back(word[0] == '@' ? Path(word.substr(1)) : word);
  const TrvCliOutcome outcome = RunCli(words);
  EXPECT_EQ(outcome.code, c.code) << c.what << "\n" << outcome.err;
  EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.what << "\n" << outcome.err;
  if (c.code == 1) {
    EXPECT_EQ(outcome.err.rfind("ERROR: ", 0), 0u) << c.what;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << c.what << ": one line";
  } else {
    EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllCommands, CliFailures,
    ::testing::Values(
        FailureCase{"unknown command", {"frobnicate"}, 2, "unknown command"},
        FailureCase{"new without file", {"new"}, 2, "one output file"},
        FailureCase{"unknown task", {"new", "@n.trv", "--task", "chase"}, 2, "unknown task"},
        FailureCase{"rate off the list", {"new", "@n.trv", "--rate", "60"}, 2, "rate"},
        FailureCase{"zero time", {"new", "@n.trv", "--time", "0"}, 2, "time"},
        FailureCase{"time too long", {"new", "@n.trv", "--time", "1401"}, 2, "time"},
        FailureCase{"one-row system", {"new", "@n.trv", "--system", "1 0"}, 2, "NUM; DEN"},
        FailureCase{"improper system", {"new", "@n.trv", "--system", "0 0 1; 1"}, 2, "zeros"},
        FailureCase{"zero denominator", {"new", "@n.trv", "--vsystem", "1; 0 0"}, 2, "zero"},
        FailureCase{"delay as long as the run", {"new", "@n.trv", "--delay", "30"}, 2, "delay"},
        FailureCase{"value missing", {"new", "@n.trv", "--name"}, 2, "needs a value"},
        FailureCase{
            "new into a missing folder", {"new", "@no/such/folder/n.trv"}, 1, "could not write"},
        FailureCase{"unknown option", {"info", "@data.trv", "--fast"}, 2, "unknown option"},
        FailureCase{"info missing", {"info", "@none.trv"}, 1, "no such file"},
        FailureCase{"info empty", {"info", "@empty.trv"}, 1, "empty"},
        FailureCase{"info older format", {"info", "@old.trv"}, 1, "older format"},
        FailureCase{"info cut off", {"info", "@cut.trv"}, 1, "damaged"},
        FailureCase{"info garbled data", {"info", "@garbled.trv"}, 1, "logged data"},
        FailureCase{"info folder", {"info", "@folder.trv"}, 1, "folder"},
        FailureCase{"simulate without -o", {"simulate", "@data.trv"}, 2, "-o OUT.trv"},
        FailureCase{"simulate bad gain",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--gain", "3x"},
                    2,
                    "--gain takes a number"},
        FailureCase{"simulate negative lag",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--lag", "-1"},
                    2,
                    "lag"},
        FailureCase{"simulate no runs",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--runs", "0"},
                    2,
                    "--runs"},
        FailureCase{"simulate bad seed",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--seed", "-3"},
                    2,
                    "--seed"},
        FailureCase{
            "simulate missing", {"simulate", "@none.trv", "-o", "@o.trv"}, 1, "no such file"},
        FailureCase{"simulate damaged", {"simulate", "@cut.trv", "-o", "@o.trv"}, 1, "damaged"},
        FailureCase{"simulate into a folder",
                    {"simulate", "@data.trv", "-o", "@folder.trv"},
                    1,
                    "could not write"},
        FailureCase{"run without -o", {"run", "@data.trv"}, 2, "-o OUT.trv"},
        FailureCase{"run missing", {"run", "@none.trv", "-o", "@o.trv"}, 1, "no such file"},
        FailureCase{"run damaged", {"run", "@cut.trv", "-o", "@o.trv"}, 1, "damaged"},
        FailureCase{"run unknown option",
                    {"run", "@data.trv", "-o", "@o.trv", "--fast"},
                    2,
                    "unknown option"},
        FailureCase{"analyse two files", {"analyse", "@data.trv", "@plain.trv"}, 2, "one"},
        FailureCase{"analyse without data", {"analyse", "@plain.trv"}, 1, "no logged data"},
        FailureCase{"analyse empty", {"analyse", "@empty.trv", "--csv"}, 1, "empty"},
        FailureCase{"analyse older format", {"analyse", "@old.trv"}, 1, "older format"},
        FailureCase{
            "analyse unknown option", {"analyse", "@data.trv", "--json"}, 2, "unknown option"},
        FailureCase{"export missing", {"export", "@none.trv"}, 1, "no such file"},
        FailureCase{
            "export option twice", {"export", "@data.trv", "--append", "--append"}, 2, "twice"},
        FailureCase{"export empty raw name", {"export", "@data.trv", "--raw", ""}, 2, "file name"},
        FailureCase{"export without data", {"export", "@plain.trv"}, 1, "no logged data"},
        FailureCase{"export damaged", {"export", "@garbled.trv"}, 1, "damaged"},
        FailureCase{"export into a folder",
                    {"export", "@data.trv", "--raw", "@folder.trv"},
                    1,
                    "could not write"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
