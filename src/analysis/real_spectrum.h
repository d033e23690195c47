// The spectrum of one logged signal as the analysis keeps it: a real signal's transform is
// fixed by its values from bin 0 up to the Nyquist bin, so only those are stored, in one plain
// array, with the values at the excited bins beside them. The list form that views and tests
// read (full spectrum and excited bins as lists of TrvComplex) is made from it on demand.
#pragma once

#include <complex>
#include <vector>

class TrvList;

struct TrvRealSpectrum {
  int samples = 0;                           // N, the length of the signal and its spectrum
  std::vector<std::complex<double>> half;    // X[0..N/2]; X[N - k] = conj X[k]
  std::vector<std::complex<double>> atBins;  // X[k_i], one per excited bin, in sine order

  bool Empty() const { return samples < 1 || half.empty(); }
  // X[k] for 0 <= k < N.
  std::complex<double> At(int k) const {
    const int n = samples;
    if (2 * k <= n) return half[static_cast<std::size_t>(k)];
    return std::conj(half[static_cast<std::size_t>(n - k)]);
  }
  // A new TrvList [full N-point spectrum, values at the excited bins], both lists of TrvComplex
  // made as one block each; null when empty or out of memory.
  TrvList* NewPair() const;
};
