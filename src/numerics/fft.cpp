// Radix-2 FFT on a list of heap complex values. The values are gathered into one contiguous
// buffer, transformed there and written back; the twiddle factors come from a table filled by
// the same angle formula the butterflies would use, so the results are the same as evaluating
// sine and cosine at every butterfly.
#include <cmath>
#include <vector>

#include "numerics/complex.h"
#include "numerics/spectral.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Twiddles {
  int m = -1;
  std::vector<double> cosine;  // cos(2 pi d / N), d = 0..N/2-1
  std::vector<double> sine;
  std::vector<int> reversed;  // BitReverse(i, m), i = 0..N-1
};

// Analyses transform signals of the same length many times over; keep the last table.
const Twiddles& TwiddlesFor(int m) {
  thread_local Twiddles table;
  if (table.m != m) {
    const int n = 1 << m;
    table.cosine.resize(static_cast<std::size_t>(n / 2));
    table.sine.resize(static_cast<std::size_t>(n / 2));
    for (int d = 0; d < n / 2; ++d) {
      const double theta = 2.0 * kPi * d / n;
      table.cosine[static_cast<std::size_t>(d)] = std::cos(theta);
      table.sine[static_cast<std::size_t>(d)] = std::sin(theta);
    }
    table.reversed.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) table.reversed[static_cast<std::size_t>(i)] = BitReverse(i, m);
    table.m = m;
  }
  return table;
}

}  // namespace

void FFT(TrvList& X, int m, bool inverse) {
  if (m < 0 || m > 30 || X.Count() != (1 << m)) return;
  const int n = 1 << m;

  thread_local std::vector<TrvComplex*> items;
  thread_local std::vector<double> re;
  thread_local std::vector<double> im;
  items.resize(static_cast<std::size_t>(n));
  re.resize(static_cast<std::size_t>(n));
  im.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    TrvComplex* value = X.GetAs<TrvComplex>(i);
    if (value == nullptr) return;
    items[static_cast<std::size_t>(i)] = value;
    re[static_cast<std::size_t>(i)] = value->re;
    im[static_cast<std::size_t>(i)] = value->im;
  }

  const Twiddles& table = TwiddlesFor(m);
  double* xr = re.data();
  double* xi = im.data();
  int h = n / 2;
  for (int q = m - 1; q >= 0; --q, h /= 2) {
    for (int block = 0; block < n; block += 2 * h) {
      // floor(i / 2^q) is the same for every i of the block's first half.
      const int d = BitReverse(block >> q, m);
      const double c = table.cosine[static_cast<std::size_t>(d)];
      const double s = inverse ? -table.sine[static_cast<std::size_t>(d)]
                               : table.sine[static_cast<std::size_t>(d)];
      for (int i = block; i < block + h; ++i) {
        const double tr = c * xr[i + h] + s * xi[i + h];
        const double ti = c * xi[i + h] - s * xr[i + h];
        xr[i + h] = xr[i] - tr;
        xi[i + h] = xi[i] - ti;
        xr[i] += tr;
        xi[i] += ti;
      }
    }
  }

  // Writing back through the bit-reversal gives the natural order in one pass.
  for (int i = 0; i < n; ++i) {
    const int j = table.reversed[static_cast<std::size_t>(i)];
    TrvComplex* out = items[static_cast<std::size_t>(i)];
    if (inverse) {
      out->re = xr[j] / n;
      out->im = xi[j] / n;
    } else {
      out->re = xr[j];
      out->im = xi[j];
    }
  }
}
