// What `fit` says of runs whose fitted numbers would describe no subject: each case of a
// meaningless fit is reported as no reliable fit with its reason and exit status 1, while the
// subjects of the README are still fitted within their standard errors.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/support/cli_fixture.h"
#include "common/csv_cells.h"
#include "numerics/number_format.h"

namespace {

using Words = std::vector<std::string>;

class FitPlausibility : public CliFolderTest {
 protected:
  // new with newOptions (window at the end), simulate with simulateOptions, then fit.
  TrvCliOutcome Fit(const Words& newOptions, const Words& simulateOptions,
                    const Words& fitOptions) {
    Words made = {"new", Path("e.trv"), "--window", "end"};
    made.insert(made.end(), newOptions.begin(), newOptions.end());
    EXPECT_EQ(RunCli(made).code, 0);
    Words simulated = {"simulate", Path("e.trv"), "-o", Path("x.trv"), "--force"};
    simulated.insert(simulated.end(), simulateOptions.begin(), simulateOptions.end());
    RunCli(simulated);
    Words fit = {"fit", Path("x.trv")};
    fit.insert(fit.end(), fitOptions.begin(), fitOptions.end());
    return RunCli(fit);
  }
};

TEST_F(FitPlausibility, MeaninglessFitsSayNoReliableFitWithTheirReason) {
  struct Case {
    const char* what;
    Words newOptions, simulateOptions, fitOptions;
    const char* reason;  // part of the reason given
  };
  const Case cases[] = {
      // Once K 3.8e11 +- 9.3e22 and TI 9.7e11 s: the 15 s delay leaves the loop open.
      {"a delay of 15 s", {}, {"--tau", "15"}, {}, "trusted bins"},
      {"the same on every bin", {}, {"--tau", "15"}, {"--all-bins"}, "runs to the"},
      // Once K -3.4e-16.
      // A gain of 0 leaves only rounding noise to fit: which rule refuses it first depends on
      // that noise, so any reason will do, but never a number.
      {"no gain", {}, {"--gain", "0"}, {}, ""},
      // Once TL 0.29 +- 4.8 s.
      {"an unstable loop", {"--system", "1; 0 -1"}, {}, {}, "trusted bins"},
      {"an unstable loop, every bin", {"--system", "1; 0 -1"}, {}, {"--all-bins"}, ""},
      // Once tau at 1 s, the edge of the delay grid.
      {"a gain-delay fit of a lag subject",
       {"--system", "2; 1"},
       {"--gain", "2.5", "--lag", "1.5", "--remnant", "0.1"},
       {"--model", "gain-delay", "--all-bins"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrvCliOutcome fit = Fit(c.newOptions, c.simulateOptions, c.fitOptions);
    EXPECT_EQ(fit.code, 1) << fit.out;
    const std::size_t said = fit.out.find("  no reliable fit: ");
    ASSERT_NE(said, std::string::npos) << fit.out;
    EXPECT_NE(fit.out.find(c.reason, said), std::string::npos) << fit.out;
    EXPECT_EQ(fit.out.find("K:"), std::string::npos) << "no numbers\n" << fit.out;
    EXPECT_NE(fit.err.find("no reliable fit: "), std::string::npos) << fit.err;
  }
}

// At 5 Hz the top default sine (20.3 rad/s) lies above pi / dt: the table and the fit leave it
// out, and the report says so once.
TEST_F(FitPlausibility, UnmeasurableSinesAreLeftOutOfTheAnalysisAndTheFit) {
  ASSERT_EQ(RunCli({"new", Path("r5.trv"), "--rate", "5", "--time", "200", "--window", "end"}).code,
            0);
  ASSERT_EQ(RunCli({"simulate", Path("r5.trv"), "-o", Path("r6.trv"), "--gain", "1"}).code, 0);
  const TrvCliOutcome report = RunCli({"analyse", Path("r6.trv")});
  const std::size_t said = report.out.find("left out:        1 sine lies at or above");
  EXPECT_NE(said, std::string::npos) << report.out;
  EXPECT_EQ(report.out.find("left out:", said + 1), std::string::npos) << "once";
  EXPECT_EQ(report.out.find("20.3"), std::string::npos) << report.out;
  const TrvCliOutcome csv = RunCli({"analyse", Path("r6.trv"), "--csv"});
  std::istringstream lines(csv.out);
  std::string line;
  int rows = -1;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 9);
  const TrvCliOutcome fit = RunCli({"fit", Path("r6.trv"), "--all-bins", "--csv"});
  EXPECT_NE(fit.out.find(",9\n"), std::string::npos) << "nine bins even with --all-bins\n"
                                                     << fit.out << fit.err;
}

// The CSV keeps its columns: an axis without a fit has empty fields after its axis and model.
TEST_F(FitPlausibility, CsvOfAnAxisWithoutAFitHasEmptyFields) {
  const TrvCliOutcome fit = Fit({}, {"--gain", "0"}, {"--csv", "--model", "auto"});
  EXPECT_EQ(fit.code, 1);
  EXPECT_EQ(fit.out,
            "axis,model,K,TL,TI,tau,K_se,TL_se,TI_se,tau_se,rms_residual,vaf,bins\n"
            "1,auto,,,,,,,,,,,\n");
}

// The README's subjects, four averaged runs with remnant 0.05: every parameter within three
// standard errors, with the model auto chooses as well.
TEST_F(FitPlausibility, TheReadmeSubjectsAreStillFittedWithinTheirStandardErrors) {
  struct Case {
    const char* what;
    Words subject;
    double gain, lead, lag, delay;
    const char* autoModel;
  };
  const Case cases[] = {
      {"lead-lag", {"--gain", "2", "--lead", "0.3", "--lag", "0.1"}, 2, 0.3, 0.1, 0.2, "lead-lag"},
      {"lead", {"--gain", "2", "--lead", "0.3", "--tau", "0.14"}, 2, 0.3, 0, 0.14, "lead"},
      {"gain-delay", {}, 3, 0, 0, 0.2, "gain-delay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Words simulate = c.subject;
    for (const char* word : {"--remnant", "0.05", "--runs", "4", "--seed", "11"}) {
      simulate.push_back(word);
    }
    for (const char* model : {"lead-lag", "auto"}) {
      SCOPED_TRACE(model);
      const TrvCliOutcome fit = Fit({"--axes", "hv"}, simulate, {"--csv", "--model", model});
      ASSERT_EQ(fit.code, 0) << fit.err;
      std::istringstream lines(fit.out);
      std::string line;
      std::getline(lines, line);
      for (int axis = 1; axis <= 2; ++axis) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::vector<std::string> cells = TrvCsvCells(line);
        ASSERT_EQ(cells.size(), 13u) << line;
        EXPECT_EQ(cells[0], std::to_string(axis));
        EXPECT_EQ(cells[1], std::string(model) == "auto" ? c.autoModel : model);
        const double truth[] = {c.gain, c.lead, c.lag, c.delay};
        for (int p = 0; p < 4; ++p) {
          const double value = TrvParseDouble(cells[2 + p]);
          const double error = TrvParseDouble(cells[6 + p]);
          EXPECT_LE(std::fabs(value - truth[p]), 3.0 * error + 1e-12)
              << "parameter " << p << ": " << fit.out;
        }
        EXPECT_GT(TrvParseDouble(cells[11]), 90.0) << "vaf";
        EXPECT_EQ(cells[12], "10") << "bins";
      }
    }
  }
}

}  // namespace
