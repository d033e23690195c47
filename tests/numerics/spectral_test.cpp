/*
 * Checks the fast Fourier transform and the numeric helpers around it against independent
 * calculations, hand-worked values and tabulated references. For the transform, a fixed-seed
 * random signal is copied into a list, transformed in place, read back and compared with both a
 * direct sum and a plain butterfly version kept here. The forward transform is unscaled and the
 * inverse divides by the length, so running one after the other on the same list must return the
 * input. The remaining tests cover bit reversal, primes, logarithmic spacing, phase unwrapping,
 * remnant power and the bias and variance factors, whose integral is computed by one of two
 * methods depending on the signal-to-noise argument.
 */
#include "numerics/spectral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

#include "numerics/complex.h"

namespace {

const double kPi = 3.14159265358979323846;

using Signal = std::vector<std::complex<double>>;

// Clears the list first, so one list can serve several transforms in a test.
void Fill(TrvList& list, const Signal& values) {
  list.Clear();
  for (const auto& v : values) list.Add(TrvComplex::Create(v.real(), v.imag()));
}

// The cast result is used unchecked, so the list may hold only complex values. The test with a
// mixed list therefore reads its first element directly.
Signal Read(const TrvList& list) {
  Signal values;
  for (int i = 0; i < list.Count(); ++i)
    values.emplace_back(list.GetAs<TrvComplex>(i)->re, list.GetAs<TrvComplex>(i)->im);
  return values;
}

// A fixed seed gives the same signal on each run, so a failure can be repeated. Both parts lie
// between -1 and 1.
Signal RandomSignal(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  Signal values(static_cast<std::size_t>(n));
  for (auto& v : values) v = {uniform(random), uniform(random)};
  return values;
}

// The transform by its definition, in long double.
Signal DirectDft(const Signal& x, bool inverse) {
  const std::size_t n = x.size();
  std::vector<std::complex<long double>> roots(n);
  for (std::size_t r = 0; r < n; ++r) {
    const long double angle = (inverse ? 2.0L : -2.0L) * kPi * r / n;
    // One table of n roots serves all products k * j, because the roots repeat after n steps. With
    // n = 8, k = 3 and j = 5 the product 15 uses root 7, which also keeps the angles within one
    // turn.
    roots[r] = {std::cos(angle), std::sin(angle)};
  }
  Signal out(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::complex<long double> sum = 0;
    for (std::size_t j = 0; j < n; ++j)
      sum += std::complex<long double>(x[j].real(), x[j].imag()) * roots[(k * j) % n];
    // Only the inverse carries the factor 1/n, the convention the tested transform is held to.
    if (inverse) sum /= static_cast<long double>(n);
    out[k] = {static_cast<double>(sum.real()), static_cast<double>(sum.imag())};
  }
  return out;
}

// Divides the largest difference by the largest magnitude in b, so b must be the reference, at
// least as long as a and not all zero. Small bins are judged against the largest one, not against
// themselves.
double RelativeError(const Signal& a, const Signal& b) {
  double error = 0.0, scale = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    error = std::max(error, std::abs(a[i] - b[i]));
    scale = std::max(scale, std::abs(b[i]));
  }
  return error / scale;
}

// The radix-2 butterflies evaluating sine and cosine at every butterfly, as the FFT was
// computed before it ran on FFTW: analyses must not change beyond rounding.
Signal PerButterflyFft(Signal x, int m, bool inverse) {
  const int n = 1 << m;
  int h = n / 2;
  // Each stage halves the half-block h, and h equals 2^q throughout. For m = 3 the stages run with
  // h = 4, 2 and 1.
  for (int q = m - 1; q >= 0; --q, h /= 2)
    for (int block = 0; block < n; block += 2 * h)
      for (int i = block; i < block + h; ++i) {
        // Shifting by q drops the position inside the half-block, so one block shares one angle.
        // With m = 3, q = 1 and i = 4 the shift gives 2, which reversed in three bits is again 2,
        // so theta is pi / 2.
        const int d = BitReverse(i >> q, m);
        const double theta = 2.0 * kPi * d / n;
        const double c = std::cos(theta);
        // The product below is x times (c - i s), so flipping the sign of s turns the forward
        // transform into the inverse one.
        const double s = inverse ? -std::sin(theta) : std::sin(theta);
        const double tr = c * x[i + h].real() + s * x[i + h].imag();
        const double ti = c * x[i + h].imag() - s * x[i + h].real();
        const std::complex<double> t(tr, ti);
        // The lower half is written first because it still needs the old x[i]. The product is
        // already held in t, so overwriting x[i + h] loses nothing.
        x[i + h] = {x[i].real() - t.real(), x[i].imag() - t.imag()};
        x[i] = {x[i].real() + t.real(), x[i].imag() + t.imag()};
      }
  for (int i = 0; i < n; ++i) {
    const int j = BitReverse(i, m);
    // The stages leave the values in bit-reversed order. Swapping only when i < j handles each
    // pair once; without the test the second visit would swap it back.
    if (i < j) std::swap(x[i], x[j]);
  }
  if (inverse)
    for (auto& v : x) v = {v.real() / n, v.imag() / n};
  return x;
}

