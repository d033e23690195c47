// A test that needs Octave or a locale skips where it is missing, but fails on CI.
#include "common/required_tool.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace {

void NeedsAMissingTool() {
  TRV_REQUIRE_OR_SKIP(false, "the tool");
}

TEST(RequiredTool, AMissingToolFailsTheTestOnCi) {
  const char* previous = std::getenv("CI");
  const std::string saved = previous == nullptr ? "" : previous;
  setenv("CI", "true", 1);
  EXPECT_FATAL_FAILURE(NeedsAMissingTool(), "the tool missing, and CI must run this test");
  if (previous == nullptr) {
    unsetenv("CI");
  } else {
    setenv("CI", saved.c_str(), 1);
  }
}

}  // namespace
