// Forcing-function generation: prime selection, amplitude shapes, phases, refusals. Reference
// sums come from reference/fofu_reference.py, an independent re-derivation of the generator.
#include "signals/fofu_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "numerics/message_channel.h"
#include "numerics/spectral.h"

namespace {

#include "signals/reference/fofu_reference.inc"

const double kTwoPi = 6.283185307179586;

// Copies into a vector so that whole sequences can be compared, and printed on failure, with one
// EXPECT_EQ.
std::vector<double> Values(const TrvArray& a) {
  std::vector<double> values;
  for (int i = 0; i < a.Count(); ++i) values.push_back(a.Get(i));
  return values;
}

// The caller owns the returned array, so it is freed here once copied. The multiples belong to the
// latest GenerateFoFu call, so read them before generating again.
std::vector<double> Multiples(TrvFoFuGenerator& generator) {
  std::unique_ptr<TrvArray> multiples(generator.GetFrequencyMultiples());
  return Values(*multiples);
}

TEST(FoFuGenerator, ChoosesThePrimeMultiplesOfTheReference) {
  for (const MultiplesCase& c : kMultiplesCases) {
    TrvFoFuGenerator generator(1.0);
    std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(c.period, c.count, 1, 3));
    EXPECT_EQ(Multiples(generator), c.multiples) << c.period << " s, " << c.count << " sines";
    // A fatal check, because the loop below indexes the sines by c.count.
    ASSERT_EQ(sum->SineCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      // Exact comparison: the base frequency is computed first and then multiplied. Another order
      // of operations could differ in the last bit.
      EXPECT_EQ(sum->GetSine(i)->GetFrequency(), kTwoPi / c.period * c.multiples[i]);
    }
  }
}

TEST(FoFuGenerator, ReproducesTheReferenceSums) {
  for (const SumCase& c : kSumCases) {
    TrvFoFuGenerator generator(c.breakFrequency);
    std::unique_ptr<TrvFunctionSineSum> sum(
        generator.GenerateFoFu(c.period, c.count, c.seed, c.type));
    ASSERT_EQ(sum->SineCount(), static_cast<int>(c.sines.size()));
    double total = 0.0;
    for (int i = 0; i < sum->SineCount(); ++i) {
      const TrvFunctionSine& sine = *sum->GetSine(i);
      // Amplitudes and phases get a small tolerance for rounding, while the frequencies must match
      // the reference bit for bit.
      EXPECT_NEAR(sine.GetAmplitude(), c.sines[i][0], 1e-14) << "type " << c.type << " #" << i;
      EXPECT_EQ(sine.GetFrequency(), c.sines[i][1]);
      EXPECT_NEAR(sine.GetPhase(), c.sines[i][2], 1e-14);
      total += sine.GetAmplitude();
    }
    // Whatever the shape, the amplitudes are normalised to add up to one.
    EXPECT_NEAR(total, 1.0, 1e-14);
  }
}