TEST(FFT, SmallTransforms) {
  TrvList list;
  // A single 1 at the start has a flat spectrum, so all four bins are 1.
  Fill(list, {1, 0, 0, 0});
  FFT(list, 2, false);
  EXPECT_EQ(Read(list), Signal({1, 1, 1, 1}));
  // A constant signal gathers in bin 0 as 1 + 1 + 1 + 1 = 4, which also shows that the forward
  // transform is not scaled.
  Fill(list, {1, 1, 1, 1});
  FFT(list, 2, false);
  EXPECT_EQ(Read(list), Signal({4, 0, 0, 0}));
  // With m = 0 the length is one, and the transform must return the value unchanged.
  Fill(list, {{2, -3}});
  FFT(list, 0, true);
  EXPECT_EQ(Read(list), Signal({{2, -3}}));
}

TEST(FFT, MatchesTheDefinitionAndInvertsAtSeveralSizes) {
  // Lengths run from 2 to 2048, each with a seed of its own.
  for (int m : {1, 3, 6, 9, 11}) {
    const Signal x = RandomSignal(1 << m, 17u + m);
    TrvList list;
    Fill(list, x);
    FFT(list, m, false);
    const Signal forward = Read(list);
    EXPECT_LT(RelativeError(forward, DirectDft(x, false)), 1e-12) << "m = " << m;
    EXPECT_LT(RelativeError(forward, PerButterflyFft(x, m, false)), 1e-12) << "m = " << m;

    // The list still holds the forward result here, so the inverse must bring back x.
    FFT(list, m, true);
    EXPECT_LT(RelativeError(Read(list), x), 1e-13) << "m = " << m;
    // Refilled with x so that the inverse is also checked by itself; an error cancelled by the
    // forward transform would pass the round trip above.
    Fill(list, x);
    FFT(list, m, true);
    EXPECT_LT(RelativeError(Read(list), DirectDft(x, true)), 1e-12) << "m = " << m;
    EXPECT_LT(RelativeError(Read(list), PerButterflyFft(x, m, true)), 1e-12) << "m = " << m;
  }
}

// Every bin of the longest run's transform (131072 samples) within 1e-12 of its value from
// the butterflies, relative to the bin itself: broadband noise has no bin near zero.
TEST(FFT, LongTransformsKeepTheButterflyValues) {
  const int m = 17;
  const Signal x = RandomSignal(1 << m, 5u);
  TrvList list;
  Fill(list, x);
  FFT(list, m, false);
  const Signal forward = Read(list);
  const Signal reference = PerButterflyFft(x, m, false);
  double worst = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k)
    worst = std::max(worst, std::abs(forward[k] - reference[k]) / std::abs(reference[k]));
  EXPECT_LT(worst, 1e-12);
  FFT(list, m, true);
  EXPECT_LT(RelativeError(Read(list), x), 1e-13);
}

