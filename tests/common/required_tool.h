// Tests that need something from the machine (Octave, the de_DE.UTF-8 locale) skip where it is
// missing, but on CI (the environment variable CI set and not empty) they fail instead, so a CI
// run cannot pass without them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

inline bool TrvRunningOnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

// Skips the test (or fails it on CI) unless `available` holds; `what` names what is missing.
#define TRV_REQUIRE_OR_SKIP(available, what)                                         \
  do {                                                                               \
    if (!(available)) {                                                              \
      if (TrvRunningOnCi()) FAIL() << what << " missing, and CI must run this test"; \
      GTEST_SKIP() << what << " missing";                                            \
    }                                                                                \
  } while (0)