// Targets are multiples of the base frequency, and the results are zero-based positions in the
// prime table 2, 3, 5, 7, 11, 13 and so on. In these cases the indices rise strictly even where
// the targets do not: for 1, 10, 9 the last target lies halfway between 7 and 11, goes up to 11,
// finds it taken and ends at 13, index 5.
TEST(FoFuGenerator, SelectsNearestPrimesWithTiesUpAndNoRepeats) {
  std::unique_ptr<TrvArray> primes(PrimeTable());
  struct Case {
    std::vector<double> targets;
    bool fits;
    std::vector<int> indices;
  } cases[] = {
      {{37.0}, true, {0}},                       // the first is always the prime 2
      {{1, 4}, true, {0, 2}},                    // halfway between 3 and 5 goes up
      {{1, 3.9}, true, {0, 1}},                  // nearer 3
      {{1, 2.9, 3.1}, true, {0, 1, 2}},          // both nearest 3: the later takes 5
      {{1, 1.2, 1.5, 1.9}, true, {0, 1, 2, 3}},  // below 2: consecutive primes
      {{1, 10, 9}, true, {0, 4, 5}},             // 10 and 9 both take 11: the later moves on to 13
      {{1, 7918}, true, {0, 999}},               // nearest is the last prime
      {{1, 7919}, false, {}},                    // would need the prime after 7919
      {{1, 1e6}, false, {}},
  };
  for (const Case& c : cases) {
    TrvArray targets(static_cast<int>(c.targets.size()));
    for (size_t i = 0; i < c.targets.size(); ++i) targets.At(static_cast<int>(i)) = c.targets[i];
    std::vector<int> indices;
    EXPECT_EQ(TrvFoFuGenerator::SelectPrimeIndices(*primes, targets, indices), c.fits)
        << c.targets.back();
    // After a refusal only the return value is checked; the contents of indices are left open.
    if (c.fits) {
      EXPECT_EQ(indices, c.indices) << c.targets.back();
    }
  }
}

// The highest target here is about 20 * 100 / (2 pi) = 318, below which there are far fewer than
// 1000 primes. The rule against repeats therefore pushes the later sines upwards until the last
// one takes 7919, the final table entry.
TEST(FoFuGenerator, ThousandSinesUseTheWholePrimeTable) {
  TrvFoFuGenerator generator(1.0);
  std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(100.0, 1000, 5, 2));
  std::unique_ptr<TrvArray> primes(PrimeTable());
  EXPECT_EQ(sum->SineCount(), 1000);
  EXPECT_EQ(Multiples(generator), Values(*primes));
}

TEST(FoFuGenerator, RefusedRequestsGiveAnEmptySumAndAMessage) {
  struct Case {
    double period;
    int count;
    int type;
  } cases[] = {
      {20.48, 1001, 2},  // more sines than primes
      {2500.0, 10, 2},   // last target 20 T / (2 pi) = 7957.7, past the prime 7919
      {0.0, 10, 2},     {-20.48, 10, 2}, {NAN, 10, 2},   {INFINITY, 10, 2},
      {20.48, -1, 2},   {20.48, 10, 0},  {20.48, 10, 4},
  };
  for (const Case& c : cases) {
    TrvFoFuGenerator generator(1.0);
    // A successful request comes first so that the generator holds five multiples. The check at
    // the end of the loop then shows that a refusal clears them rather than leaving the old ones.
    std::unique_ptr<TrvFunctionSineSum> first(generator.GenerateFoFu(20.48, 5, 1, 2));
    // Capturing starts after the successful request, so the text holds only what the refusal
    // prints.
    TrvMessageCapture messages;
    std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(c.period, c.count, 1, c.type));
    const std::string out = messages.Take();
    EXPECT_EQ(sum->SineCount(), 0) << c.period << " " << c.count << " " << c.type;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(out.rfind("ERROR: Could not generate FoFu, ", 0), 0u) << out;
    // One newline means that a request reports a single message, even though several checks could
    // reject it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_TRUE(Multiples(generator).empty());
  }
  TrvFoFuGenerator generator(1.0);
  std::unique_ptr<TrvFunctionSineSum> fits(generator.GenerateFoFu(2480.0, 10, 1, 2));
  EXPECT_EQ(fits->SineCount(), 10);
  EXPECT_EQ(Multiples(generator).back(), 7901);  // 20 * 2480 / (2 pi) = 7894.4, nearer 7901
}

// A count of zero is reported as a warning, unlike the count of -1 above, which is an error. Both
// return an empty sum rather than null.
TEST(FoFuGenerator, NoSinesGiveAnEmptySum) {
  TrvFoFuGenerator generator(1.0);
  TrvMessageCapture messages;
  std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(20.48, 0, 1, 2));
  const std::string out = messages.Take();
  EXPECT_EQ(sum->SineCount(), 0);
  EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
  EXPECT_TRUE(Multiples(generator).empty());
}

