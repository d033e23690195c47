/*
 * Builds a sum of sines in a fixed sequence: check the request, choose prime multiples of the base
 * frequency, shape the amplitudes, draw phases, normalise. SelectPrimeIndices() turns log-spaced
 * targets into table indices, and the resulting frequencies then feed either the step spectrum or
 * the low-pass filter. That filter is kept between calls, so it has to be dropped when the break
 * frequency changes. The multiples of the latest call are kept as well, for
 * GetFrequencyMultiples().
 */
#include "signals/fofu_generator.h"

#include <cmath>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/spectral.h"
#include "signals/random_generator.h"

namespace {

const double kTwoPi = 6.283185307179586;
const double kTopFrequency = 20.0;  // rad/s, upper end of the forcing band

void Refuse(const std::string& why) {
  TrvMessage() << "ERROR: Could not generate FoFu, " << why
               << " [in TrvFoFuGenerator::GenerateFoFu()]" << std::endl;
}

}  // namespace

TrvFoFuGenerator::TrvFoFuGenerator(double breakFrequency) : breakFrequency_(breakFrequency) {}

TrvFoFuGenerator::~TrvFoFuGenerator() = default;

void TrvFoFuGenerator::SetBreakFrequency(double breakFrequency) {
  // Written as a negated range test so that NaN, which fails both comparisons, is ignored too.
  if (!(breakFrequency >= 0.1 && breakFrequency <= 10.0)) return;
  breakFrequency_ = breakFrequency;
  // GenerateFoFu() compares only the filter type before reusing a filter, so one built for the old
  // break frequency has to go here.
  filter_.reset();
  filterType_ = 0;
}

void TrvFoFuGenerator::CreatFilters(int type) {
  filter_.reset();
  filterType_ = 0;
  const double wb = breakFrequency_;
  // Row 0 is the numerator, row 1 the denominator, and column k belongs to s^k. With wb = 2 the
  // second-order denominator row becomes 1, 0.707, 0.25.
  TrvMatrix coefficients(2, type == kSecondOrderLowPass ? 3 : 2);
  coefficients.SetZero();
  if (type == kFirstOrderLowPass) {
    coefficients.At(0, 0) = 1.0;
    coefficients.At(1, 0) = 1.0;
    coefficients.At(1, 1) = 1.0 / wb;
  } else if (type == kSecondOrderLowPass) {
    coefficients.At(0, 0) = 1.0;
    coefficients.At(1, 0) = 1.0;
    coefficients.At(1, 1) = 1.414 / wb;
    coefficients.At(1, 2) = 1.0 / (wb * wb);
  } else {
    // The step spectrum needs no filter; GenerateFoFu() computes it directly from the frequencies.
    return;
  }
  filter_ = std::make_unique<TrvFunctionTF>();
  filter_->SetFromMatrix(coefficients);
  filterType_ = type;
}

bool TrvFoFuGenerator::SelectPrimeIndices(const TrvArray& primes, const TrvArray& targets,
                                          std::vector<int>& indices) {
  const int table = primes.Count();
  const int count = targets.Count();
  indices.assign(static_cast<size_t>(count), 0);
  if (count == 0) return true;
  // Index 0 must exist, and every later choice looks at two neighbouring primes.
  if (table < 2) return count == 1 && table == 1;
  // Starts at 1 so that m - 1 is a valid index. It only moves forward, which relies on targets in
  // ascending order.
  int m = 1;
  for (int i = 1; i < count; ++i) {
    const double target = targets.Get(i);
    while (m < table && primes.Get(m) <= target) ++m;
    // Choosing needs the first prime above the target.
    if (m >= table) return false;
    // With primes 2, 3, 5, 7 and targets 1, 4, 4.2, the target 4 ties between 3 and 5 and takes 5.
    // The target 4.2 is also nearest to 5, which is used, so the next lines move it on to 7.
    int chosen = target - primes.Get(m - 1) >= primes.Get(m) - target ? m : m - 1;
    if (chosen <= indices[static_cast<size_t>(i - 1)])
      chosen = indices[static_cast<size_t>(i - 1)] + 1;
    if (chosen >= table) return false;
    indices[static_cast<size_t>(i)] = chosen;
  }
  return true;
}

