/*
 * Checks two string rules for appended Matlab files: how an experiment name becomes a file name
 * without a path separator, and how the next experiment number is read from existing text.
 */
#include "app/matlab_names.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MatlabAppendFileName, KeepsTheFileInsideItsFolder) {
  struct Case {
    std::string experiment, suffix, expected;
  };
  // Replacement works byte by byte, so a two-byte UTF-8 letter gives two underscores. The explicit
  // length 3 keeps the NUL inside the string.
  const Case cases[] = {
      {"run 1/b", kTrvRawAppendSuffix, "run_1_b_rawapp.m"},
      {"run 1/b", kTrvEstimatedAppendSuffix, "run_1_b.m"},
      {"../../etc/x", ".m", ".._.._etc_x.m"},
      {"C:\\Data\\x", ".m", "C__Data_x.m"},
      {"", ".m", ".m"},
      {std::string("a\0b", 3), ".m", "a_b.m"},
      {"M\xc3\xbcller", ".m", "M__ller.m"},
      {"Keep_this.1", ".m", "Keep_this.1.m"},
  };
  for (const Case& c : cases) {
    const std::string name = TrvMatlabAppendFileName(c.experiment, c.suffix);
    EXPECT_EQ(name, c.expected) << c.experiment;
    EXPECT_EQ(name.find('/'), std::string::npos);
  }
}

TEST(NextMatlabExperimentNumber, FollowsTheLastMarker) {
  struct Case {
    std::string content;
    int expected;
  };
  // The last complete marker counts: 2 and then 11 gives 12. An unreadable number counts as 0, and
  // one too large stops at INT_MAX.
  const Case cases[] = {
      {"", 1},  // content without a marker counts as marker 0
      {"% no marker here", 1},
      {"% Don't delete or edit this-> <INT>7<NINT>\n", 8},
      {"<INT>2<NINT> text <INT>7<NINT> more <INT>3", 1},  // last <INT> after the last <NINT>
      {"<INT>2<NINT>\n<INT>11<NINT>\nRawData_11 = [\n];\n", 12},
      {"<INT>x<NINT>", 1},
      {"<INT><NINT>", 1},
      {"<INT> 4<NINT>", 5},
      {"<INT>99999999999999999999<NINT>", INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrvNextMatlabExperimentNumber(c.content), c.expected) << c.content;
}

}  // namespace
