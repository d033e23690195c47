// Prime table, logarithmic spacing, phase unwrapping and remnant power.
#include "numerics/spectral.h"

#include <cmath>
#include <vector>

#include "numerics/complex.h"

namespace {
const double kPi = 3.14159265358979323846;
}

int BitReverse(int v, int m) {
  unsigned int in = static_cast<unsigned int>(v);
  unsigned int out = 0;
  for (int b = 0; b < m; ++b) {
    // The lowest bit of in becomes the next bit pushed into out, so the first bit taken ends up
    // highest. With v = 6 (110) and m = 3, out goes 0, 1, 3, giving 011 = 3.
    out = (out << 1) | (in & 1u);
    in >>= 1;
  }
  return static_cast<int>(out);
}

TrvArray* PrimeTable() {
  // One above 7919, the 1000th prime, so the sieve fills all 1000 slots.
  const int kLimit = 7920;
  std::vector<bool> composite(kLimit, false);
  TrvArray* primes = new TrvArray(1000);
  int found = 0;
  for (int n = 2; n < kLimit && found < 1000; ++n) {
    if (composite[static_cast<std::size_t>(n)]) continue;
    primes->At(found++) = n;
    // Multiples below n * n have a smaller prime factor and are crossed out already. The largest
    // square, 7919 * 7919, still fits an int.
    for (int k = n * n; k < kLimit; k += n) composite[static_cast<std::size_t>(k)] = true;
  }
  return primes;
}

TrvArray* LogSpace(double a, double b, int n) {
  TrvArray* values = new TrvArray(n);
  const double c = std::log10(a);
  // n points span n - 1 steps: a = 0.1, b = 100, n = 4 gives step 1 and the values 0.1, 1, 10,
  // 100.
  const double step = (std::log10(b) - std::log10(a)) / (n - 1);
  double exponent = c;
  for (int i = 0; i < n; ++i) {
    values->At(i) = std::pow(10.0, exponent);
    exponent += step;
  }
  return values;
}

void UnwrapPhase(TrvArray& angles) {
  for (int i = 1; i < angles.Count(); ++i) {
    const double d = angles.At(i) - angles.At(i - 1);
    // Since the correction is stored, the next angle is compared with the corrected one. 3.0
    // followed by -3.0 has d = -6.0, so -3.0 becomes about 3.28.
    if (std::fabs(d) > kPi + 0.1) angles.At(i) -= 2.0 * kPi * (d > 0 ? 1.0 : -1.0);
  }
}

int RemnantNeighbours(int k, int neighbours[4]) {
  int count = 0;
  if (k == 1) {
    neighbours[count++] = 2;
    neighbours[count++] = 3;
  } else if (k == 2) {
    neighbours[count++] = 1;
    neighbours[count++] = 3;
    neighbours[count++] = 4;
  } else {
    neighbours[count++] = k - 2;
    neighbours[count++] = k - 1;
    neighbours[count++] = k + 1;
    neighbours[count++] = k + 2;
  }
  return count;
}

TrvArray* RemnantPower(const TrvList& X, const TrvArray& indices) {
  TrvArray* power = new TrvArray(indices.Count());
  for (int n = 0; n < indices.Count(); ++n) {
    const double index = std::trunc(indices.Get(n));
    // Set first, so each early continue leaves the marker. The negated range test below also turns
    // away NaN before the cast to int.
    power->At(n) = -1.0;
    // An index that is not a bin of the list has no neighbours to average.
    if (!(index >= 1.0 && index <= X.Count())) continue;
    const int k = static_cast<int>(index);
    int neighbours[4];
    const int count = RemnantNeighbours(k, neighbours);
    double sum = 0.0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
      const int j = neighbours[i];
      if (indices.ContainsInteger(j)) continue;
      const TrvComplex* value = X.GetAs<TrvComplex>(j);
      if (value == nullptr) continue;
      const double magnitude = value->Magnitude();
      sum += magnitude * magnitude;
      ++used;
    }
    // Divided by the neighbours really used, not by count, so skipped bins don't pull the mean
    // down.
    if (used > 0) power->At(n) = sum / used;
  }
  return power;
}
