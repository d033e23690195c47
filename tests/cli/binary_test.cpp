// The tarvik-cli program itself: what reaches its standard output and its exit status, with the
// engines writing their diagnostic lines to the same standard output meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/support/cli_fixture.h"

namespace {

const std::string kProgram = std::string(TARVIK_BINARY_DIR) + "/src/cli/tarvik-cli";

struct ProcessResult {
  int status = -1;
  std::string out;
};

// Runs the program with the words (quoted for the shell) after the shell commands in before;
// standard error is discarded unless keepErrors, which puts it into out.
ProcessResult Execute(const std::string& words, const std::string& before = "",
                      bool keepErrors = false) {
  ProcessResult result;
  const std::string command =
      before + kProgram + " " + words + (keepErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class CliProgram : public CliFolderTest {
 protected:
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }
};

TEST_F(CliProgram, CsvOutputHoldsOnlyTheTableWhileTheEnginesTalk) {
  ASSERT_EQ(Execute("new " + Quoted("a.trv")).status, 0);
  ASSERT_EQ(Execute("simulate " + Quoted("a.trv") + " -o " + Quoted("b.trv")).status, 0);
  const ProcessResult csv = Execute("analyse " + Quoted("b.trv") + " --csv");
  ASSERT_EQ(csv.status, 0);
  std::istringstream lines(csv.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (count++ == 0) {
      EXPECT_EQ(line.rfind("axis,omega,", 0), 0u) << line;
    } else {
      EXPECT_EQ(line.rfind("1,", 0), 0u) << line;
    }
  }
  EXPECT_EQ(count, 11);
}

TEST_F(CliProgram, ExitStatusIsOneForAFailureAndTwoForWrongUsage) {
  EXPECT_EQ(Execute("info " + Quoted("missing.trv")).status, 1);
  EXPECT_EQ(Execute("info").status, 2);
  EXPECT_EQ(Execute("--help").status, 0);
}

// A .mat write that fails, whether it cannot begin or stops half way (a full disk, made here by
// a file size limit with its signal ignored), ends with the reason and status 1: HDF5 must not
// be left holding the failed 7.3 file, which made the program crash at exit.
TEST_F(CliProgram, AFailedMatWriteEndsWithItsReasonInsteadOfACrash) {
  ASSERT_EQ(Execute("new " + Quoted("a.trv")).status, 0);
  ASSERT_EQ(Execute("simulate " + Quoted("a.trv") + " -o " + Quoted("b.trv")).status, 0);
  WriteFile("plain", "a regular file, no folder");
  struct Case {
    const char* name;
    std::string target;
    std::string before;
    std::vector<std::string> reasons;  // one of them follows the target's name
  };
  const Case cases[] = {
      {"under a regular file", Path("plain/out.mat"), "", {"Not a directory"}},
      // libmatio reports the 7.3 failure; the MAT 5 one only the read-back finds.
      {"disk full half way",
       Path("out.mat"),
       "trap '' XFSZ; ulimit -f 16; ",
       {"libmatio", "the written file"}},
  };
  for (const Case& c : cases) {
    for (const char* form : {" --mat73", ""}) {
      const ProcessResult r =
          Execute("export " + Quoted("b.trv") + " --mat '" + c.target + "'" + form, c.before, true);
      EXPECT_EQ(r.status, 1) << c.name << form << "\n" << r.out;
      const std::string lead = "ERROR: could not write " + c.target + ": ";
      const std::size_t at = r.out.find(lead);
      ASSERT_NE(at, std::string::npos) << c.name << form << "\n" << r.out;
      const std::string reason = r.out.substr(at + lead.size());
      bool named = false;
      for (const std::string& expected : c.reasons) named = named || reason.rfind(expected, 0) == 0;
      EXPECT_TRUE(named) << c.name << form << ": " << reason;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Path("out.mat")));
}

}  // namespace