TEST(FoFuGenerator, OneSineSitsAtTwiceTheBaseFrequency) {
  TrvFoFuGenerator generator(1.0);
  std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(20.48, 1, 7, 1));
  ASSERT_EQ(sum->SineCount(), 1);
  // The first multiple is always the prime 2. Doubling is exact in binary floating point, so this
  // equals the base frequency times two bit for bit.
  EXPECT_EQ(sum->GetSine(0)->GetFrequency(), 2 * kTwoPi / 20.48);
  // Normalisation divides a single amplitude by itself, so the result is exactly one.
  EXPECT_EQ(sum->GetSine(0)->GetAmplitude(), 1.0);
  EXPECT_GE(sum->GetSine(0)->GetPhase(), 0.0);
  EXPECT_LT(sum->GetSine(0)->GetPhase(), kTwoPi);
}

TEST(FoFuGenerator, SameArgumentsGiveTheSameSum) {
  TrvFoFuGenerator a(1.0), b(1.0);
  std::unique_ptr<TrvFunctionSineSum> first(a.GenerateFoFu(40.96, 12, 250, 2));
  // The second call on the same generator shows that nothing left by the first affects the result;
  // generator b shows the same for a fresh object.
  std::unique_ptr<TrvFunctionSineSum> again(a.GenerateFoFu(40.96, 12, 250, 2));
  std::unique_ptr<TrvFunctionSineSum> other(b.GenerateFoFu(40.96, 12, 250, 2));
  std::unique_ptr<TrvFunctionSineSum> reseeded(b.GenerateFoFu(40.96, 12, 251, 2));
  std::unique_ptr<TrvMatrix> t1(first->ToMatrix()), t2(again->ToMatrix()), t3(other->ToMatrix()),
      t4(reseeded->ToMatrix());
  int samePhases = 0;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(t1->At(r, c), t2->At(r, c));
      EXPECT_EQ(t1->At(r, c), t3->At(r, c));
    }
    // Column 2 holds the phase. The comparison adds one for each sine whose phase survived the
    // change of seed from 250 to 251, and none may.
    samePhases += t1->At(r, 2) == t4->At(r, 2);
  }
  EXPECT_EQ(samePhases, 0);
}

// Two sines at 2 and 19 rad/s (T = 2 pi): amplitudes relative to the first follow the shape.
TEST(FoFuGenerator, AmplitudesFollowTheShapeAtTheBreakFrequency) {
  // With a period of 2 pi the base frequency is 1 rad/s, so multiples and frequencies coincide.
  // The last target is then 20, whose nearest prime is 19.
  const double w1 = 2.0, w2 = 19.0;
  // Type 3 is a step: a sine at or below the break keeps weight 1 and one above it gets 0.1, so a
  // break of 19 gives ratio 1 and 18.999 gives 0.1. For types 1 and 2 the amplitude is the inverse
  // of the magnitude of a first or second order polynomial in jw / break, hence w1 in the
  // numerator.
  struct Case {
    int type;
    double breakFrequency;
    double ratio;  // a2 / a1 before normalisation
  } cases[] = {
      {3, 19.0, 1.0},
      {3, 18.999, 0.1},
      {3, 1.0, 1.0},  // both above: 0.1 each
      {1, 4.0,
       std::abs(1.0 + std::complex<double>(0, w1 / 4.0)) /
           std::abs(1.0 + std::complex<double>(0, w2 / 4.0))},
      {2, 4.0,
       std::abs(1.0 + 1.414 * std::complex<double>(0, w1 / 4.0) - w1 * w1 / 16.0) /
           std::abs(1.0 + 1.414 * std::complex<double>(0, w2 / 4.0) - w2 * w2 / 16.0)},
  };
  for (const Case& c : cases) {
    TrvFoFuGenerator generator(c.breakFrequency);
    std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(kTwoPi, 2, 3, c.type));
    ASSERT_EQ(sum->SineCount(), 2);
    ASSERT_EQ(sum->GetSine(1)->GetFrequency(), w2);
    const double a1 = sum->GetSine(0)->GetAmplitude(), a2 = sum->GetSine(1)->GetAmplitude();
    // The ratio cancels the normalisation factor, leaving the bare shape.
    EXPECT_NEAR(a2 / a1, c.ratio, 1e-14) << c.type << " " << c.breakFrequency;
    EXPECT_NEAR(a1 + a2, 1.0, 1e-15);
  }
}

