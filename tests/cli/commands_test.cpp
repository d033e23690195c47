// tarvik-cli commands, in-process: what each writes and saves, and every failure path with its
// exit code and message.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/support/cli_fixture.h"
#include "common/csv_cells.h"
#include "common/file_size_limit.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

using Words = std::vector<std::string>;
const double kPi = 3.141592653589793;

// The fixture shared by the tests below. MakeSimulated writes the input files through the command
// line itself, and Load reads back what a command saved, so a test can compare the printed text
// with the stored settings. CliFailures derives from it to get the same starting files for each of
// its cases.
class CliCommands : public CliFolderTest {
 protected:
  // A default experiment simulated once (1024 rows) at data.trv, and its analysis.
  void MakeSimulated(const Words& newOptions = {}) {
    // The options reach "new" alone; "simulate" runs with its defaults. The 1024 rows follow from
    // the default 30 s at 50 Hz: 1500 samples, cut to the largest power of two that fits. An
    // option that changes the rate or the time therefore changes the row count too.
    Words words = {"new", Path("plain.trv")};
    words.insert(words.end(), newOptions.begin(), newOptions.end());
    // An ASSERT in a helper leaves the helper, not the test that called it. When this step fails,
    // the calling test goes on without data.trv and reports further failures; the first one in the
    // log is the one to read.
    ASSERT_EQ(RunCli(words).code, 0);
    const TrvCliOutcome simulated = RunCli({"simulate", Path("plain.trv"), "-o", Path("data.trv")});
    ASSERT_EQ(simulated.code, 0) << simulated.err;
  }

  // Each call reads the file afresh into an object the caller owns, so a test can change its copy
  // and save it elsewhere without touching the file.
  std::unique_ptr<TrvExperimentSettings> Load(const std::string& name) {
    std::unique_ptr<TrvExperimentSettings> experiment(new TrvExperimentSettings());
    // EXPECT and not ASSERT, because the fatal form needs a function returning void. After a
    // failed load the object is still returned, in whatever state the loader left it.
    EXPECT_EQ(experiment->LoadFromFile(Path(name)), 1);
    return experiment;
  }
};

TEST_F(CliCommands, HelpListsEveryCommandAndNoCommandIsAUsageError) {
  const TrvCliOutcome help = RunCli({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command :
       {"new", "info", "simulate", "run", "analyse", "export", "fit", "plot"}) {
    // The program name is part of the search, so a command counts as listed when it stands in a
    // usage line, not when its word merely occurs in some sentence of the help.
    EXPECT_NE(help.out.find("tarvik-cli " + std::string(command)), std::string::npos) << command;
  }
  // No words at all is wrong usage: status 2 with the usage on standard error, whereas the help
  // asked for above is a success on standard output.
  const TrvCliOutcome none = RunCli({});
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.err.find("usage"), std::string::npos);
}

