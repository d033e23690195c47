// The command line never misleads: what it refuses (exit status and message), what it leaves
// byte for byte as it was, and that no number it prints is nan, inf or -0. One table per
// family of commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cli/support/cli_fixture.h"
#include "common/file_size_limit.h"
#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"

namespace {

using Words = std::vector<std::string>;

// One row of a table that Check runs: a command line and what must hold afterwards. kept and
// absent switch their checks off when empty, and they take bare file names, without the "@" that
// words and message need. An empty message would match every output.
struct Case {
  const char* what;
  Words words;          // "@name" stands for the path of name in the test folder
  int code;             // exit status
  std::string message;  // part of standard output and error together; "@name" as in words
  std::string kept;     // a file that must be byte for byte what it was, or empty
  std::string absent;   // a file that must not have been made, or empty
};

// Each test starts with four files: plain.trv, an experiment without logged runs; data.trv, the
// same experiment with a simulated run; and two text files, one of them with a picture's ending.
// Rows of one table share the folder, so a row sees what the rows before it wrote.
class HonestCli : public CliFolderTest {
 protected:
  void SetUp() override {
    CliFolderTest::SetUp();
    ASSERT_EQ(RunCli({"new", Path("plain.trv")}).code, 0);
    // simulate reads plain.trv and writes its run to data.trv, leaving plain.trv without runs. The
    // overwrite tests need both kinds of experiment file.
    ASSERT_EQ(RunCli({"simulate", Path("plain.trv"), "-o", Path("data.trv")}).code, 0);
    WriteFile("notes.txt", "lab notes\n");
    WriteFile("notes.png", "not a picture\n");
  }

  // The data of data.trv changed by edit, saved as name.
  void Edited(const std::string& name, void (*edit)(TrvExperimentSettings&)) {
    // Changing the loaded settings goes round the checks on the options of `new`, so a file can
    // hold values that command refuses, such as a gain of 1e308. The logged run of data.trv comes
    // along, which lets `analyse` and `info` work on the edited copy.
    TrvExperimentSettings experiment;
    ASSERT_EQ(experiment.LoadFromFile(Path("data.trv")), 1);
    edit(experiment);
    ASSERT_EQ(experiment.SaveToFile(Path(name)), 1);
  }

  // Puts the full path in place of each "@name" and copies the rest unchanged. A name runs on over
  // letters, digits, "_", "." and "/", so "@data.trv; give" ends the name at the semicolon, but a
  // full stop straight after a name would be taken as part of it.
  std::string Expand(const std::string& text) const {
    static const std::regex name("@([A-Za-z0-9_./]+)");
    std::string result;
    // A default-constructed regex iterator is the end marker.
    std::sregex_iterator end;
    std::size_t last = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), name); m != end; ++m) {
      result += text.substr(last, m->position() - last) + Path((*m)[1]);
      last = m->position() + m->length();
    }
    // The text after the last match; without a match, last is still 0 and the whole text comes
    // back.
    return result + text.substr(last);
  }

  // Runs the rows in order. EXPECT rather than ASSERT lets the later rows run after a failure, and
  // SCOPED_TRACE names the row that failed.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Words words;
      for (const std::string& word : c.words) words.push_back(Expand(word));
      // The contents are read before the command runs and again for each row, so a row compares
      // against the file as earlier rows left it, not as SetUp made it.
      const std::string kept = c.kept.empty() ? "" : ReadFile(c.kept);
      const TrvCliOutcome outcome = RunCli(words);
      const std::string all = outcome.out + outcome.err;
      EXPECT_EQ(outcome.code, c.code) << all;
      EXPECT_NE(all.find(Expand(c.message)), std::string::npos) << all;
      // Only exit status 1 requires "ERROR: " on standard error; rows that expect status 2 are
      // judged by their message alone.
      if (c.code == 1) {
        EXPECT_NE(outcome.err.find("ERROR: "), std::string::npos) << outcome.err;
      }
      if (!c.kept.empty()) {
        EXPECT_EQ(ReadFile(c.kept), kept) << c.kept << " was changed";
      }
      if (!c.absent.empty()) {
        EXPECT_FALSE(std::filesystem::exists(Path(c.absent))) << c.absent;
      }
      // Every warning goes to standard error; no number is nan or inf.
      EXPECT_EQ(outcome.out.find("WARNING"), std::string::npos) << outcome.out;
      // The characters on either side must not be letters, so "info" and "nanrow" pass while
      // "inf," and "-nan " are caught, in upper or lower case. Minus zero is not covered here; a
      // row with the exact text "tau 0 s" checks it, since "tau -0 s" would not match.
      static const std::regex notANumber("(^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$)",
                                         std::regex::icase);
      EXPECT_FALSE(std::regex_search(all, notANumber)) << all;
    }
  }
};

