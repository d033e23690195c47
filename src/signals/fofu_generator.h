// Builds forcing functions: sums of sines whose frequencies are prime multiples of the base
// frequency 2 pi / T, spread logarithmically up to 20 rad/s, so every component completes whole
// cycles over the measurement window and the analysis reads it on an exact DFT bin.
#pragma once

#include <memory>
#include <vector>

#include "numerics/array.h"
#include "numerics/object.h"
#include "signals/function_sine_sum.h"
#include "signals/function_tf.h"

class TrvFoFuGenerator : public TrvObject {
 public:
  // Amplitude shapes: |1 / (1 + s/wb)|, |1 / (1 + 1.414 s/wb + s^2/wb^2)|, 1.0 up to wb and 0.1
  // above.
  enum FilterType { kFirstOrderLowPass = 1, kSecondOrderLowPass = 2, kSquareSpectrum = 3 };
  static const int kMaxSines = 1000;  // size of the prime table

  // breakFrequency wb [rad/s], stored without a range check
  explicit TrvFoFuGenerator(double breakFrequency);
  ~TrvFoFuGenerator() override;

  double GetBreakFrequency() const { return breakFrequency_; }
  // Accepts 0.1 <= wb <= 10 rad/s only (others ignored); a new value discards the shaping filter.
  void SetBreakFrequency(double breakFrequency);
  // Rebuilds the shaping filter for type 1 or 2; other types leave none.
  void CreatFilters(int type);
  // The shaping filter built so far, or null; owned by the generator.
  const TrvFunctionTF* GetFilter() const { return filter_.get(); }

  // A new sum (caller owns) of `count` sines over the period T [s], amplitudes summing to 1, phases
  // from `seed` (>= 0: reproducible, < 0: from the clock), shaped by `type`. Requests that would
  // need a prime beyond the table (count > 1000, last target 20 T / (2 pi) of 7919 or more), a
  // period that is not positive, or an unknown type are refused with a message; they and count 0
  // give an empty sum.
  TrvFunctionSineSum* GenerateFoFu(double T, int count, int seed, int type);
  // A new array (caller owns) of the prime multiples of the last generation, one per sine.
  TrvArray* GetFrequencyMultiples() const;

  // Chooses strictly increasing indices into primes, the first 0, each later one the prime nearest
  // its target (ties to the upper prime). False when a target needs a prime past the table.
  static bool SelectPrimeIndices(const TrvArray& primes, const TrvArray& targets,
                                 std::vector<int>& indices);

 private:
  double breakFrequency_;
  std::unique_ptr<TrvFunctionTF> filter_;
  int filterType_ = 0;  // type the filter was built for
  std::unique_ptr<TrvArray> multiples_;
};
