/*
 * Builds the append file name and picks the next block number, searching the existing text from
 * its end so that earlier blocks do not matter.
 */
#include "app/matlab_names.h"

#include <climits>
#include <cstring>

#include "numerics/number_format.h"
#include "numerics/safe_file_name.h"

const char* const kTrvRawAppendSuffix = "_rawapp.m";
const char* const kTrvEstimatedAppendSuffix = ".m";

namespace {
const char kOpen[] = "<INT>";
const char kClose[] = "<NINT>";
}  // namespace

std::string TrvMatlabAppendFileName(const std::string& experimentName, const std::string& suffix) {
  return TrvSafeFileName(experimentName + suffix);
}

int TrvNextMatlabExperimentNumber(const std::string& content) {
  const std::size_t open = content.rfind(kOpen);
  const std::size_t close = content.rfind(kClose);
  long long last = 0;
  if (open != std::string::npos && close != std::string::npos) {
    const std::size_t begin = open + sizeof(kOpen) - 1;
    // For "<INT>7<NINT>" begin is 5 and close is 6, so "7" is parsed and 8 returned. An empty or
    // reversed pair leaves last at 0, giving 1.
    if (close > begin) last = TrvParseInteger(content.substr(begin, close - begin));
  }
  // A hand-edited marker may hold any number; keep the next one inside int.
  if (last >= INT_MAX) last = INT_MAX - 1;
  // Clamping low as well keeps the cast in range.
  if (last < INT_MIN) last = INT_MIN;
  return static_cast<int>(last + 1);
}
