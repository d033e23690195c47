// The timers of the run loop on a scripted counter, and on the real clock.
#include "realtime/timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counter readings in nanoseconds, one per read.
class ScriptedTimer : public TrvTimer {
 public:
  mutable std::vector<int64_t> readings;
  mutable size_t next = 0;

 protected:
  int64_t ReadCounter() const override { return readings.at(next++); }
};

TEST(Timer, ElapsedMeasuresBetweenReadsAndResetRestartsTheInterval) {
  ScriptedTimer timer;
  EXPECT_EQ(timer.Frequency(), 1000000000);
  timer.readings = {2000000000, 2500000000, 2750000000, 3000000000};
  EXPECT_DOUBLE_EQ(timer.Now(), 2.0);
  timer.Reset();                            // current = 2.5 s
  EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.25);  // 2.75 - 2.5
  EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.25);  // 3.0 - 2.75
}

TEST(Timer, AccumulatedNowAddsTheTimeSinceTheLastReadingWithoutTaking) {
  ScriptedTimer timer;
  timer.readings = {0, 4000000, 7000000, 9000000};
  timer.Reset();                                      // 0
  EXPECT_FALSE(timer.Tick(0.01));                     // 4 ms accumulated
  EXPECT_NEAR(timer.AccumulatedNow(), 0.007, 1e-12);  // read at 7 ms, not taken
  EXPECT_NEAR(timer.Accumulator(), 0.004, 1e-12);
  EXPECT_FALSE(timer.Tick(0.01));  // 9 ms: the peek did not count twice
  EXPECT_NEAR(timer.Accumulator(), 0.009, 1e-12);
}

TEST(Timer, TickFiresOncePerPeriodAndDropsTheExcess) {
  ScriptedTimer timer;
  // Reset at 0, then reads at 4, 8, 13, 16, 21, 24 ms with a 10 ms period.
  timer.readings = {0, 4000000, 8000000, 13000000, 16000000, 21000000, 24000000};
  timer.Reset();
  const bool expected[] = {false, false, true, false, false, true};
  for (bool fire : expected) EXPECT_EQ(timer.Tick(0.010), fire);
  // 13 ms fired and its 3 ms excess was dropped: 21 ms is only 8 ms later, 24 ms fires.
  EXPECT_NEAR(timer.Accumulator(), 0.0, 1e-12);
}

TEST(Timer, ResetKeepsTheAccumulatedTime) {
  ScriptedTimer timer;
  timer.readings = {0, 6000000, 100000000, 105000000};
  timer.Reset();
  EXPECT_FALSE(timer.Tick(0.010));  // 6 ms accumulated
  timer.Reset();                    // 94 ms skipped, not accumulated
  EXPECT_TRUE(timer.Tick(0.010));   // 6 + 5 ms
}

TEST(Timer, RealClockIsMonotonicAndInSeconds) {
  TrvTimer timer;
  TrvAbstractTimer& base = timer;
  base.Reset();
  double total = 0;
  while (total < 0.002) {
    const double dt = base.Elapsed();
    ASSERT_GE(dt, 0.0);
    total += dt;
  }
  EXPECT_LT(total, 1.0);
  const double a = timer.Now();
  const double b = timer.Now();
  EXPECT_LE(a, b);
}

TEST(AbstractTimer, DoesNothing) {
  TrvAbstractTimer timer;
  EXPECT_EQ(timer.Now(), 0);
  EXPECT_EQ(timer.Elapsed(), 0);
  EXPECT_FALSE(timer.Tick(0.0));
}

}  // namespace
