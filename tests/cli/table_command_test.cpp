// tarvik-cli table over a folder of simulated runs of known subjects: the rows and columns in
// order, the same bytes whatever the number of threads, damaged files reported and left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/support/cli_fixture.h"
#include "common/csv_cells.h"
#include "numerics/number_format.h"

namespace {

using Words = std::vector<std::string>;
using Cells = std::vector<std::string>;

const char kAxisHeader[] =
    "file,experiment,subject,task,axes,axis,runs,sample_time,window,window_start,window_length,"
    "window_samples,score,time_on_target,crossover,fit_model,k,k_se,tl,tl_se,ti,ti_se,tau,"
    "tau_se,fit_rms_residual,fit_vaf,fit_bins,fit_problem,reliable_bins,saturation,logged_rows,"
    "timing_mean_error,timing_interval_sd,"
    "timing_p99_deviation,timing_max_deviation,timing_late,warnings";
const char kBinHeader[] =
    "file,experiment,subject,task,axis,omega,hp_mag,hp_deg,ho_mag,ho_deg,hc_mag,hc_deg,bias_mag,"
    "bias_deg,gain_variance,phase_variance,snr,reliable,trusted";

std::size_t Column(const Cells& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

class TableCommand : public CliFolderTest {
 protected:
  struct Subject {
    std::string file;
    std::string name;
    double gain;
  };

  // Three subjects of known gain on both axes (one in a sub-folder), and a damaged file.
  void SetUp() override {
    CliFolderTest::SetUp();
    std::filesystem::create_directories(folder_ / "study" / "later");
    for (const Subject& s : subjects) {
      ASSERT_EQ(RunCli({"new", Path("base.trv"), "--axes", "hv", "--subject", s.name, "--name",
                        "Gain study", "--force"})
                    .code,
                0);
      const TrvCliOutcome made =
          RunCli({"simulate", Path("base.trv"), "-o", Path(s.file), "--gain",
                  TrvFormatRoundTrip(s.gain), "--tau", "0.15", "--remnant", "0.01"});
      ASSERT_EQ(made.code, 0) << made.err;
    }
    std::string cut = ReadFile("study/s01.trv");
    WriteFile("study/s02_damaged.trv", cut.substr(0, cut.size() / 2));
  }

  const std::vector<Subject> subjects = {{"study/s01.trv", "Ann, A.", 2.0},
                                         {"study/s03.trv", "Cem", 4.0},
                                         {"study/later/s04.trv", "Dora", 3.0}};
};

TEST_F(TableCommand, FolderGivesOneRowPerFileAndAxisInPathOrderAndReportsTheDamagedFile) {
  const TrvCliOutcome table = RunCli({"table", Path("study"), "--recursive", "--jobs", "1"});
  EXPECT_EQ(table.code, 1);
  // Reported with the loader's reason (the rows it could keep), and left out.
  EXPECT_EQ(table.err.rfind("ERROR: " + Path("study/s02_damaged.trv") + ": damaged after row ", 0),
            0u)
      << table.err;
  EXPECT_EQ(std::count(table.err.begin(), table.err.end(), '\n'), 1) << table.err;
  const std::vector<Cells> rows = TrvCsvRows(table.out);
  ASSERT_EQ(rows.size(), 7u) << table.out;
  EXPECT_EQ(table.out.substr(0, table.out.find('\n')), kAxisHeader);
  const Cells& header = rows[0];
  // Sorted by path: later/s04 before s01 and s03.
  const std::vector<Subject> order = {subjects[2], subjects[0], subjects[1]};
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Cells& row = rows[i];
    ASSERT_EQ(row.size(), header.size()) << i;
    const Subject& s = order[(i - 1) / 2];
    EXPECT_EQ(row[Column(header, "file")], Path(s.file));
    EXPECT_EQ(row[Column(header, "subject")], s.name);
    EXPECT_EQ(row[Column(header, "experiment")], "Gain study");
    EXPECT_EQ(row[Column(header, "task")], "pursuit following");
    EXPECT_EQ(row[Column(header, "axes")], "hv");
    EXPECT_EQ(row[Column(header, "axis")], i % 2 == 1 ? "1" : "2");
    EXPECT_EQ(row[Column(header, "runs")], "1");
    EXPECT_EQ(row[Column(header, "window_samples")], "1024");
    // Gain-delay subjects: the automatic choice names their own model.
    EXPECT_EQ(row[Column(header, "fit_model")], "gain-delay");
    // The fit finds the subject the file was simulated with.
    EXPECT_NEAR(TrvParseDouble(row[Column(header, "k")]), s.gain, 0.05 * s.gain) << i;
    EXPECT_FALSE(row[Column(header, "tau")].empty());
    EXPECT_GT(TrvParseDouble(row[Column(header, "k_se")]), 0.0);
    EXPECT_GT(TrvParseDouble(row[Column(header, "crossover")]), 0.0);
    EXPECT_FALSE(row[Column(header, "score")].empty());
    EXPECT_EQ(row[Column(header, "logged_rows")], "1024");
    EXPECT_EQ(row[Column(header, "timing_late")], "0");
    // The higher gains drive the vertical mouse to its limit for a little over 1 % of the
    // window: the one warning such a file has.
    const double saturation = TrvParseDouble(row[Column(header, "saturation")]);
    EXPECT_EQ(row[Column(header, "warnings")], saturation > 1.0 ? "1" : "0") << i;
  }

  // Without --recursive the sub-folder is not read.
  const TrvCliOutcome flat = RunCli({"table", Path("study"), "--jobs", "2"});
  EXPECT_EQ(TrvCsvRows(flat.out).size(), 5u);
}

TEST_F(TableCommand, OneOrEightThreadsGiveTheSameBytes) {
  for (const char* per : {"axis", "bin"}) {
    const TrvCliOutcome one =
        RunCli({"table", Path("study"), "--recursive", "--per", per, "--jobs", "1"});
    const TrvCliOutcome eight =
        RunCli({"table", Path("study"), "--recursive", "--per", per, "--jobs", "8"});
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(eight.code, one.code);
    EXPECT_EQ(eight.out, one.out) << per;
    EXPECT_EQ(eight.err, one.err) << per;
  }
}

TEST_F(TableCommand, PerBinRowsAreTheAnalyseCsvOfEachFileInTheOrderGiven) {
  const Words files = {Path("study/s03.trv"), Path("study/s01.trv")};
  Words words = {"table", "--per", "bin"};
  words.insert(words.end(), files.begin(), files.end());
  const TrvCliOutcome table = RunCli(words);
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_EQ(table.out.substr(0, table.out.find('\n')), kBinHeader);
  const std::vector<Cells> rows = TrvCsvRows(table.out);
  std::size_t next = 1;
  for (const std::string& file : files) {
    const TrvCliOutcome csv = RunCli({"analyse", file, "--csv"});
    ASSERT_EQ(csv.code, 0);
    const std::vector<Cells> bins = TrvCsvRows(csv.out);
    ASSERT_EQ(bins.size(), 21u);
    for (std::size_t b = 1; b < bins.size(); ++b, ++next) {
      ASSERT_LT(next, rows.size());
      const Cells& row = rows[next];
      ASSERT_EQ(row.size(), 4 + bins[b].size());
      EXPECT_EQ(row[0], file);
      // The same numbers: the table writes the shortest exact form, analyse 17 digits.
      for (std::size_t c = 0; c < bins[b].size(); ++c)
        EXPECT_EQ(TrvParseDouble(row[4 + c]), TrvParseDouble(bins[b][c])) << file << " " << c;
    }
  }
  EXPECT_EQ(next, rows.size());
}

TEST_F(TableCommand, TabSeparatedAndFileOutputHoldTheSameCells) {
  const TrvCliOutcome csv = RunCli({"table", Path("study/s01.trv"), Path("study/s03.trv")});
  ASSERT_EQ(csv.code, 0) << csv.err;
  // A name with a comma is quoted in the comma-separated form.
  EXPECT_NE(csv.out.find(",\"Ann, A.\","), std::string::npos);
  const TrvCliOutcome tsv =
      RunCli({"table", Path("study/s01.trv"), Path("study/s03.trv"), "--tsv", "-o", Path("t.tsv")});
  ASSERT_EQ(tsv.code, 0) << tsv.err;
  EXPECT_EQ(tsv.out, "");
  EXPECT_EQ(TrvCsvRows(ReadFile("t.tsv"), '\t'), TrvCsvRows(csv.out));
}

TEST_F(TableCommand, WrongUsageAndMissingFiles) {
  struct Case {
    Words words;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"table"}, 2, "tarvik-cli table: give experiment files or a folder\n"},
      {{"table", "x.trv", "--per", "run"}, 2, "tarvik-cli table: --per takes axis or bin\n"},
      {{"table", "x.trv", "--csv", "--tsv"}, 2, "tarvik-cli table: give --csv or --tsv\n"},
      {{"table", "x.trv", "--jobs", "0"},
       2,
       "tarvik-cli table: --jobs takes a whole number from 1 to 256\n"},
      {{"table", Path("missing.trv"), Path("study/s01.trv")},
       1,
       "ERROR: " + Path("missing.trv") + ": no such file\n"},
      {{"table", Path("study/later"), Path("empty")}, 1, ""},
  };
  std::filesystem::create_directories(folder_ / "empty");
  for (const Case& c : cases) {
    const TrvCliOutcome outcome = RunCli(c.words);
    EXPECT_EQ(outcome.code, c.code) << c.words.back();
    if (!c.err.empty()) {
      EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err) << c.words.back();
    }
  }
  // The folder without experiment files is named; the other folder's rows are all there.
  const TrvCliOutcome partly = RunCli({"table", Path("study/later"), Path("empty")});
  EXPECT_EQ(partly.err, "ERROR: " + Path("empty") + ": no experiment files (.trv) in the folder\n");
  EXPECT_EQ(TrvCsvRows(partly.out).size(), 3u);
}

}  // namespace
