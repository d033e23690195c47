// The analysis of a saved run must not move when the FFT behind it changes: today's table of
// a fixture equals the one made with the radix-2 FFT (reference/make_fft_fixture.sh) within
// 1e-12 relative, in the columns computed from the spectra alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/support/cli_fixture.h"
#include "common/csv_cells.h"
#include "numerics/number_format.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

int Column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  return -1;
}

TEST(FftFixture, AnalysisEqualsTheRadix2TableWithin1e12) {
  const std::string folder = std::string(TARVIK_SOURCE_DIR) + "/tests/cli/reference/";
  std::ifstream in(folder + "fft_fixture_analysis.csv");
  const Table reference =
      TrvCsvRows(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_EQ(reference.size(), 21u);
  const TrvCliOutcome analysed = RunCli({"analyse", folder + "fft_fixture.trv", "--csv"});
  ASSERT_EQ(analysed.code, 0) << analysed.err;
  const Table today = TrvCsvRows(analysed.out);
  ASSERT_EQ(today.size(), reference.size());
  int compared = 0;
  for (const char* name : {"axis", "omega", "hp_mag", "hp_deg", "snr"}) {
    const int was = Column(reference[0], name);
    const int is = Column(today[0], name);
    ASSERT_GE(was, 0) << name;
    ASSERT_GE(is, 0) << name;
    for (std::size_t r = 1; r < reference.size(); ++r) {
      const double expected = TrvParseDouble(reference[r][was]);
      const double value = TrvParseDouble(today[r][is]);
      // A value that is zero but for rounding (a phase of 1e-14 degrees) has no relative
      // error to speak of: 1e-12 of its magnitude, or of 1 below that.
      EXPECT_LE(std::abs(value - expected), 1e-12 * std::max(std::abs(expected), 1.0))
          << name << " row " << r;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 100);
}

}  // namespace