TEST_F(CliCommands, VerboseShowsTheEngineLinesOnErrAndWithoutItTheyGoNowhere) {
  ASSERT_EQ(RunCli({"new", Path("plain.trv")}).code, 0);
  // The capture starts after "new", so it holds what the two simulations let through. Its text is
  // checked at the end, when both the quiet and the verbose run have finished.
  TrvMessageCapture console;  // what would reach standard output
  const TrvCliOutcome quiet = RunCli({"simulate", Path("plain.trv"), "-o", Path("quiet.trv")});
  // The verbose run writes over the quiet run's file, hence --force. With the same output path,
  // and the same default subject and seed, the two standard outputs can be compared as whole
  // strings.
  const TrvCliOutcome verbose =
      RunCli({"--verbose", "simulate", Path("plain.trv"), "-o", Path("quiet.trv"), "--force"});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  ASSERT_EQ(verbose.code, 0) << verbose.err;
  EXPECT_EQ(quiet.err, "");
  // The newlines on both sides demand a complete line of its own, one that is not the first on
  // standard error. The count is the 1024 rows of a default run.
  EXPECT_NE(verbose.err.find("\nCreated databuffer with row count: 1024\n"), std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find(" disposed.\n"), std::string::npos) << verbose.err;
  // The engine lines must be added to standard error alone: the results on standard output may not
  // change by a character, and nothing may slip past both streams to the console.
  EXPECT_EQ(verbose.out, quiet.out);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(CliCommands, NewAppliesEveryOptionThenRegeneratesForTheMeasurementTime) {
  const TrvCliOutcome made = RunCli(
      {"new",       Path("x.trv"), "--task",   "disturbance", "--axes", "hv",        "--time",
       "60",        "--rate",      "100",      "--system",    "2; 0 1", "--vsystem", "1; 1 1",
       "--device",  "keyboard",    "--delay",  "0.1",         "--name", "Pilot 7",   "--average",
       "--subject", "Ann Lee",     "--window", "end"});
  ASSERT_EQ(made.code, 0) << made.err;
  std::unique_ptr<TrvExperimentSettings> e = Load("x.trv");
  const TrvGeneralSettings* g = e->GetGeneralSettings();
  EXPECT_EQ(g->GetTaskType(), TrvTask::kDisturbance);
  EXPECT_EQ(g->GetDimension(), TrvDimension::kBoth);
  EXPECT_EQ(g->GetExperimentTime(), 60.0);
  EXPECT_EQ(g->GetSampleTime(), 0.01);
  // 60 s at 100 Hz are 6000 samples, and the measurement takes the largest power of two that fits,
  // 4096. At 0.01 s each they last 40.96 s, the window length used for the sine frequencies below.
  EXPECT_EQ(g->GetSampleCount(), 4096);
  EXPECT_EQ(g->GetInputDevice(), TrvInputDevice::kKeyboard);
  EXPECT_EQ(g->GetExperimentName(), "Pilot 7");
  EXPECT_EQ(g->GetSubjectName(), "Ann Lee");
  // The stored file name comes from the --name option, not from the path written to, which is
  // x.trv here.
  EXPECT_EQ(g->GetFileName(), "Pilot 7.trv");
  EXPECT_TRUE(g->GetAverageRuns());
  EXPECT_EQ(g->GetMeasurementWindow(), kTrvWindowAtEnd);
  EXPECT_EQ(e->GetInputSettings()->GetInputDelay(), 0.1);
  // The two rows of a system are numerator and denominator. The short row "2" is filled up with a
  // zero to the length of the longer one, so "2; 0 1" is stored as 2 0; 0 1. Comparing the text of
  // both matrices checks size and values at once.
  EXPECT_EQ(e->GetSystemSettings()->GetHorizontalSystem()->ToString(),
            TrvMatrix("2 0; 0 1").ToString());
  EXPECT_EQ(e->GetSystemSettings()->GetVerticalSystem()->ToString(),
            TrvMatrix("1 0; 1 1").ToString());
  // Every sine sits on a bin of the 40.96 s window: w = k 2 pi / T with its prime multiple k.
  for (int axis = 0; axis < 2; ++axis) {
    // The axis index counts from 0 here, whereas the command line's tables number the axes 1 and
    // 2.
    const TrvMatrix* sines = e->GetForcingFunctionSettings()->GetSineTable(axis);
    const TrvArray* k = e->GetForcingFunctionSettings()->GetMultiples(axis);
    // Fatal, since both pointers are followed in the loop below.
    ASSERT_TRUE(sines != nullptr && k != nullptr);
    for (int i = 0; i < sines->Rows(); ++i) {
      // Files keep six significant digits.
      const double w = k->Get(i) * 2.0 * kPi / 40.96;
      // The tolerance is relative, so it suits low and high sines alike: at 20 rad/s it allows
      // 0.0001 rad/s. Neighbouring bins lie 2 pi / 40.96 = 0.153 rad/s apart, so a sine generated
      // for another window length, or one bin off, cannot pass. Column 1 of the sine table holds
      // the frequency.
      EXPECT_NEAR(sines->At(i, 1), w, 5e-6 * w) << axis << " " << i;
    }
  }
}

TEST_F(CliCommands, NewReplacesAFileWithLoggedRunsOnlyWhenForced) {
  MakeSimulated();
  // The whole text is kept, because a refusal has to leave the file as it was to the last byte,
  // not just loadable.
  const std::string before = ReadFile("data.trv");
  EXPECT_EQ(RunCli({"new", Path("data.trv")}).code, 1);
  EXPECT_EQ(ReadFile("data.trv"), before);
  // An experiment without data is replaced as before.
  EXPECT_EQ(RunCli({"new", Path("plain.trv"), "--axes", "v"}).code, 0);
  const TrvCliOutcome forced = RunCli({"new", Path("data.trv"), "--force"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  // A forced replacement starts an experiment without runs; no logged table may be carried over
  // from the old file.
  EXPECT_EQ(Load("data.trv")->GetOutputSettings()->GetRawData(), nullptr);
}

TEST_F(CliCommands, NewAndInfoWarnOfExperimentsThatCannotBeMeasured) {
  struct Case {
    Words options;
    const char* warning;  // empty: no warning at all
  };
  // At 5 Hz the 150 samples of 30 s give a window of 128, or 25.6 s. The top sine, multiple 83,
  // then lies at 83 x 2 pi / 25.6 = 20.3713 rad/s, above the half rate of pi x 5 = 15.708. With
  // 0.5 s at 50 Hz there are 25 samples, cut to 16, which last 0.32 s.
  const Case cases[] = {
      {{}, ""},
      {{"--rate", "5"}, "up to 20.3713 rad/s) lie at or above half the sample rate, 15.708 rad/s"},
      {{"--time", "0.5"}, "window of 16 samples (0.32 s) is too short"},
  };
  for (const Case& c : cases) {
    Words words = {"new", Path("w.trv")};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const TrvCliOutcome made = RunCli(words);
    const TrvCliOutcome info = RunCli({"info", Path("w.trv")});
    // "new" and "info" must agree on the same file, so one set of checks serves both. The exit
    // code stays 0: a warning does not stop the experiment from being written or shown.
    for (const TrvCliOutcome& outcome : {made, info}) {
      EXPECT_EQ(outcome.code, 0) << outcome.err;
      // The case without a warning needs its own branch: a search for an empty text succeeds in
      // any string, so the check below would pass whatever was printed.
      if (std::string(c.warning).empty()) {
        EXPECT_EQ(outcome.err, "");
      } else {
        // A backward search that starts at position 0 can match at the very beginning and nowhere
        // else, so this asks for a prefix. The same form is used further down for "ERROR: ".
        EXPECT_EQ(outcome.err.rfind("WARNING: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.warning), std::string::npos) << outcome.err;
      }
    }
  }
}

TEST_F(CliCommands, InfoNamesARecoveryFileNewerThanTheExperiment) {
  MakeSimulated({});
  const std::string recovery = Path("data.trv") + ".recovery";
  // The recovery file gets the same runs as data.trv, but is written later. Its time of
  // modification makes it pending, not a difference in content, so the order of these two writes
  // is what the test rests on.
  ASSERT_EQ(Load("data.trv")->SaveToFile(recovery), 1);
  const TrvCliOutcome info = RunCli({"info", Path("data.trv")});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("\nrecovery:             " + recovery + " holds runs not saved"),
            std::string::npos)
      << info.out;
  // Once the experiment is saved after it, the recovery file holds nothing more.
  ASSERT_EQ(Load("data.trv")->SaveToFile(Path("data.trv")), 1);
  EXPECT_EQ(RunCli({"info", Path("data.trv")}).out.find("recovery:"), std::string::npos);
  // A lost experiment file points to its runs.
  ASSERT_EQ(std::remove(Path("data.trv").c_str()), 0);
  // Here "info" fails for want of the experiment file, yet its message has to name the recovery
  // file, which is still in the folder from the first step.
  const TrvCliOutcome lost = RunCli({"info", Path("data.trv")});
  EXPECT_EQ(lost.code, 1);
  EXPECT_NE(lost.err.find("its unsaved runs are in the recovery file " + recovery),
            std::string::npos)
      << lost.err;
}

TEST_F(CliCommands, InfoPrintsTheSummaryAndTheMainSettings) {
  MakeSimulated({"--axes", "v"});
  const TrvCliOutcome info = RunCli({"info", Path("data.trv")});
  ASSERT_EQ(info.code, 0) << info.err;
  // The summary has to be the whole first line, equal to what the loaded experiment itself gives,
  // and not just text found somewhere in the output.
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), Load("data.trv")->Summary());
  EXPECT_NE(info.out.find("vertical system:      1 0; 0 1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("logged data:          1024 rows"), std::string::npos) << info.out;
  // 1024 samples of 0.02 s are 20.48 s.
  EXPECT_NE(info.out.find("measurement:          1024 samples, 20.48 s, window at the start"),
            std::string::npos)
      << info.out;

  EXPECT_NE(info.out.find("\ntiming: 1024 of 1024 samples, mean interval 20 ms (+0 %)"),
            std::string::npos)
      << info.out;
  EXPECT_EQ(info.out.find("WARNING"), std::string::npos) << info.out;

  // A run that stalled for 0.4 s half way: its rows span 20 samples more than they hold.
  std::unique_ptr<TrvExperimentSettings> stalled = Load("data.trv");
  // The pointer leads into the experiment's own table, so the changes made through it are saved
  // with the experiment.
  TrvMatrix* raw = stalled->GetOutputSettings()->GetRawData();
  // Column 0 is the sample time. Moving the second half by 0.4 s leaves a gap worth 0.4 / 0.02 =
  // 20 samples, so 1024 rows span 1044. The 1023 intervals grow by 0.4 / 1023 = 0.39 ms on
  // average, from 20 to 20.39 ms, which is 1.96 % more.
  for (int r = 512; r < raw->Rows(); ++r) raw->At(r, 0) += 0.4;
  ASSERT_EQ(stalled->SaveToFile(Path("stalled.trv")), 1);
  const TrvCliOutcome late = RunCli({"info", Path("stalled.trv")});
  EXPECT_NE(late.out.find("\ntiming: 1024 of 1044 samples, mean interval 20.39 ms (+1.96 %)"),
            std::string::npos)
      << late.out;
  // The warning goes with every other warning to standard error, the figures stay on out.
  EXPECT_EQ(late.out.find("WARNING"), std::string::npos) << late.out;
  EXPECT_NE(late.err.find("WARNING: the samples were not evenly timed"), std::string::npos)
      << late.err;
  EXPECT_NE(late.err.find("20 samples lost: the rows span 1044 samples but 1024 were logged"),
            std::string::npos)
      << late.err;

  // The run lasts 30 s and its window 20.48 s, so a window at the end leaves 9.52 s of run-in. The
  // file is new and holds no runs, which also shows that the timing line depends on logged data.
  ASSERT_EQ(RunCli({"new", Path("end.trv"), "--window", "end"}).code, 0);
  const TrvCliOutcome end = RunCli({"info", Path("end.trv")});
  EXPECT_EQ(end.out.find("timing:"), std::string::npos) << "no data, no timing";
  EXPECT_NE(end.out.find("window at the end, after a 9.52 s run-in"), std::string::npos) << end.out;
  EXPECT_EQ(end.out.find("preview:"), std::string::npos) << "no preview, no line";
}

TEST_F(CliCommands, NewPreviewIsKeptInWholeSamplesOfTheRateAndInfoShowsIt) {
  struct Case {
    std::vector<std::string> options;
    double stored;     // s
    const char* line;  // of info
  };
  // The preview is rounded to whole samples of the rate: 0.333 s at 100 Hz is 33.3 samples, kept
  // as 33 or 0.33 s, and at 10 Hz it is 3.33 samples, kept as 3 or 0.3 s. One case gives the rate
  // after the preview and one before it, so the rounding must wait until all options are read.
  const Case cases[] = {
      {{"--preview", "0.5"}, 0.5, "preview:              0.5 s ahead"},
      {{"--preview", "0.333", "--rate", "100"}, 0.33, "preview:              0.33 s ahead"},
      {{"--rate", "10", "--preview", "0.333"}, 0.3, "preview:              0.3 s ahead"},
      {{"--preview", "2"}, 2.0, "preview:              2 s ahead"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"new", Path("p.trv"), "--force"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const TrvCliOutcome made = RunCli(words);
    ASSERT_EQ(made.code, 0) << made.err;
    // The stored time is a number of samples times a sample time and need not be the exact double
    // of the decimal written here, hence a tiny tolerance instead of equality.
    EXPECT_NEAR(Load("p.trv")->GetGeneralSettings()->GetPreviewTime(), c.stored, 1e-12);
    const TrvCliOutcome info = RunCli({"info", Path("p.trv")});
    EXPECT_NE(info.out.find(c.line), std::string::npos) << info.out;
  }
}

// The table's numbers read back as the very doubles of the analysis.
TEST_F(CliCommands, AnalyseCsvIsTheFrequencyTableWithExactNumbersPerAxis) {
  // Both axes are in use, so the table has two blocks of ten rows, horizontal first.
  MakeSimulated({"--axes", "hv"});
  const TrvCliOutcome csv = RunCli({"analyse", Path("data.trv"), "--csv"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "axis,omega,hp_mag,hp_deg,ho_mag,ho_deg,hc_mag,hc_deg,bias_mag,bias_deg,"
            "gain_variance,phase_variance,snr,reliable,trusted");

  TrvExperimentController controller;
  // A second, separate analysis of the same file gives the values to compare with. Loading fills
  // in the settings and data; the results exist after AnalyseLoaded, which therefore has to come
  // before the engine is read.
  ASSERT_EQ(controller.GetExperiment()->LoadFromFile(Path("data.trv")), 1);
  controller.AnalyseLoaded();
  const TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  int rows = 0;
  int trusted = 0;
  while (std::getline(lines, line)) {
    std::vector<double> v;
    // The cells are compared below with plain equality, so the command must print enough digits
    // for each double to come back unchanged. The yes-or-no columns are parsed as numbers too, 1
    // or 0.
    for (const std::string& cell : TrvCsvCells(line)) v.push_back(TrvParseDouble(cell));
    ASSERT_EQ(v.size(), 15u) << line;
    const int axis = static_cast<int>(v[0]);
    // The index within the axis is taken before the row is counted. The eleventh row, for example,
    // has rows = 10 here and so index 0, and rows = 11 in the check of the axis below, which then
    // expects axis 2.
    const int i = rows % 10;
    ++rows;
    const TrvAnalysisResults* r =
        axis == 1 ? engine->getHorizontalResults() : engine->getVerticalResults();
    EXPECT_EQ(axis, rows <= 10 ? 1 : 2);
    EXPECT_EQ(v[1], r->GetForcingSines()->At(i, 1));
    // Each column from its own array, in the header's order.
    const TrvArray* arrays[] = {
        r->GetPilotMagnitude(), r->GetPilotPhase(),          r->GetOpenLoopMagnitude(),
        r->GetOpenLoopPhase(),  r->GetClosedLoopMagnitude(), r->GetClosedLoopPhase(),
        r->GetBiasMagnitude(),  r->GetBiasPhase(),           r->GetGainVariance(),
        r->GetPhaseVariance(),  r->GetSignalToNoise()};
    // Cells 0 and 1 are the axis and the frequency, so result a stands in cell a + 2. The eleven
    // results fill cells 2 to 12, and the two flags follow in 13 and 14.
    for (int a = 0; a < 11; ++a) EXPECT_EQ(v[a + 2], arrays[a]->Get(i)) << "column " << a + 2;
    // The arrays differ, so a swap of two columns cannot go unseen.
    for (int a = 0; a + 1 < 11; ++a) EXPECT_NE(arrays[a]->Get(i), arrays[a + 1]->Get(i)) << a;
    EXPECT_EQ(v[13], r->IsReliable(i) ? 1.0 : 0.0);
    // The flag is checked a second time against the ratio itself, so a wrong IsReliable cannot
    // agree with a table made from it. A bin is reliable from a signal-to-noise ratio of 1
    // upwards, the limit included.
    EXPECT_EQ(v[13], r->GetSignalToNoise()->Get(i) >= 1.0 ? 1.0 : 0.0);
    // Trusted is a separate test against its own limit, taken from the shared constant so that a
    // change of the limit is followed here.
    EXPECT_EQ(v[14], r->GetSignalToNoise()->Get(i) >= kTrvTrustedSignalToNoise ? 1.0 : 0.0);
    trusted += static_cast<int>(v[14]);
  }
  // Both values occur, so the column cannot be a copy of another.
  EXPECT_GT(trusted, 0);
  EXPECT_LT(trusted, rows);
  EXPECT_EQ(rows, 20);
}

TEST_F(CliCommands, FitPrintsTheSubjectsParametersOrTheirExactCsv) {
  // The window at the end leaves out the run-in, in which the response to the start has not yet
  // died away. The close tolerance on the fitted parameters below depends on it.
  ASSERT_EQ(RunCli({"new", Path("plain.trv"), "--axes", "hv", "--window", "end"}).code, 0);
  ASSERT_EQ(RunCli({"simulate", Path("plain.trv"), "-o", Path("data.trv"), "--gain", "2", "--lead",
                    "0.3", "--lag", "0.1", "--tau", "0.2"})
                .code,
            0);
  const TrvCliOutcome report = RunCli({"fit", Path("data.trv")});
  ASSERT_EQ(report.code, 0) << report.err;
  // Without remnant and with the window after the run-in every bin is right to 0.001 %, so the
  // fit must find the subject's own parameters to within 0.1 % of each.
  struct Parameter {
    const char* key;
    double subject;
  };
  const Parameter subject[] = {{"K:", 2.0}, {"TL:", 0.3}, {"TI:", 0.1}, {"tau:", 0.2}};
  for (const char* axis : {"== horizontal axis", "== vertical axis"}) {
    SCOPED_TRACE(axis);
    const std::size_t begin = report.out.find(axis);
    ASSERT_NE(begin, std::string::npos) << report.out;
    // The section runs to the next axis title; the search starts 3 characters on so that it does
    // not find its own "== ". For the last axis there is none, and the huge length that results
    // makes substr take everything to the end.
    const std::string section = report.out.substr(begin, report.out.find("== ", begin + 3) - begin);
    EXPECT_NE(section.find("model:     lead-lag"), std::string::npos) << section;
    EXPECT_NE(section.find("residual:  rms "), std::string::npos) << section;
    for (const Parameter& p : subject) {
      // The line break and indent tie the key to the start of a line. The number begins after
      // those 3 characters and the key itself.
      const std::size_t at = section.find(std::string("\n  ") + p.key);
      ASSERT_NE(at, std::string::npos) << p.key << "\n" << section;
      std::istringstream value(section.substr(at + 3 + std::strlen(p.key)));
      // A value that cannot be read leaves NAN or 0 here. Both fail the comparison below, as each
      // expected parameter is well above 0.
      double fitted = NAN;
      std::string plusMinus;
      value >> fitted >> plusMinus;
      // The margin is a share of each parameter: 0.002 for the gain of 2, but 0.0001 s for the lag
      // of 0.1 s.
      EXPECT_NEAR(fitted, p.subject, 1e-3 * p.subject) << p.key << "\n" << section;
      EXPECT_EQ(plusMinus, "+-") << p.key << ": a free parameter has a standard error";
    }
  }
  // The model option must change the report as well as the calculation: a model of gain and delay
  // has no lead, so its line has to be absent.
  const TrvCliOutcome gainOnly = RunCli({"fit", Path("data.trv"), "--model", "gain-delay"});
  ASSERT_EQ(gainOnly.code, 0) << gainOnly.err;
  EXPECT_EQ(gainOnly.out.find("TL:"), std::string::npos) << gainOnly.out;

  const TrvCliOutcome csv = RunCli({"fit", Path("data.trv"), "--csv", "--model", "lead-lag"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "axis,model,K,TL,TI,tau,K_se,TL_se,TI_se,tau_se,rms_residual,vaf,bins");
  // The numbers read back as the doubles of the fit itself.
  TrvExperimentController controller;
  ASSERT_EQ(controller.GetExperiment()->LoadFromFile(Path("data.trv")), 1);
  controller.AnalyseLoaded();
  const TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  for (int axis = 1; axis <= 2; ++axis) {
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> cells = TrvCsvCells(line);
    // Axis and model, four parameters, their four standard errors, then the residual, the variance
    // accounted for and the number of bins make 13 cells.
    ASSERT_EQ(cells.size(), 13u) << line;
    EXPECT_EQ(cells[0], std::to_string(axis));
    EXPECT_EQ(cells[1], "lead-lag");
    const TrvSubjectFit fit =
        (axis == 1 ? *engine->getHorizontalResults() : *engine->getVerticalResults())
            .GetSubjectFits()
            ->Of(TrvSubjectModel::kLeadLag);
    ASSERT_TRUE(fit.ok);
    // Cells 2 to 5 hold K, TL, TI and tau, and cells 6 to 9 their errors in the same order. Cell 9
    // is thus the error of the delay in cell 5.
    EXPECT_EQ(TrvParseDouble(cells[2]), fit.gain);
    EXPECT_EQ(TrvParseDouble(cells[5]), fit.delay);
    EXPECT_EQ(TrvParseDouble(cells[9]), fit.delayError);
    EXPECT_EQ(TrvParseDouble(cells[10]), fit.rmsResidual);
  }
  // One line for each axis and nothing after them: a further line would mean that another model
  // had been printed although one was asked for.
  EXPECT_FALSE(std::getline(lines, line));
}

// A lead-lag fit of a gain-delay subject whose free optimum has a negative lead or lag: the
// report says which parameter is held at 0, and the CSV gives it standard error 0.
TEST_F(CliCommands, FitSaysWhichParameterIsHeldAtItsBound) {
  // The parameters found depend on the remnant drawn, so the fixed seed of the simulation below is
  // part of the expected result. Another seed, or a different use of the random numbers, may leave
  // both axes with free parameters.
  ASSERT_EQ(RunCli({"new", Path("plain.trv"), "--axes", "hv", "--window", "end"}).code, 0);
  ASSERT_EQ(RunCli({"simulate", Path("plain.trv"), "-o", Path("data.trv"), "--remnant", "0.05",
                    "--runs", "4", "--seed", "11"})
                .code,
            0);
  const TrvCliOutcome report = RunCli({"fit", Path("data.trv")});
  ASSERT_EQ(report.code, 0) << report.err;
  const std::string held = " s (held at its bound; TL, TI and tau are never negative)";
  // The horizontal fit holds TL; the vertical one trades a lead against a lag, both free.
  EXPECT_NE(report.out.find("TL:        0" + held), std::string::npos) << report.out;
  // A value printed right after its colon with a minus sign would be a negative parameter, in
  // either axis.
  EXPECT_EQ(report.out.find(": -"), std::string::npos) << report.out;

  const TrvCliOutcome csv = RunCli({"fit", Path("data.trv"), "--csv"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  int heldCells = 0;
  while (std::getline(lines, line)) {
    const std::vector<std::string> cells = TrvCsvCells(line);
    ASSERT_EQ(cells.size(), 13u) << line;
    // The gain in cell 2 is left out, as the bound at 0 concerns the lead, the lag and the delay.
    for (int k = 3; k <= 5; ++k) {  // TL, TI, tau and their errors four cells on
      EXPECT_GE(TrvParseDouble(cells[k]), 0.0) << line;
      if (TrvParseDouble(cells[k]) == 0.0) {
        // The text itself is compared: a held parameter has the plain error "0", not a tiny number
        // left over from the calculation.
        EXPECT_EQ(cells[k + 4], "0") << line;
        ++heldCells;
      }
    }
  }
  // Exactly one over both axes, the horizontal lead named in the report. Together with that check
  // it shows that the report and the table speak of the same fit.
  EXPECT_EQ(heldCells, 1) << csv.out;
}

// The report's numbers are the analysis's own: score, statistics and every table column.
TEST_F(CliCommands, AnalyseReportShowsTheValuesOfTheAnalysis) {
  MakeSimulated({"--axes", "v"});
  const TrvCliOutcome report = RunCli({"analyse", Path("data.trv")});
  ASSERT_EQ(report.code, 0) << report.err;
  TrvExperimentController controller;
  ASSERT_EQ(controller.GetExperiment()->LoadFromFile(Path("data.trv")), 1);
  controller.AnalyseLoaded();
  const TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  const TrvAnalysisResults& r = *engine.getVerticalResults();
  EXPECT_NE(report.out.find("== vertical axis\n  score:           " +
                            TrvFormatDouble(engine.getVerticalScore()) + " %\n"),
            std::string::npos)
      << report.out;

  // The words of the line that starts with `title` (after the indent).
  auto words = [&report](const std::string& title) {
    std::vector<std::string> found;
    // The title must follow a line break and the indent of two spaces. The first match counts:
    // "input " also fits the "input velocity" line, so the plain input line has to come first in
    // the report, or four words would be found instead of three.
    const std::size_t at = report.out.find("\n  " + title);
    if (at == std::string::npos) return found;
    const std::size_t begin = at + 3 + title.size();
    std::istringstream line(report.out.substr(begin, report.out.find('\n', begin) - begin));
    std::string word;
    while (line >> word) found.push_back(word);
    // A title that is not found gives an empty list, so the callers check the number of words
    // before they index into it.
    return found;
  };
  struct Statistics {
    const char* title;
    TrvMatrix* table;
  };
  // Each of these calls hands over a table that the test has to dispose of, which the loop does
  // once it has compared the values. The engine must still exist at that point.
  const Statistics statistics[] = {{"error ", engine.getErrorStatistics()},
                                   {"input ", engine.getInputStatistics()},
                                   {"input velocity", engine.getInputVelocityStatistics()}};
  for (const Statistics& s : statistics) {
    const std::vector<std::string> shown = words(s.title);
    ASSERT_EQ(shown.size(), 3u) << s.title;
    // The three words are the three rows of the table, taken from column 1, the column of the
    // vertical axis that this experiment uses.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(shown[row], TrvFormatDouble(s.table->At(row, 1)));
    TrvMatrix::Dispose(s.table);
  }

  // Third table row: omega then the eleven results in the titles' order.
  const std::string omega = TrvFormatDouble(r.GetForcingSines()->At(2, 1));
  // The space after the frequency keeps a value such as 1.5 from matching a row that starts with
  // 1.53. The frequency is part of the title and so not among the words: 13 remain, eleven results
  // and two flags.
  const std::vector<std::string> row = words(omega + " ");
  const TrvArray* arrays[] = {
      r.GetPilotMagnitude(), r.GetPilotPhase(),          r.GetOpenLoopMagnitude(),
      r.GetOpenLoopPhase(),  r.GetClosedLoopMagnitude(), r.GetClosedLoopPhase(),
      r.GetBiasMagnitude(),  r.GetBiasPhase(),           r.GetGainVariance(),
      r.GetPhaseVariance(),  r.GetSignalToNoise()};
  ASSERT_EQ(row.size(), 13u) << report.out;
  for (int a = 0; a < 11; ++a) EXPECT_EQ(row[a], TrvFormatDouble(arrays[a]->Get(2))) << a;
  EXPECT_EQ(row[11], r.IsReliable(2) ? "1" : "0");
  EXPECT_EQ(row[12], r.IsTrusted(2) ? "1" : "0");
}

TEST_F(CliCommands, SimulateSeveralRunsAveragesThemAndSavesTheCount) {
  ASSERT_EQ(RunCli({"new", Path("plain.trv")}).code, 0);
  const TrvCliOutcome simulated = RunCli({"simulate", Path("plain.trv"), "-o", Path("avg.trv"),
                                          "--runs", "3", "--remnant", "0.1", "--seed", "5"});
  ASSERT_EQ(simulated.code, 0) << simulated.err;
  EXPECT_NE(simulated.out.find("simulated 3 runs"), std::string::npos);
  std::unique_ptr<TrvExperimentSettings> e = Load("avg.trv");
  EXPECT_EQ(e->GetGeneralSettings()->GetRunCount(), 3);
  // The experiment was made without --average, so it is the simulation of several runs that
  // switches averaging on and saves it.
  EXPECT_TRUE(e->GetGeneralSettings()->GetAverageRuns());
  ASSERT_NE(e->GetOutputSettings()->GetRawData(), nullptr);
  // The three runs are folded into one table of a single run's length, not strung together to 3072
  // rows.
  EXPECT_EQ(e->GetOutputSettings()->GetRawData()->Rows(), 1024);
}

// The largest counts the usage names are accepted (the refusals one above are failure cases).
TEST_F(CliCommands, SimulateAcceptsTheMostRunsAndTheHighestSeed) {
  ASSERT_EQ(RunCli({"new", Path("short.trv"), "--rate", "5"}).code, 0);  // 150 samples a run
  const TrvCliOutcome highest =
      RunCli({"simulate", Path("short.trv"), "-o", Path("s1.trv"), "--seed", "942438977"});
  ASSERT_EQ(highest.code, 0) << highest.err;
  EXPECT_NE(highest.out.find("seed 942438977"), std::string::npos) << highest.out;
  // The runs of a simulation take successive seeds, so the highest first seed falls as the runs
  // increase: 942437978 + 999 = 942438977, which is just the limit accepted for a single run
  // above.
  const TrvCliOutcome most = RunCli({"simulate", Path("short.trv"), "-o", Path("s2.trv"), "--runs",
                                     "1000", "--seed", "942437978"});
  ASSERT_EQ(most.code, 0) << most.err;
  EXPECT_NE(most.out.find("simulated 1000 runs"), std::string::npos) << most.out;
  EXPECT_EQ(Load("s2.trv")->GetGeneralSettings()->GetRunCount(), 1000);
}

TEST_F(CliCommands, SimulateOfAStepTaskMakesOneSeriesOfStepRuns) {
  ASSERT_EQ(RunCli({"new", Path("step.trv"), "--task", "step"}).code, 0);
  const TrvCliOutcome simulated =
      RunCli({"simulate", Path("step.trv"), "-o", Path("steps.trv"), "--runs", "3"});
  ASSERT_EQ(simulated.code, 0) << simulated.err;
  std::unique_ptr<TrvExperimentSettings> e = Load("steps.trv");
  // Step runs are not averaged into one; each adds its own result to the series, and the current
  // step counts along.
  EXPECT_EQ(e->GetOutputSettings()->GetStepResultCount(), 3);
  EXPECT_EQ(e->GetSystemSettings()->GetCurrentStep(), 3);
  EXPECT_NE(simulated.out.find("[run 3 of 3]"), std::string::npos) << simulated.out;
  // Simulating the saved series again starts a new one.
  ASSERT_EQ(RunCli({"simulate", Path("steps.trv"), "-o", Path("steps.trv")}).code, 0);
  // One and not four: the three results loaded from the file are dropped before the new run is
  // stored.
  EXPECT_EQ(Load("steps.trv")->GetOutputSettings()->GetStepResultCount(), 1);
}

// Nothing to analyse is no success, by one rule for every command that analyses; the file is
// still saved, and an axis without results shows no score.
TEST_F(CliCommands, CommandsWithNothingToAnalyseFailAfterSavingAndShowNoScore) {
  // 0.5 s at 50 Hz are 25 samples, of which the largest power of two is 16, far below the 128 that
  // the analysis needs.
  ASSERT_EQ(RunCli({"new", Path("short.trv"), "--time", "0.5"}).code, 0);  // 16 samples
  const std::string error =
      "no describing function can be estimated from 16 logged rows (the analysis needs a power "
      "of two, at least 128)\n";
  const TrvCliOutcome simulated = RunCli({"simulate", Path("short.trv"), "-o", Path("o.trv")});
  EXPECT_EQ(simulated.code, 1);
  // The whole of standard error is compared, so the message must be the one thing written there.
  // It names the output file, which is where the rows that cannot be analysed are to be found.
  EXPECT_EQ(simulated.err, "ERROR: " + Path("o.trv") + ": " + error);
  EXPECT_NE(simulated.out.find("No Results"), std::string::npos) << simulated.out;
  EXPECT_EQ(simulated.out.find("score:"), std::string::npos) << simulated.out;
  // The exit code tells of the missing analysis, not of a lost run: the file was written first and
  // holds its 16 rows.
  EXPECT_EQ(Load("o.trv")->GetOutputSettings()->GetRawData()->Rows(), 16);
  for (const Words& words :
       {Words{"analyse", Path("o.trv")}, Words{"analyse", Path("o.trv"), "--csv"}}) {
    const TrvCliOutcome analysed = RunCli(words);
    // The number of words, 2 or 3, tells in a failure message which of the two forms was running.
    EXPECT_EQ(analysed.code, 1) << words.size();
    EXPECT_EQ(analysed.err, "ERROR: " + Path("o.trv") + ": " + error);
  }
}

// A step task's forcing column is constant: no score. Its analysis is its step results, so
// the report and the table succeed alike; a horizontal task names no vertical difficulty.
TEST_F(CliCommands, StepTasksShowNoScoreAndOnlyTheDifficultyOfTheirAxes) {
  ASSERT_EQ(RunCli({"new", Path("step.trv"), "--task", "step"}).code, 0);
  const TrvCliOutcome simulated =
      RunCli({"simulate", Path("step.trv"), "-o", Path("steps.trv"), "--runs", "2"});
  ASSERT_EQ(simulated.code, 0) << simulated.err;
  const std::unique_ptr<TrvExperimentSettings> e = Load("steps.trv");
  // A reference into the loaded experiment, which therefore has to outlive it. Of the two runs,
  // the first is looked up in the printed report.
  const TrvStepResult& first = e->GetOutputSettings()->GetStepResults()[0];
  EXPECT_NE(simulated.out.find("step: difficulty " + TrvFormatDouble(first.horizontalDifficulty) +
                               " bits, " + TrvFormatDouble(first.time) + " s\n"),
            std::string::npos)
      << simulated.out;
  for (const Words& words :
       {Words{"analyse", Path("steps.trv")}, Words{"analyse", Path("steps.trv"), "--csv"}}) {
    const TrvCliOutcome analysed = RunCli(words);
    EXPECT_EQ(analysed.code, 0) << analysed.err;
    EXPECT_EQ(analysed.out.find("score:"), std::string::npos) << analysed.out;
    // A slash between spaces would be a second difficulty beside the horizontal one.
    EXPECT_EQ(analysed.out.find(" / "), std::string::npos) << analysed.out;
  }
  EXPECT_EQ(simulated.out.find("score:"), std::string::npos) << simulated.out;
}

// The seed fixes the step targets as well as the remnant, so a simulation can be repeated.
TEST_F(CliCommands, SimulatedStepRunsWithTheSameSeedGiveTheSameFile) {
  ASSERT_EQ(RunCli({"new", Path("step.trv"), "--task", "step"}).code, 0);
  for (const char* name : {"a.trv", "b.trv"}) {
    ASSERT_EQ(
        RunCli({"simulate", Path("step.trv"), "-o", Path(name), "--runs", "3", "--seed", "7"}).code,
        0);
  }
  ASSERT_EQ(
      RunCli({"simulate", Path("step.trv"), "-o", Path("c.trv"), "--runs", "3", "--seed", "8"})
          .code,
      0);
  // Equality of the whole text also means that nothing which differs between two calls, such as
  // the time of writing or the output name, may go into the file.
  EXPECT_EQ(ReadFile("a.trv"), ReadFile("b.trv"));
  const std::unique_ptr<TrvExperimentSettings> a = Load("a.trv");
  const std::unique_ptr<TrvExperimentSettings> c = Load("c.trv");
  // The counterpart of the check above: if the seed were ignored, two files would be equal as
  // well. Another seed has to lead to another target distance.
  EXPECT_NE(a->GetSystemSettings()->GetStepHorizontalDistance(),
            c->GetSystemSettings()->GetStepHorizontalDistance());
}

TEST_F(CliCommands, ExportWritesBothMatlabFilesAndAppendsNumberedBlocks) {
  MakeSimulated();
  // The folder m does not exist yet; the export has to make it.
  const TrvCliOutcome written =
      RunCli({"export", Path("data.trv"), "--raw", Path("m/raw.m"), "--est", Path("m/est.m")});
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_NE(ReadFile("m/raw.m").find("RawData_0 = ["), std::string::npos);
  EXPECT_NE(ReadFile("m/est.m").find("Wdata1_X0 = ["), std::string::npos);
  // The first round finds no file and makes one with block 0, and the second adds block 1 behind
  // it. It takes two rounds to see that the number in the variable names goes up.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(RunCli({"export", Path("data.trv"), "--est", Path("app.m"), "--append"}).code, 0);
  }
  const std::string appended = ReadFile("app.m");
  EXPECT_NE(appended.find("<INT>1<NINT>"), std::string::npos);
  EXPECT_NE(appended.find("Wdata1_X1 = ["), std::string::npos);
}

// On a full disk the files already there survive every command that writes, and the message
// says why; a missing folder is made, as the README's own example needs.
TEST_F(CliCommands, CommandsThatCannotWriteKeepTheOldFilesAndSayWhy) {
  MakeSimulated();
  WriteFile("r.m", "RawData_0 = [1];\n");
  WriteFile("e.m", "rec_time0 = 1;\n");
  WriteFile("out.trv", "previous experiment");
  struct Case {
    Words words;
    // The name of the file whose content must survive and which the message must name. It differs
    // from the input file data.trv.
    const char* kept;
  };
  const Case cases[] = {
      {{"export", Path("data.trv"), "--raw", Path("r.m"), "--est", Path("e.m")}, "r.m"},
      {{"export", Path("data.trv"), "--raw", Path("r.m"), "--append"}, "r.m"},
      {{"export", Path("data.trv"), "--est", Path("e.m"), "--append"}, "e.m"},
      {{"simulate", Path("data.trv"), "-o", Path("out.trv"), "--force"}, "out.trv"},
      {{"new", Path("out.trv"), "--force"}, "out.trv"},
  };
  for (const Case& c : cases) {
    // Read anew for each case, because several cases aim at the same file.
    const std::string before = ReadFile(c.kept);
    TrvCliOutcome outcome;
    {
      // The limit holds for the whole process, so the inner block ends it as soon as the command
      // returns. Left in force, it could hit other files that the test program writes. A write
      // beyond the limit fails with EFBIG, whose system text is expected in the message below.
      FileSizeLimit limit(1000);  // every file these write is larger
      ASSERT_TRUE(limit.active());
      outcome = RunCli(c.words);
    }
    EXPECT_EQ(outcome.code, 1) << c.words[0] << " " << c.kept;
    EXPECT_NE(outcome.err.find(std::string("could not write ") + Path(c.kept) + ": " +
                               std::strerror(EFBIG)),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(ReadFile(c.kept), before) << c.words[0] << " " << c.kept;
  }
  EXPECT_EQ(ReadFile("e.m"), "rec_time0 = 1;\n");  // the first export stopped at the raw file

  const TrvCliOutcome made = RunCli({"new", Path("Experiments/pilot.trv")});
  EXPECT_EQ(made.code, 0) << made.err;
  // The default name, since --name was not given: the name of the file does not become the name of
  // the experiment.
  EXPECT_EQ(Load("Experiments/pilot.trv")->GetGeneralSettings()->GetExperimentName(),
            "New Experiment");
}

// A saved experiment cut off in its logged data, as when a disk fills up.
std::string Truncated(const std::string& text) {
  return text.substr(0, text.size() / 2);
}

// One wrong call with its expected end. The status is 1 when a well-formed command cannot do its
// work and 2 when the words themselves are wrong; the message is a part of standard error, not all
// of it.
struct FailureCase {
  const char* what;
  Words words;  // "@name" stands for the path of file name in the test folder
  int code;
  const char* message;
};

// The fixture already brings the gtest base class, so the parameter is added through the interface
// class; TestWithParam would bring that base a second time.
class CliFailures : public CliCommands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailures, GiveTheirExitCodeAndMessage) {
  // Each case builds the full set of files in its own folder, whichever it uses, so no case
  // depends on what another one left behind.
  MakeSimulated();
  WriteFile("empty.trv", "");
  WriteFile("old.trv", "1\n0.21\n<GS>0.02\n<NGS>\n");
  WriteFile("cut.trv", Truncated(ReadFile("data.trv")));
  std::string text = ReadFile("data.trv");
  // Garbage in place of the logged table's numbers.
  const std::size_t raw = text.find("<MAT>", text.find("<MAT>", text.find("<OS>")) + 1);
  // The 5 characters of the tag stay, and the 195 after it give way to three words that are no
  // numbers. The rest of the file is kept, so the damage lies in the content of the table and not
  // in a missing end.
  WriteFile("garbled.trv", text.substr(0, raw + 5) + "x y z" + text.substr(raw + 200));
  // A folder with the name of an experiment file exists but can be neither read nor written as a
  // file.
  std::filesystem::create_directories(Path("folder.trv"));
  // Values that make the experiment impossible: a sample time of 0 (read tolerantly, "@infHz"
  // and 2^30 samples), and a word for the experiment time (every general setting a default).
  const std::size_t general = text.find("<GS>") + 4;
  // The sample time follows directly on the 4 characters of the tag and ends with its line, so
  // replacing the text up to the line break changes this one value.
  WriteFile("norate.trv", text.substr(0, general) + "0" + text.substr(text.find('\n', general)));
  std::size_t time = general;
  // Each step moves to the start of the next line. Counting the sample time as the first, five
  // steps lead to the sixth line, the experiment time.
  for (int i = 0; i < 5; ++i) time = text.find('\n', time) + 1;
  WriteFile("word.trv", text.substr(0, time) + "thirty" + text.substr(text.find('\n', time)));

  const FailureCase& c = GetParam();
  Words words;
  // One case passes an empty word as a file name. Reading its first character is still defined and
  // gives the null character, so the word is passed on unchanged.
  for (const std::string& word : c.words)
    words.push_back(word[0] == '@' ? Path(word.substr(1)) : word);
  const TrvCliOutcome outcome = RunCli(words);
  EXPECT_EQ(outcome.code, c.code) << c.what << "\n" << outcome.err;
  // "%" in a message stands for the test folder.
  std::string message = c.message;
  // Just the first "%" is replaced, so a message can name the test folder once.
  if (message.find('%') != std::string::npos)
    message.replace(message.find('%'), 1, folder_.string());
  EXPECT_NE(outcome.err.find(message), std::string::npos) << c.what << "\n" << outcome.err;
  if (c.code == 1) {
    EXPECT_EQ(outcome.err.rfind("ERROR: ", 0), 0u) << c.what;
    // The first line break has to be the last character, which allows exactly one line and demands
    // that it is ended.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << c.what << ": one line";
  } else {
    EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << c.what;
  }
}

// The limits are tried one step beyond the accepted values: 1001 runs, seed 942438978, and for
// 1000 runs seed 942437979, whose last run would need 942437979 + 999 = 942438978. A delay of 30 s
// equals the default experiment time and is refused, since it has to be shorter.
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
        FailureCase{"unknown window", {"new", "@n.trv", "--window", "middle"}, 2, "start or end"},
        FailureCase{"negative preview", {"new", "@n.trv", "--preview", "-0.1"}, 2, "0 to 2 s"},
        FailureCase{"preview too long", {"new", "@n.trv", "--preview", "2.5"}, 2, "0 to 2 s"},
        FailureCase{"preview of a compensatory task",
                    {"new", "@n.trv", "--task", "compensatory", "--preview", "0.5"},
                    2,
                    "only the pursuit task shows a preview"},
        // Checked against the task whatever the order the options were typed in.
        FailureCase{"preview typed before a compensatory task",
                    {"new", "@n.trv", "--preview", "0.5", "--task", "compensatory"},
                    2,
                    "only the pursuit task shows a preview"},
        FailureCase{"value missing", {"new", "@n.trv", "--name"}, 2, "needs a value"},
        FailureCase{"subject on two lines", {"new", "@n.trv", "--subject", "A\nB"}, 2, "subject"},
        FailureCase{"new over logged runs",
                    {"new", "@data.trv"},
                    1,
                    "%/data.trv holds logged runs; give --force to replace it"},
        FailureCase{"new over another kind of file",
                    {"new", "@old.trv"},
                    1,
                    "%/old.trv is no experiment file; give --force to replace it"},
        FailureCase{"system without a finite discrete form",
                    {"new", "@n.trv", "--system", "1; 1e308 1"},
                    2,
                    "cannot be simulated: its discrete system"},
        FailureCase{"new under a file",
                    {"new", "@data.trv/n.trv"},
                    1,
                    "could not write %/data.trv/n.trv: Not a directory"},
        FailureCase{"unknown option", {"info", "@data.trv", "--fast"}, 2, "unknown option"},
        FailureCase{"info missing", {"info", "@none.trv"}, 1, "no such file"},
        FailureCase{"info empty", {"info", "@empty.trv"}, 1, "empty"},
        FailureCase{"info older format", {"info", "@old.trv"}, 1, "older format"},
        FailureCase{"info cut off", {"info", "@cut.trv"}, 1, "damaged"},
        FailureCase{"info garbled data", {"info", "@garbled.trv"}, 1, "logged data"},
        FailureCase{"info folder", {"info", "@folder.trv"}, 1, "folder"},
        FailureCase{"info sample time 0",
                    {"info", "@norate.trv"},
                    1,
                    "damaged: the sample time (0 s) is not a positive number"},
        FailureCase{"info word in the general settings",
                    {"info", "@word.trv"},
                    1,
                    "damaged: the general settings' experiment time cannot be read"},
        FailureCase{"analyse sample time 0", {"analyse", "@norate.trv"}, 1, "sample time (0 s)"},
        FailureCase{"export word in the general settings",
                    {"export", "@word.trv"},
                    1,
                    "experiment time cannot be read"},
        FailureCase{"plot sample time 0",
                    {"plot", "@norate.trv", "--page", "0", "-o", "@p.png"},
                    1,
                    "sample time (0 s)"},
        FailureCase{"simulate word in the general settings",
                    {"simulate", "@word.trv", "-o", "@o.trv"},
                    1,
                    "experiment time cannot be read"},
        FailureCase{"simulate without -o", {"simulate", "@data.trv"}, 2, "-o OUT.trv"},
        FailureCase{"simulate bad gain",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--gain", "3x"},
                    2,
                    "--gain takes a plain decimal number, not \"3x\""},
        FailureCase{"simulate negative lag",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--lag", "-1"},
                    2,
                    "lag"},
        FailureCase{"simulate no runs",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--runs", "0"},
                    2,
                    "--runs"},
        FailureCase{"simulate too many runs",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--runs", "1001"},
                    2,
                    "--runs takes a whole number from 1 to 1000"},
        FailureCase{"simulate seed one above the highest",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--seed", "942438978"},
                    2,
                    "--seed takes a whole number from 0 to 942438977"},
        FailureCase{
            "simulate seeds of many runs past the highest",
            {"simulate", "@data.trv", "-o", "@o.trv", "--runs", "1000", "--seed", "942437979"},
            2,
            "from 0 to 942437978"},
        FailureCase{"simulate value option twice",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--gain", "1", "--gain", "2"},
                    2,
                    "--gain is given twice"},
        FailureCase{"simulate bad seed",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--seed", "-3"},
                    2,
                    "--seed"},
        FailureCase{"simulate delay as long as the run",
                    {"simulate", "@data.trv", "-o", "@o.trv", "--tau", "100"},
                    2,
                    "shorter than the experiment time of 30 s"},
        FailureCase{
            "simulate missing", {"simulate", "@none.trv", "-o", "@o.trv"}, 1, "no such file"},
        FailureCase{"simulate damaged", {"simulate", "@cut.trv", "-o", "@o.trv"}, 1, "damaged"},
        FailureCase{"simulate into a folder",
                    {"simulate", "@data.trv", "-o", "@folder.trv"},
                    1,
                    "could not write %/folder.trv: Is a directory"},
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
        FailureCase{"fit without data", {"fit", "@plain.trv"}, 1, "no logged data"},
        FailureCase{"fit unknown model", {"fit", "@data.trv", "--model", "precision"}, 2, "model"},
        FailureCase{"fit damaged", {"fit", "@cut.trv"}, 1, "damaged"},
        FailureCase{
            "export option twice", {"export", "@data.trv", "--append", "--append"}, 2, "twice"},
        FailureCase{"export empty raw name", {"export", "@data.trv", "--raw", ""}, 2, "file name"},
        FailureCase{"export without data", {"export", "@plain.trv"}, 1, "no logged data"},
        FailureCase{"export damaged", {"export", "@garbled.trv"}, 1, "damaged"},
        FailureCase{"export into a folder",
                    {"export", "@data.trv", "--raw", "@folder.trv"},
                    1,
                    "could not write %/folder.trv: Is a directory"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      // Test names may hold letters, digits and underscores, so the other characters of the
      // description become underscores. The names must still differ afterwards: two descriptions
      // that differ merely in punctuation would clash.
      std::string name = info.param.what;
      for (char& c : name) {
        // Without the cast a character outside ASCII could be negative, for which isalnum is
        // undefined.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