// A delay of 25 s at 50 Hz is 1250 samples, over the limit of 1000. The next row's 20 s is exactly
// 1000 samples and passes that rule, so it reaches the comparison with the 10 s run. The accepted
// row must stay last: it creates n.trv, which the rows before it require to be absent.
TEST_F(HonestCli, NewRefusesWhatARunCannotDoOrAFileCannotKeep) {
  Check({
      {"a delay beyond the loop's 1000 samples",
       {"new", "@n.trv", "--delay", "25"},
       2,
       "the input delay of 25 s is longer than the 20 s (1000 samples) the loop can delay at 50 Hz",
       "",
       "n.trv"},
      {"a delay as long as the run",
       {"new", "@n.trv", "--time", "10", "--delay", "20"},
       2,
       "the input delay of 20 s is not shorter than the experiment time of 10 s",
       "",
       "n.trv"},
      {"a hexadecimal time",
       {"new", "@n.trv", "--time", "0x10"},
       2,
       "--time takes a plain decimal number, not \"0x10\"",
       "",
       "n.trv"},
      {"a decimal comma",
       {"new", "@n.trv", "--time", "10,5"},
       2,
       "--time takes a plain decimal number, not \"10,5\"",
       "",
       "n.trv"},
      {"a unit",
       {"new", "@n.trv", "--delay", "1s"},
       2,
       "--delay takes a plain decimal",
       "",
       "n.trv"},
      {"a dollar in the name",
       {"new", "@n.trv", "--name", "a$b"},
       2,
       "a name cannot hold \"$\": the experiment file stores blanks as \"$\"",
       "",
       "n.trv"},
      {"a gain that overflows the run",
       {"new", "@n.trv", "--system", "1e308; 1"},
       2,
       "holds values up to 1e+308, beyond the 1e+100 a run can log as finite numbers",
       "",
       "n.trv"},
      {"a plain exponent is a number", {"new", "@n.trv", "--time", "4e1"}, 0, "40 seconds", "", ""},
  });
}

// --force lifts the protection of logged runs and of other kinds of file, but not that of the
// input file, as the forced estimates and alias rows show; simulate may still save into its own
// input. The row that forces notes.txt comes last because it turns the notes into an experiment
// file, which the earlier rows need as plain text.
TEST_F(HonestCli, NoCommandWritesOverItsInputOrRunsOrAnotherKindOfFileUnforced) {
  std::filesystem::create_symlink(Path("data.trv"), Path("alias.png"));
  Check({
      {"export raw onto the experiment",
       {"export", "@data.trv", "--raw", "@data.trv"},
       1,
       "@data.trv is the input file @data.trv; write the output to another file",
       "data.trv",
       ""},
      {"export estimates onto the experiment",
       {"export", "@data.trv", "--est", "@data.trv", "--force"},
       1,
       "is the input file",
       "data.trv",
       ""},
      {"both exports into one file",
       {"export", "@data.trv", "--raw", "@r.m", "--est", "@r.m"},
       1,
       "--raw and --est name the same file @r.m",
       "",
       "r.m"},
      {"export onto another experiment",
       {"export", "@data.trv", "--raw", "@plain.trv"},
       1,
       "@plain.trv is no Matlab script; give --force to replace it",
       "plain.trv",
       ""},
      {"simulate onto another file's runs",
       {"simulate", "@plain.trv", "-o", "@data.trv"},
       1,
       "@data.trv holds logged runs; give --force to replace it",
       "data.trv",
       ""},
      {"simulate onto notes",
       {"simulate", "@plain.trv", "-o", "@notes.txt"},
       1,
       "@notes.txt is no experiment file; give --force to replace it",
       "notes.txt",
       ""},
      {"run onto another file's runs",
       {"run", "@plain.trv", "-o", "@data.trv"},
       1,
       "@data.trv holds logged runs; give --force",
       "data.trv",
       ""},
      {"run onto notes",
       {"run", "@plain.trv", "-o", "@notes.txt"},
       1,
       "no experiment file",
       "notes.txt",
       ""},
      {"a picture onto notes",
       {"plot", "@data.trv", "--page", "0", "-o", "@notes.png"},
       1,
       "@notes.png is no picture; give --force to replace it",
       "notes.png",
       ""},
      // Another name of the experiment file is still the experiment file.
      {"a picture onto a link to the experiment",
       {"plot", "@data.trv", "--page", "0", "-o", "@alias.png", "--force"},
       1,
       "@alias.png is the input file @data.trv",
       "data.trv",
       ""},
      {"simulate back into its own file",
       {"simulate", "@data.trv", "-o", "@data.trv"},
       0,
       "saved to @data.trv",
       "",
       ""},
      {"forced",
       {"simulate", "@plain.trv", "-o", "@notes.txt", "--force"},
       0,
       "saved to @notes.txt",
       "",
       ""},
  });
}