TrvFunctionSineSum* TrvFoFuGenerator::GenerateFoFu(double T, int count, int seed, int type) {
  // Allocated before the checks so that a refused request returns an empty sum, not null. The
  // stored multiples are emptied for the same reason: they must not describe an earlier
  // generation.
  auto* sum = new TrvFunctionSineSum();
  multiples_ = std::make_unique<TrvArray>(0);
  if (count == 0) {
    TrvMessage() << "WARNING: No sines were requested, the forcing function is empty. [in "
                    "TrvFoFuGenerator::GenerateFoFu()]"
                 << std::endl;
    return sum;
  }
  if (count < 0 || count > kMaxSines) {
    Refuse("the number of sines must lie between 0 and 1000, not " + std::to_string(count) + ".");
    return sum;
  }
  if (!(T > 0.0) || !std::isfinite(T)) {
    Refuse("the period must be a positive number of seconds.");
    return sum;
  }
  if (type != kFirstOrderLowPass && type != kSecondOrderLowPass && type != kSquareSpectrum) {
    Refuse("unknown filter type " + std::to_string(type) + ".");
    return sum;
  }

  const double w0 = kTwoPi / T;
  std::unique_ptr<TrvArray> primes(PrimeTable());
  std::unique_ptr<TrvArray> targets;
  if (count == 1) {
    targets = std::make_unique<TrvArray>(1);
    targets->At(0) = 1.0;
  } else {
    targets.reset(LogSpace(w0, kTopFrequency, count));
    // Turns frequencies into multiples of w0, the unit of the prime table. For T = 100 s the last
    // target is 20 / 0.0628 = 318.3; its nearest prime 317 gives 19.92 rad/s.
    targets->Divide(w0);
  }
  std::vector<int> indices;
  if (!SelectPrimeIndices(*primes, *targets, indices)) {
    Refuse(
        "the highest frequency needs a multiple beyond the prime table (7919); the period "
        "must stay below about 2487 s.");
    return sum;
  }

  TrvArray frequencies(count);
  TrvArray amplitudes(count);
  auto multiples = std::make_unique<TrvArray>(count);
  for (int i = 0; i < count; ++i) {
    multiples->At(i) = primes->Get(indices[static_cast<size_t>(i)]);
    frequencies.At(i) = w0 * multiples->Get(i);
  }
  multiples_ = std::move(multiples);

  if (type == kSquareSpectrum) {
    for (int i = 0; i < count; ++i) {
      amplitudes.At(i) = frequencies.Get(i) <= breakFrequency_ ? 1.0 : 0.1;
    }
  } else {
    if (!filter_ || filterType_ != type) CreatFilters(type);
    for (int i = 0; i < count; ++i) {
      // The gain is taken at s = jw. EvaluateComplex() replaces its argument by the result, so
      // each frequency gets its own z; the filter's phase is dropped because the phases are
      // random.
      TrvComplex z(0.0, frequencies.Get(i));
      amplitudes.At(i) = filter_->EvaluateComplex(z).Magnitude();
    }
  }

  TrvArray phases(count);
  std::unique_ptr<TrvRandomGenerator> random(seed >= 0 ? new TrvRandomGenerator(seed, seed / 2)
                                                       : TrvRandomGenerator::CreateTimeSeeded());
  random->GenerateRange(phases, 0.0, kTwoPi);

  // Has to follow the shaping and precede the creation of the terms. Raw amplitudes 1, 1, 0.1
  // become 0.476, 0.476, 0.048, so the sum of sines cannot exceed 1 in magnitude.
  amplitudes.Divide(amplitudes.SumAbs());
  for (int i = 0; i < count; ++i) {
    sum->AddTerm(new TrvFunctionSine(amplitudes.Get(i), frequencies.Get(i), phases.Get(i)));
  }
  return sum;
}

TrvArray* TrvFoFuGenerator::GetFrequencyMultiples() const {
  // Before the first generation there is nothing to copy, and the caller still gets an array to
  // delete.
  if (!multiples_) return new TrvArray(0);
  return multiples_->Copy();
}
