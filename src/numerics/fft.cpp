// Radix-2 FFT on a list of heap complex values. The values are gathered into one contiguous
// buffer, transformed there and written back; the twiddle factors come from a table filled by
// the same angle formula the butterflies would use, so the results are the same as evaluating
// sine and cosine at every butterfly.
#include <cmath>
#include <cstring>
#include <typeinfo>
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

// 2^13 complex values (128 KiB as two arrays) stay in the second-level cache.
const int kChunkBits = 13;

typedef double Pair __attribute__((vector_size(16)));

Pair Load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

void Store(double* p, Pair v) {
  std::memcpy(p, &v, sizeof(v));
}

// h butterflies between the halves a and b of one block, twiddle (c, s). Two at a time where
// the span allows: the same operations on each lane, so the same results as one at a time.
void Butterflies(double* __restrict ar, double* __restrict ai, double* __restrict br,
                 double* __restrict bi, int h, double c, double s) {
  int i = 0;
  const Pair cc = {c, c};
  const Pair ss = {s, s};
  for (; i + 2 <= h; i += 2) {
    const Pair xr = Load(br + i), xi = Load(bi + i);
    const Pair tr = cc * xr + ss * xi;
    const Pair ti = cc * xi - ss * xr;
    const Pair yr = Load(ar + i), yi = Load(ai + i);
    Store(br + i, yr - tr);
    Store(bi + i, yi - ti);
    Store(ar + i, yr + tr);
    Store(ai + i, yi + ti);
  }
  for (; i < h; ++i) {
    const double tr = c * br[i] + s * bi[i];
    const double ti = c * bi[i] - s * br[i];
    br[i] = ar[i] - tr;
    bi[i] = ai[i] - ti;
    ar[i] += tr;
    ai[i] += ti;
  }
}

// The butterflies of stage q (span h = 2^q) on the blocks in [begin, end).
void Stage(double* xr, double* xi, const Twiddles& table, int q, int begin, int end, bool inverse) {
  const int h = 1 << q;
  for (int block = begin; block < end; block += 2 * h) {
    // floor(i / 2^q) is the same for every i of the block's first half.
    const int d = table.reversed[static_cast<std::size_t>(block >> q)];
    const double c = table.cosine[static_cast<std::size_t>(d)];
    const double s = inverse ? -table.sine[static_cast<std::size_t>(d)]
                             : table.sine[static_cast<std::size_t>(d)];
    Butterflies(xr + block, xi + block, xr + block + h, xi + block + h, h, c, s);
  }
}

// The exact-type test is much cheaper than dynamic_cast on every element of a long spectrum.
TrvComplex* AsComplex(TrvObject* object) {
  if (object != nullptr && typeid(*object) == typeid(TrvComplex))
    return static_cast<TrvComplex*>(object);
  return dynamic_cast<TrvComplex*>(object);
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
  // The values live in separate heap objects: fetch a few ahead, the addresses are known.
  const int kAhead = 16;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(X.Get(i + kAhead));
    TrvComplex* value = AsComplex(X.Get(i));
    if (value == nullptr) return;
    items[static_cast<std::size_t>(i)] = value;
    re[static_cast<std::size_t>(i)] = value->re;
    im[static_cast<std::size_t>(i)] = value->im;
  }

  const Twiddles& table = TwiddlesFor(m);
  double* xr = re.data();
  double* xi = im.data();
  // Stages whose blocks span more than a chunk run over the whole buffer; the remaining ones
  // run chunk by chunk while the chunk is in cache. Every butterfly still sees the same
  // inputs, so the order changes nothing in the result.
  const int chunkBits = m < kChunkBits ? m : kChunkBits;
  for (int q = m - 1; q >= chunkBits; --q) Stage(xr, xi, table, q, 0, n, inverse);
  for (int begin = 0; begin < n; begin += 1 << chunkBits)
    for (int q = chunkBits - 1; q >= 0; --q)
      Stage(xr, xi, table, q, begin, begin + (1 << chunkBits), inverse);

  // Writing back through the bit-reversal gives the natural order in one pass.
  // n is a power of two, so multiplying by 1/n gives exactly the quotient.
  const double scale = inverse ? 1.0 / n : 1.0;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(items[static_cast<std::size_t>(i + kAhead)], 1);
    const int j = table.reversed[static_cast<std::size_t>(i)];
    TrvComplex* out = items[static_cast<std::size_t>(i)];
    out->re = xr[j] * scale;
    out->im = xi[j] * scale;
  }
}
