// The timing report of a logged time column: known gaps give known figures, and the warning
// comes exactly when the mean or the late samples pass their limits.
#include "analysis/run_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/matrix.h"

namespace {

// A 13-column table whose time column holds the given times.
TrvMatrix Times(const std::vector<double>& t) {
  TrvMatrix m(static_cast<int>(t.size()), 13);
  for (std::size_t r = 0; r < t.size(); ++r) m.At(static_cast<int>(r), 0) = t[r];
  return m;
}

// n samples from 5 s at dt, with the intervals after the listed rows stretched by `extra`.
std::vector<double> Column(int n, double dt, const std::vector<int>& lateRows, double extra) {
  std::vector<double> t;
  double now = 5.0;
  for (int r = 0; r < n; ++r) {
    for (int late : lateRows) {
      if (r == late) now += extra;
    }
    t.push_back(now);
    now += dt;
  }
  return t;
}

TEST(RunTiming, KnownGapsGiveKnownFigures) {
  // 201 samples at 10 ms; three intervals are one whole period long (a missed sample each),
  // so the 99th percentile (the 198th of 200 deviations) is one of them.
  const TrvRunTiming t = TrvComputeRunTiming(Times(Column(201, 0.01, {50, 100, 150}, 0.01)), 0.01);
  ASSERT_TRUE(t.valid);
  EXPECT_EQ(t.logged, 201);
  EXPECT_EQ(t.expected, 204);
  EXPECT_NEAR(t.meanInterval, 2.03 / 200, 1e-12);
  EXPECT_NEAR(t.meanError, 0.015, 1e-9);
  EXPECT_NEAR(t.maxDeviation, 0.01, 1e-12);
  EXPECT_NEAR(t.p99Deviation, 0.01, 1e-12);
  EXPECT_EQ(t.late, 3);
  EXPECT_NEAR(t.lateFraction, 0.015, 1e-12);
  // Sample standard deviation of 197 intervals of 10 ms and three of 20 ms.
  const double mean = 0.01015;
  const double variance =
      (197 * (0.01 - mean) * (0.01 - mean) + 3 * (0.02 - mean) * (0.02 - mean)) / 199;
  EXPECT_NEAR(t.intervalSd, std::sqrt(variance), 1e-12);
  EXPECT_EQ(TrvRunTimingLine(t),
            "timing: 201 of 204 samples, mean interval 10.15 ms (+1.5 %), sd 1.219 ms, deviation "
            "p99 10 ms max 10 ms, 3 late by over 1 ms");
  EXPECT_EQ(t.lost, 3);
  EXPECT_EQ(TrvRunTimingWarning(t).rfind("WARNING: the samples were not evenly timed (mean "
                                         "interval +1.5 % off the 10 ms sample period, 1.5 % of "
                                         "the samples late, 3 samples lost: the rows span 204 "
                                         "samples but 201 were logged)",
                                         0),
            0u);
  // Even samples print zeros, not the rounding noise of the sums.
  EXPECT_EQ(TrvRunTimingLine(TrvComputeRunTiming(Times(Column(64, 0.01, {}, 0.0)), 0.01)),
            "timing: 64 of 64 samples, mean interval 10 ms (+0 %), sd 0 ms, deviation p99 0 ms "
            "max 0 ms, 0 late by over 1 ms");
}

TEST(RunTiming, AnEarlyIntervalIsADeviationButNotLate) {
  struct Case {
    const char* what;
    std::vector<int> rows;
    double extra;  // s added to the time of each of rows (negative: the interval is short)
    int late;
    double maxDeviation;  // s
  };
  const Case cases[] = {
      {"three intervals 3 ms short", {40, 80, 120}, -0.003, 0, 0.003},
      {"one 5 ms short", {60}, -0.005, 0, 0.005},
      {"three 2 ms long", {40, 80, 120}, 0.002, 3, 0.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrvRunTiming t = TrvComputeRunTiming(Times(Column(201, 0.01, c.rows, c.extra)), 0.01);
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.late, c.late);
    EXPECT_NEAR(t.maxDeviation, c.maxDeviation, 1e-12);
    EXPECT_NE(TrvRunTimingLine(t).find(std::to_string(c.late) + " late by over 1 ms"),
              std::string::npos)
        << TrvRunTimingLine(t);
  }
}

TEST(RunTiming, WarningComesWhenTheMeanOrTheLateSamplesPassTheirLimits) {
  const double dt = 0.02;
  struct Case {
    const char* what;
    std::vector<double> times;
    bool off;
  };
  const Case cases[] = {
      {"even", Column(1024, dt, {}, 0.0), false},
      // 0.9 ms late: not late, and the mean moves by far less than 0.5 %.
      {"small jitter", Column(1024, dt, {100, 200, 300}, 0.0009), false},
      // 10 of 1023 intervals (0.98 %) late by 1.5 ms: mean +0.07 %, no warning.
      {"just under 1 % late", Column(1024, dt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.0015), false},
      {"11 late", Column(1024, dt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.0015), true},
      // One long stall: a single late sample, but the mean is 2 % long.
      {"a stall", Column(1024, dt, {500}, 0.41), true},
      // Every interval 0.6 % long, none late by 1 ms.
      {"slow clock", Column(1024, dt * 1.006, {}, 0.0), true},
      // One 100 ms stall: only +0.49 % on the mean and one late sample, but 5 samples lost.
      {"a short stall", Column(1024, dt, {500}, 0.1), true},
      // The clock stepped back by 30 ms once: nothing lost, nothing late, yet not even.
      {"time going back", Column(1024, dt, {500}, -0.05), true},
  };
  for (const Case& c : cases) {
    const TrvRunTiming t = TrvComputeRunTiming(Times(c.times), dt);
    ASSERT_TRUE(t.valid) << c.what;
    EXPECT_EQ(t.IsOff(), c.off) << c.what << ": " << TrvRunTimingLine(t);
    EXPECT_EQ(TrvRunTimingWarning(t).empty(), !c.off) << c.what;
  }
  const TrvRunTiming stall = TrvComputeRunTiming(Times(Column(1024, dt, {500}, 0.1)), dt);
  EXPECT_NE(TrvRunTimingWarning(stall).find("5 samples lost"), std::string::npos)
      << TrvRunTimingWarning(stall);
  const TrvRunTiming back = TrvComputeRunTiming(Times(Column(1024, dt, {500}, -0.05)), dt);
  EXPECT_EQ(back.backward, 1);
  EXPECT_NE(TrvRunTimingWarning(back).find("the time went back 1 time by up to 30 ms"),
            std::string::npos)
      << TrvRunTimingWarning(back);
}

TEST(RunTiming, TablesWithoutAUsableTimeColumnHaveNoFigures) {
  EXPECT_FALSE(TrvComputeRunTiming(Times({0.0}), 0.02).valid);
  EXPECT_FALSE(TrvComputeRunTiming(Times({0.0, 0.02}), 0.0).valid);
  EXPECT_FALSE(TrvComputeRunTiming(Times({0.0, NAN, 0.04}), 0.02).valid);
  const TrvRunTiming none = TrvComputeRunTiming(Times({0.0}), 0.02);
  EXPECT_EQ(TrvRunTimingLine(none), "timing: not enough logged samples");
  EXPECT_EQ(TrvRunTimingWarning(none), "");
  // A time that is not a number is named as such, with a warning, not as too few samples.
  const TrvRunTiming broken = TrvComputeRunTiming(Times({0.0, 0.02, INFINITY, 0.06}), 0.02);
  EXPECT_EQ(TrvRunTimingLine(broken), "timing: the logged time of row 3 is not a finite number");
  EXPECT_EQ(TrvRunTimingWarning(broken).rfind("WARNING: the logged time of row 3 is not a finite "
                                              "number; the analysis assumes even spacing",
                                              0),
            0u)
      << TrvRunTimingWarning(broken);
}

}  // namespace