TEST_F(HonestCli, InputFilesAreRefusedAtOnceWithTheirReason) {
  // Opening a pipe that has no writer would block, and /dev/zero has no end, so both must be
  // refused by their file type before any reading.
  ASSERT_EQ(mkfifo(Path("pipe.trv").c_str(), 0600), 0);
  // Each link points to the other, so resolving either one fails with the system's own message.
  // The first link can be made although its target does not exist yet.
  std::filesystem::create_symlink(Path("loop2.trv"), Path("loop1.trv"));
  std::filesystem::create_symlink(Path("loop1.trv"), Path("loop2.trv"));
  // The explicit length of 16 keeps the bytes after the first zero byte; without it the string
  // would stop after 8.
  WriteFile("picture.trv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  const std::string text = ReadFile("data.trv");
  // The first half keeps the start of a genuine experiment file, so it is reported as damaged
  // after some row and not as another kind of file.
  WriteFile("cut.trv", text.substr(0, text.size() / 2));
  Check({
      {"a device", {"info", "/dev/zero"}, 1, "/dev/zero: not a regular file", "", ""},
      {"a pipe", {"info", "@pipe.trv"}, 1, "@pipe.trv: not a regular file", "", ""},
      {"a link loop",
       {"info", "@loop1.trv"},
       1,
       "@loop1.trv: Too many levels of symbolic links",
       "",
       ""},
      {"a picture", {"analyse", "@picture.trv"}, 1, "@picture.trv: not an experiment file", "", ""},
      {"a text", {"fit", "@notes.txt"}, 1, "@notes.txt: not an experiment file", "", ""},
      {"cut in half", {"info", "@cut.trv"}, 1, "@cut.trv: damaged after row ", "cut.trv", ""},
  });
}

TEST_F(HonestCli, ValuesThatCannotBeComputedAreMarkedNeverNan) {
  // The element is 1e308 / s. Its gain overflows the open loop while its phase stays at -90
  // degrees, hence "none" beside -90 in the rows that analyse this file.
  Edited("huge.trv", [](TrvExperimentSettings& e) {
    e.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("1e308 0; 0 1"));
  });
  Edited("nanrow.trv", [](TrvExperimentSettings& e) {
    e.GetOutputSettings()->GetRawData()->At(10, 5) = NAN;  // the horizontal error
  });
  // With every sample at 0.5 the column has no spread, so the report must show a plain 0 after the
  // value.
  Edited("still.trv", [](TrvExperimentSettings& e) {
    TrvMatrix* raw = e.GetOutputSettings()->GetRawData();
    for (int r = 0; r < raw->Rows(); ++r) raw->At(r, 1) = 0.5;  // the horizontal input
  });
  Check({
      {"a file with a gain no run can log",
       {"simulate", "@huge.trv", "-o", "@h.trv"},
       1,
       "the run did not take place: the horizontal controlled element cannot be simulated",
       "",
       "h.trv"},
      {"the same in the tracking window",
       {"run", "@huge.trv", "-o", "@h.trv"},
       1,
       "the run did not take place: the horizontal controlled element cannot be simulated",
       "",
       "h.trv"},
      {"a score of data that are not numbers",
       {"analyse", "@nanrow.trv"},
       0,
       "score:           none (the error or the forcing function's variance is not a finite "
       "number)",
       "",
       ""},
      // The open loop of that element overflows: its cells say so in words, not as inf.
      {"an open loop that overflows", {"analyse", "@huge.trv", "--csv"}, 0, ",none,-90,", "", ""},
      {"the same in the report", {"analyse", "@huge.trv"}, 0, "  none         -90   ", "", ""},
      {"a constant column",
       {"analyse", "@still.trv"},
       0,
       "input           0.5           0   ",
       "",
       ""},
      {"minus zero echoed",
       {"simulate", "@plain.trv", "-o", "@z.trv", "--tau", "-0"},
       0,
       "tau 0 s",
       "",
       ""},
  });
}

