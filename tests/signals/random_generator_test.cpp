// The Marsaglia-Zaman generator: published check values, seed ranges, range mapping, clock seeds.
#include "signals/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "numerics/message_channel.h"

namespace {

TEST(RandomGenerator, ReproducesThePublishedCheckValues) {
  TrvRandomGenerator random(1802, 9373);
  ASSERT_TRUE(random.IsInitialised());
  // The check values are numbers 20001 to 20006 of the sequence, so these must be drawn first.
  TrvArray warmUp(20000);
  random.Generate(warmUp);
  TrvArray next(6);
  random.Generate(next);
  const double expected[] = {6533892, 14220222, 7275067, 6172232, 8354498, 10633180};
  // 4096 * 4096 is 2^24. The numbers are whole multiples of 2^-24, so the scaling is exact and
  // needs no tolerance.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(next.Get(i) * 4096.0 * 4096.0, expected[i]) << i;
}

TEST(RandomGenerator, NumbersLieInTheUnitInterval) {
  TrvRandomGenerator random(0, 0);
  TrvArray values(200000);
  random.Generate(values);
  EXPECT_GE(values.Min(), 0.0);
  EXPECT_LT(values.Max(), 1.0);
  // SumAbs equals the plain sum because no value is negative. The tolerance is wide: the standard
  // error of this mean is about 0.0006.
  EXPECT_NEAR(values.SumAbs() / values.Count(), 0.5, 0.01);
}

// Both range messages appear even when only one seed is out of range.
TEST(RandomGenerator, SeedsOutsideTheirRangesLeaveItUninitialised) {
  const char* const kMessage =
      "The first random number seed must have a value between 0 and 31328.\n"
      "The second seed must have a value between 0 and 30081.\n";
  struct Case {
    int seed1, seed2;
    bool accepted;
  } cases[] = {{31328, 30081, true}, {0, 0, true},      {31329, 0, false},
               {-1, 0, false},       {0, 30082, false}, {0, -1, false}};
  for (const Case& c : cases) {
    TrvMessageCapture messages;
    TrvRandomGenerator random(c.seed1, c.seed2);
    TrvArray values(3);
    // A marker value: a Generate call that is refused must leave the array as it was.
    values.At(1) = 0.75;
    random.Generate(values);
    const std::string out = messages.Take();
    EXPECT_EQ(random.IsInitialised(), c.accepted) << c.seed1 << " " << c.seed2;
    if (c.accepted) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out,
                std::string(kMessage) + "Call the Init() routine before calling Generate().\n");
      EXPECT_EQ(values.Get(0), 0.0);
      EXPECT_EQ(values.Get(1), 0.75);
    }
  }
}

TEST(RandomGenerator, GenerateRangeMapsTheSameSequence) {
  TrvRandomGenerator plain(1802, 9373);
  TrvRandomGenerator mapped(1802, 9373);
  TrvArray unit(50), scaled(50);
  plain.Generate(unit);
  mapped.GenerateRange(scaled, -2.0, 3.0);
  // The factor 5 is the width 3 - (-2). Two generators with equal seeds are needed because drawing
  // advances the sequence.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(scaled.Get(i), -2.0 + unit.Get(i) * 5.0);
}

TEST(RandomGenerator, InitRestartsTheSequence) {
  TrvRandomGenerator random(12, 34);
  TrvArray first(10), again(10);
  random.Generate(first);
  random.Init(12, 34);
  random.Generate(again);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first.Get(i), again.Get(i));
}

// The low 16 bits are read as a signed number, whose magnitude modulo 3600 gives the first seed; a
// third of that, rounded down, gives the second. For 0x8000: 32768 - 9 * 3600 = 368, and 368 / 3
// gives 122.
TEST(RandomGenerator, ClockSeedsComeFromTheLowSixteenBits) {
  struct Case {
    long long seconds;
    int seed1, seed2;
  } cases[] = {
      {0, 0, 0},
      {3601, 1, 0},
      {3599, 3599, 1199},
      {0x8000, 368, 122},         // -32768 as a signed 16-bit number
      {0x1FFFF, 1, 0},            // low bits 0xFFFF read as -1
      {1766300000LL, 1072, 357},  // low bits 0x9960 read as -26272
  };
  for (const Case& c : cases) {
    // Neither expected seed is ever -1, so an output left unset would be noticed.
    int seed1 = -1, seed2 = -1;
    TrvRandomGenerator::TimeSeeds(c.seconds, seed1, seed2);
    EXPECT_EQ(seed1, c.seed1) << c.seconds;
    EXPECT_EQ(seed2, c.seed2) << c.seconds;
  }
  std::unique_ptr<TrvRandomGenerator> clock(TrvRandomGenerator::CreateTimeSeeded());
  // Seeds made this way are at most 3599 and 1199, well inside the accepted ranges.
  EXPECT_TRUE(clock->IsInitialised());
}

}  // namespace