TEST(FoFuGenerator, NewBreakFrequencyOrTypeRebuildsTheFilter) {
  TrvFoFuGenerator generator(1.0);
  // Every call goes through the same generator, so a filter kept from an earlier call would show
  // up as a wrong ratio.
  auto ratio = [&generator](int type) {
    std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(kTwoPi, 2, 3, type));
    return sum->GetSine(1)->GetAmplitude() / sum->GetSine(0)->GetAmplitude();
  };
  // Magnitude ratio |1 + 2j / wb| / |1 + 19j / wb|, with the squares 4 and 361 written out. For wb
  // = 1 it is sqrt(5 / 362), about 0.118.
  const auto firstOrder = [](double wb) {
    return std::sqrt(1 + 4 / (wb * wb)) / std::sqrt(1 + 361 / (wb * wb));
  };
  EXPECT_NEAR(ratio(1), firstOrder(1.0), 1e-14);
  generator.SetBreakFrequency(5.0);
  // Setting the break frequency drops the filter at once; the next GenerateFoFu builds it again.
  EXPECT_EQ(generator.GetFilter(), nullptr);
  EXPECT_NEAR(ratio(1), firstOrder(5.0), 1e-14);
  // Changes only the type. The expected value uses 2 / 5 = 0.4 and 19 / 5 = 3.8, with squares 0.16
  // and 14.44.
  const double secondOrder = ratio(2);
  EXPECT_NEAR(secondOrder,
              std::abs(1.0 + 1.414 * std::complex<double>(0, 0.4) - 0.16) /
                  std::abs(1.0 + 1.414 * std::complex<double>(0, 3.8) - 14.44),
              1e-14);
  // Returning to type 1 must not reuse the second order filter, although the break frequency has
  // stayed at 5.
  EXPECT_NEAR(ratio(1), firstOrder(5.0), 1e-14);
}

// Both ends of the range 0.1 to 10 are accepted. A value outside it is ignored, not clamped: 12
// leaves the constructor's 1.0 rather than giving 10.
TEST(FoFuGenerator, BreakFrequencyAcceptsOnlyTheEditorRange) {
  struct Case {
    double requested, kept;
  } cases[] = {{0.05, 1.0}, {12.0, 1.0}, {0.1, 0.1}, {10.0, 10.0}, {NAN, 1.0}, {3.5, 3.5}};
  for (const Case& c : cases) {
    TrvFoFuGenerator generator(1.0);
    generator.SetBreakFrequency(c.requested);
    EXPECT_EQ(generator.GetBreakFrequency(), c.kept) << c.requested;
  }
}

// A seed the random generator rejects does not cancel the sum: the sines are still made, with zero
// phases. The third message comes from the attempt to draw phases without a valid seed.
TEST(FoFuGenerator, SeedAboveTheGeneratorRangeLeavesPhasesZero) {
  TrvFoFuGenerator generator(1.0);
  TrvMessageCapture messages;
  std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(20.48, 4, 40000, 2));
  const std::string out = messages.Take();
  EXPECT_EQ(out,
            "The first random number seed must have a value between 0 and 31328.\n"
            "The second seed must have a value between 0 and 30081.\n"
            "Call the Init() routine before calling Generate().\n");
  ASSERT_EQ(sum->SineCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sum->GetSine(i)->GetPhase(), 0.0);
}

}  // namespace