TEST_F(HonestCli, TimingWarnsOfLostSamplesAndTimeGoingBack) {
  // At 50 Hz the step into row 512 grows from 20 to 120 ms, six intervals in place of one: 5
  // samples lost, 1024 + 5 = 1029 spanned. The mean interval over 1023 steps rises by 5 / 1023,
  // which is 0.489 %.
  Edited("stalled.trv", [](TrvExperimentSettings& e) {
    TrvMatrix* raw = e.GetOutputSettings()->GetRawData();
    for (int r = 512; r < raw->Rows(); ++r) raw->At(r, 0) += 0.1;  // one 100 ms stall
  });
  // The step into row 512 becomes 20 - 50 = -30 ms; the later steps keep their 20 ms, so time goes
  // back just once.
  Edited("back.trv", [](TrvExperimentSettings& e) {
    TrvMatrix* raw = e.GetOutputSettings()->GetRawData();
    for (int r = 512; r < raw->Rows(); ++r) raw->At(r, 0) -= 0.05;  // 30 ms back
  });
  // Row index 3 is reported as row 4, because the message counts from 1.
  Edited("inf.trv", [](TrvExperimentSettings& e) {
    e.GetOutputSettings()->GetRawData()->At(3, 0) = INFINITY;
  });
  Check({
      {"a stall",
       {"info", "@stalled.trv"},
       0,
       "WARNING: the samples were not evenly timed (mean interval +0.489 %",
       "",
       ""},
      {"its lost samples",
       {"info", "@stalled.trv"},
       0,
       "5 samples lost: the rows span 1029 samples but 1024 were logged",
       "",
       ""},
      {"the figures stay on out",
       {"info", "@stalled.trv"},
       0,
       "\ntiming: 1024 of 1029 samples",
       "",
       ""},
      {"a step back", {"info", "@back.trv"}, 0, "the time went back 1 time by up to 30 ms", "", ""},
      {"a time that is no number",
       {"info", "@inf.trv"},
       0,
       "timing: the logged time of row 4 is not a finite number\n",
       "",
       ""},
  });
  // The timing line on out, its warning on err.
  const TrvCliOutcome stalled = RunCli({"info", Path("stalled.trv")});
  // Check joins both streams before it looks for a message, so which stream carries which line is
  // tested here. rfind from position 0 gives 0 only if the warning opens standard error.
  EXPECT_NE(stalled.out.find("\ntiming: "), std::string::npos);
  EXPECT_EQ(stalled.err.rfind("WARNING: the samples were not evenly timed", 0), 0u) << stalled.err;
}

TEST_F(HonestCli, PlotMessagesNameTheFileAndTheReason) {
  Check({
      {"--all onto a file",
       {"plot", "@data.trv", "--all", "@notes.txt"},
       1,
       "cannot make the folder @notes.txt: ",
       "notes.txt",
       ""},
      {"a step page of a pursuit task",
       {"plot", "@data.trv", "--page", "12", "-o", "@p.png"},
       1,
       "page 12 (Hor_StepTimeHist) has no data for this task (pursuit following)",
       "",
       "p.png"},
  });
  // Declared outside the block so that the outcome outlives the limit, which is meant for the plot
  // command alone.
  TrvCliOutcome full;
  {
    FileSizeLimit limit(1000);  // a page is tens of kilobytes
    // Without a working limit the pages would be written in full and the checks below would say
    // nothing about a failed write.
    ASSERT_TRUE(limit.active());
    full = RunCli({"plot", Path("data.trv"), "--all", Path("plots")});
  }
  EXPECT_EQ(full.code, 1);
  // Only the start of the file name is compared, so the test does not depend on which page fails.
  EXPECT_NE(full.err.find("ERROR: could not write " + Path("plots/New_Experiment_")),
            std::string::npos)
      << full.err;
  // The reason is compared with strerror's own text, so it follows the wording of the C library in
  // use.
  EXPECT_NE(full.err.find(std::string(".png: ") + std::strerror(EFBIG)), std::string::npos)
      << full.err;
}

}  // namespace