// The array form gives exactly the list form's values, in the work array, in an array of its
// own and in one that lies off the transform's alignment, forward and inverse; a list made
// as one block holds zeros and transforms like any other.
TEST(FFT, ArrayFormEqualsTheListFormWhereverTheValuesLie) {
  const int m = 10;
  const int n = 1 << m;
  const Signal x = RandomSignal(n, 23u);
  for (bool inverse : {false, true}) {
    TrvList list;
    Fill(list, x);
    FFT(list, m, inverse);
    // The list form's result is the reference for the three layouts below. They are compared with
    // exact equality, so even a difference in rounding fails.
    const Signal expected = Read(list);

    std::complex<double>* work = FFTWorkArray(n);
    ASSERT_NE(work, nullptr);
    std::copy(x.begin(), x.end(), work);
    FFTArray(work, m, inverse);
    EXPECT_EQ(Signal(work, work + n), expected) << "work array, inverse " << inverse;

    // One spare element in front moves the data 16 bytes into the vector's storage, the size of
    // one complex double.
    Signal shifted(n + 1);
    std::copy(x.begin(), x.end(), shifted.begin() + 1);
    FFTArray(shifted.data() + 1, m, inverse);
    EXPECT_EQ(Signal(shifted.begin() + 1, shifted.end()), expected) << "inverse " << inverse;

    std::unique_ptr<TrvList> block(TrvNewComplexList(n));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Count(), n);
    // A vector made with only a length holds zeros, so this shows that the block starts zeroed.
    EXPECT_EQ(Read(*block), Signal(n));
    for (int i = 0; i < n; ++i) {
      block->GetAs<TrvComplex>(i)->re = x[static_cast<std::size_t>(i)].real();
      block->GetAs<TrvComplex>(i)->im = x[static_cast<std::size_t>(i)].imag();
    }
    FFT(*block, m, inverse);
    EXPECT_EQ(Read(*block), expected) << "block list, inverse " << inverse;
  }
}

TEST(FFT, LeavesListsOfTheWrongShapeAlone) {
  TrvList list;
  // Three values do not fill the four that m = 2 asks for, so nothing may be transformed.
  Fill(list, {1, 2, 3});
  FFT(list, 2, false);
  EXPECT_EQ(Read(list), Signal({1, 2, 3}));
  FFT(list, -1, false);
  // Too many values are refused as well: m = 1 means two, the list has four, and the first two
  // must not be transformed alone.
  Fill(list, {1, 2, 3, 4});
  FFT(list, 1, false);
  EXPECT_EQ(Read(list), Signal({1, 2, 3, 4}));

  TrvList mixed;
  mixed.Add(TrvComplex::Create(1, 0));
  // Two elements do match m = 1, so here only the type of the second one can make the transform
  // refuse.
  mixed.Add(new TrvObject());
  FFT(mixed, 1, false);
  EXPECT_EQ(mixed.GetAs<TrvComplex>(0)->re, 1.0);
}

TEST(Spectral, BitReverse) {
  // In three bits 001 becomes 100, which is 4, and 110 becomes 011, which is 3.
  EXPECT_EQ(BitReverse(1, 3), 4);
  EXPECT_EQ(BitReverse(6, 3), 3);
  EXPECT_EQ(BitReverse(0, 0), 0);
  // Bit 0 moves to bit 16, the top of the 17 bits used by the longest transform tested above.
  EXPECT_EQ(BitReverse(1, 17), 65536);
  for (int v = 0; v < 64; ++v) EXPECT_EQ(BitReverse(BitReverse(v, 6), 6), v);
}

TEST(Spectral, PrimeTable) {
  std::unique_ptr<TrvArray> primes(PrimeTable());
  ASSERT_EQ(primes->Count(), 1000);
  EXPECT_EQ(primes->Get(0), 2);
  EXPECT_EQ(primes->Get(1), 3);
  EXPECT_EQ(primes->Get(24), 97);
  EXPECT_EQ(primes->Get(999), 7919);
  // Strictly rising order rules out duplicates between the spot checks above.
  for (int i = 1; i < 1000; ++i) ASSERT_LT(primes->Get(i - 1), primes->Get(i));
}

TEST(Spectral, LogSpace) {
  // Both ends are included, so three points from 1 to 100 have two equal ratios of 10.
  std::unique_ptr<TrvArray> decades(LogSpace(1, 100, 3));
  ASSERT_EQ(decades->Count(), 3);
  EXPECT_DOUBLE_EQ(decades->Get(0), 1);
  EXPECT_DOUBLE_EQ(decades->Get(1), 10);
  EXPECT_DOUBLE_EQ(decades->Get(2), 100);
  std::unique_ptr<TrvArray> fine(LogSpace(0.1, 20, 50));
  EXPECT_DOUBLE_EQ(fine->Get(0), 0.1);
  EXPECT_NEAR(fine->Get(49), 20, 1e-12);
  // Neighbours must keep one ratio throughout, here 200^(1/49) or about 1.114.
  for (int i = 2; i < 50; ++i)
    EXPECT_NEAR(fine->Get(i) / fine->Get(i - 1), fine->Get(1) / fine->Get(0), 1e-12);
}

TEST(Spectral, UnwrapPhase) {
  struct Case {
    std::vector<double> in, out;
  };
  // A jump of -6 from 3 to -3 gains 2 pi and becomes 3.283, and a jump of 3.3 loses 2 pi and
  // becomes -2.983. A jump of 3.2 stays although it exceeds pi, so the threshold the cases require
  // lies between 3.2 and 3.3.
  const Case cases[] = {
      {{3.0, -3.0}, {3.0, -3.0 + 2 * kPi}},
      {{0, 3.3}, {0, 3.3 - 2 * kPi}},
      {{0, 3.2}, {0, 3.2}},
      // Each element is compared with the corrected one before it.
      {{3.0, -3.0, -3.1, 3.0}, {3.0, -3.0 + 2 * kPi, -3.1 + 2 * kPi, 3.0}},
      // At most one 2 pi per element.
      {{0, 10.0}, {0, 10.0 - 2 * kPi}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    TrvArray angles(static_cast<int>(c.in.size()));
    for (int i = 0; i < angles.Count(); ++i) angles.At(i) = c.in[i];
    UnwrapPhase(angles);
    for (int i = 0; i < angles.Count(); ++i) EXPECT_DOUBLE_EQ(angles.Get(i), c.out[i]) << i;
  }
}

TEST(Spectral, RemnantPowerAveragesUnexcitedNeighbours) {
  TrvList X;
  for (int j = 0; j < 16; ++j) X.Add(TrvComplex::Create(j, 0));  // |X[j]|^2 = j^2
  struct Case {
    std::vector<double> indices;
    std::vector<double> power;
  };
  // The average takes the bins up to two away on either side, without bin 0 and without any listed
  // index. For {5, 6}, index 5 looks at bins 3 to 7 and keeps 3, 4 and 7, giving (9 + 16 + 49) /
  // 3. For {1, 2, 3}, index 1 has no bin left and gives -1. The index 2.9 is cut to 2, not rounded
  // to 3.
  const Case cases[] = {
      {{5, 6}, {(9 + 16 + 49) / 3.0, (16 + 49 + 64) / 3.0}},
      {{1, 2, 3}, {-1, 16, (16 + 25) / 2.0}},
      {{1}, {(4 + 9) / 2.0}},
      {{2.9}, {(1 + 9 + 16) / 3.0}},
      {{10, 12}, {(64 + 81 + 121) / 3.0, (121 + 169 + 196) / 3.0}},
  };
  for (const Case& c : cases) {
    TrvArray indices(static_cast<int>(c.indices.size()));
    for (int i = 0; i < indices.Count(); ++i) indices.At(i) = c.indices[i];
    std::unique_ptr<TrvArray> power(RemnantPower(X, indices));
    ASSERT_EQ(power->Count(), indices.Count());
    for (int i = 0; i < power->Count(); ++i)
      EXPECT_DOUBLE_EQ(power->Get(i), c.power[i]) << "index " << c.indices[i];
  }
  // A zero bin counts with the magnitude floor of 1e-15.
  TrvList zeros;
  for (int j = 0; j < 8; ++j) zeros.Add(TrvComplex::Create(0, 0));
  TrvArray one(1);
  one.At(0) = 3;
  std::unique_ptr<TrvArray> floor(RemnantPower(zeros, one));
  // The floor applies to the magnitude before squaring, and 1e-15 squared is 1e-30.
  EXPECT_DOUBLE_EQ(floor->Get(0), 1e-30);
  // Indices that are no bin of the list give -1 instead of reading outside it.
  TrvArray outside(3);
  outside.At(0) = 0;
  // Converting 1e300 or NaN to an integer is undefined, so the range has to be tested on the
  // double. NaN also makes ordered comparisons false, so a test for "too small or too large" alone
  // would let it through.
  outside.At(1) = 1e300;
  outside.At(2) = NAN;
  std::unique_ptr<TrvArray> none(RemnantPower(X, outside));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(none->Get(i), -1.0);
}

// Printed by reference/spectral_reference.m (Octave's expint and adaptive quadrature).
const double kE1Reference[][2] = {
    {0.050000000000000003, 2.4678984885099742},
    {0.5, 0.55977359477616084},
    {1, 0.21938393439552051},
    {2, 0.048900510708061104},
    {5, 0.0011482955912753257},
    {10, 4.1569689296853229e-06},
};
const double kIntegralReference[][3] = {
    {0.5, 2.830722501314916, 3.2789552922147318},
    {3, 0.5752288026101825, 1.1001639084317345},
    {9.9990000000000006, 0.11070875731371062, 0.1169776089232939},
    {10, 0.11069620607951473, 0.11696280383065483},
    {25, 0.041229318711328691, 0.040732967783217333},
    {60, 0.016770294766738032, 0.016217686004281973},
};

TEST(BiasVariance, ExponentialIntegralWithinTheApproximationError) {
  for (const auto& r : kE1Reference) {
    const double e1 = ExponentialIntegralE1(r[0]);
    // Below 1 the eight-digit coefficients reach an absolute error of 2.2e-7 (near 0.05);
    // from 1 on the relative error stays below 5e-8.
    if (r[0] < 1)
      EXPECT_NEAR(e1, r[1], 3e-7) << r[0];
    else
      EXPECT_NEAR(e1 / r[1], 1.0, 5e-8) << r[0];
  }
}

TEST(BiasVariance, IntegrationMethodsAgainstQuadrature) {
  for (const auto& r : kIntegralReference) {
    const double S = r[0];
    // Lower argument of the integral, built from the same 0.01 that is passed to
    // BiasVarianceFactors. At S = 10 it is asinh(110.13), about 5.39.
    const double a = std::asinh(0.01 / (2 * std::exp(-S)));
    if (S >= 10)
      EXPECT_NEAR(RemnantIntegralSimpson(a, S) / r[1], 1.0, 1e-4) << S;
    else
      EXPECT_NEAR(RemnantIntegralSeries(a, S) / r[1], 1.0, 1e-4) << S;
    double bias = 0.0, variance = 0.0;
    // This call takes only S and 0.01, so it covers the whole calculation, while the checks above
    // call each integration method directly.
    BiasVarianceFactors(S, 0.01, bias, variance);
    EXPECT_DOUBLE_EQ(bias, std::exp(-S));
    // The variance sums terms near 1 to a small value, so the integral's error grows by S.
    EXPECT_NEAR(variance / r[2], 1.0, 2e-3) << S;
  }
  // The two methods meet at S = 10.
  const double a = std::asinh(0.01 / (2 * std::exp(-10.0)));
  EXPECT_NEAR(RemnantIntegralSimpson(a, 10) / RemnantIntegralSeries(a, 10), 1.0, 1e-4);
  double b1, v1, b2, v2;
  BiasVarianceFactors(10.0, 0.01, b1, v1);
  BiasVarianceFactors(9.999, 0.01, b2, v2);
  EXPECT_NEAR(v1 / v2, 1.0, 1e-4);
}

TEST(BiasVariance, HighSignalToNoise) {
  // Starting at -1, a value no check below accepts, shows that both outputs are really written.
  double bias = -1, variance = -1;
  BiasVarianceFactors(150, 0.01, bias, variance);
  // exp(-150) is about 1e-65 and still fits a double, so an exact zero means a separate
  // high-signal case, in which the variance is simply 1 / S.
  EXPECT_EQ(bias, 0.0);
  EXPECT_DOUBLE_EQ(variance, 1.0 / 150);
  // Just below 100 the bias is still a tiny positive number, about 6e-44, and the variance must
  // stay finite and within 5 percent of 1 / S.
  BiasVarianceFactors(99.5, 0.01, bias, variance);
  EXPECT_GT(bias, 0.0);
  EXPECT_TRUE(std::isfinite(variance));
  EXPECT_NEAR(variance * 99.5, 1.0, 0.05);
}

}  // namespace
