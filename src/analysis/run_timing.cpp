/*
 * Measures how far the intervals in the logged time column stray from the sample period and words
 * the result as a summary or a warning. TrvComputeRunTiming fills one struct and sets valid last,
 * so an early return leaves it false with the remaining figures at their defaults or partly
 * counted. The two text functions read just that struct. They test nonFiniteRow before anything
 * else, because such a run is also not valid and would otherwise lose its specific message.
 */
#include "analysis/run_timing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "experiment/frame_columns.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

// An absolute margin that does not scale with the period. TrvRunTimingLine spells it out as "1
// ms", so the two must change together.
const double kLateBy = 0.001;         // s
const double kMeanTolerance = 0.005;  // of the sample period
const double kLateTolerance = 0.01;   // of the samples

// Below a nanosecond (or a millionth of the period) a figure is the rounding of the sums.
const double kResolution = 1e-9;
// A span this close below a whole number of periods is that number (rounding of the times).
const double kWholePeriod = 1e-6;

std::string Milliseconds(double seconds) {
  if (std::fabs(seconds) < kResolution) seconds = 0.0;
  return TrvFormatDouble(1000.0 * seconds, 4) + " ms";
}

std::string Percent(double fraction, bool sign) {
  if (std::fabs(fraction) < 1e-6) fraction = 0.0;
  const double percent = 100.0 * fraction;
  // A negative figure brings its own minus. Rounding noise such as -1e-9 has become 0 by now and
  // gets a plus.
  return (sign && percent >= 0.0 ? "+" : "") + TrvFormatDouble(percent, 3) + " %";
}

}  // namespace

// False for a timing that is not valid, whatever its counts hold. The mean counts in both
// directions, so a run sampled too fast is off as well.
bool TrvRunTiming::IsOff() const {
  return valid && (std::fabs(meanError) > kMeanTolerance || lateFraction > kLateTolerance ||
                   lost > 0 || backward > 0);
}

TrvRunTiming TrvComputeRunTiming(const TrvMatrix& rawData, double samplePeriod) {
  TrvRunTiming timing;
  timing.samplePeriod = samplePeriod;
  if (!rawData.IsValid() || rawData.Cols() < 1) return timing;
  timing.logged = rawData.Rows();
  // Written as a negated comparison so that a NaN period is refused too.
  if (timing.logged < 2 || !(samplePeriod > 0.0) || !std::isfinite(samplePeriod)) return timing;
  for (int r = 0; r < timing.logged; ++r) {
    if (!std::isfinite(rawData.At(r, TrvFrameColumn::kTime))) {
      timing.nonFiniteRow = r;
      return timing;
    }
  }
  const int n = timing.logged - 1;
  std::vector<double> deviations;
  deviations.reserve(n);
  double sum = 0.0, sumSquares = 0.0;
  for (int r = 1; r <= n; ++r) {
    const double interval =
        rawData.At(r, TrvFrameColumn::kTime) - rawData.At(r - 1, TrvFrameColumn::kTime);
    // Two finite times can still differ by more than a double holds, and an infinite interval
    // would spoil every sum.
    if (!std::isfinite(interval)) return timing;
    if (interval < 0.0) {
      ++timing.backward;
      timing.largestBackStep = std::max(timing.largestBackStep, -interval);
    }
    // A step back is summed with its sign, so the mean stays the last time minus the first,
    // divided by n.
    sum += interval;
    sumSquares += interval * interval;
    deviations.push_back(std::fabs(interval - samplePeriod));
    // One-sided: at a period of 10 ms an interval of 11.5 ms is late, while one of 8 ms shows up
    // just in the deviations.
    if (interval - samplePeriod > kLateBy) ++timing.late;
  }
  timing.meanInterval = sum / n;
  timing.meanError = (timing.meanInterval - samplePeriod) / samplePeriod;
  const double variance =
      n > 1 ? (sumSquares - n * timing.meanInterval * timing.meanInterval) / (n - 1) : 0.0;
  // Rounding can bring the variance of nearly equal intervals slightly below zero, which the
  // square root would turn into NaN.
  timing.intervalSd = std::sqrt(std::max(0.0, variance));
  std::sort(deviations.begin(), deviations.end());
  // Nearest rank, counted from 0: 200 intervals give ceil(198) - 1 = 197. As n is at least 1 the
  // ceiling is at least 1, so the unsigned subtraction cannot wrap.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * n)) - 1;
  timing.p99Deviation = deviations[std::min(rank, deviations.size() - 1)];
  timing.maxDeviation = deviations.back();
  timing.lateFraction = static_cast<double>(timing.late) / n;
  // Both end rows are samples, hence the 1 added below: 10.234 s at 10 ms is 1023.4 periods, so
  // 1024 samples are expected, and 1020 logged rows mean 4 lost.
  const double span = rawData.At(n, TrvFrameColumn::kTime) - rawData.At(0, TrvFrameColumn::kTime);
  // Whole periods only: a few late samples stretch the span by less than one period, which
  // loses no sample.
  timing.expected = static_cast<long long>(std::floor(span / samplePeriod + kWholePeriod)) + 1;
  // A fast run, or one whose time went back, can have more rows than its span holds; that counts
  // as 0 lost.
  timing.lost = std::max(0LL, timing.expected - timing.logged);
  timing.valid = true;
  return timing;
}

std::string TrvRunTimingLine(const TrvRunTiming& t) {
  if (t.nonFiniteRow >= 0) {
    return "timing: the logged time of row " + std::to_string(t.nonFiniteRow + 1) +
           " is not a finite number";
  }
  if (!t.valid) return "timing: not enough logged samples";
  return "timing: " + std::to_string(t.logged) + " of " + std::to_string(t.expected) +
         " samples, mean interval " + Milliseconds(t.meanInterval) + " (" +
         Percent(t.meanError, true) + "), sd " + Milliseconds(t.intervalSd) + ", deviation p99 " +
         Milliseconds(t.p99Deviation) + " max " + Milliseconds(t.maxDeviation) + ", " +
         std::to_string(t.late) + " late by over 1 ms";
}

std::string TrvRunTimingWarning(const TrvRunTiming& t) {
  const char kUnreliable[] = "; the analysis assumes even spacing, so its results are not reliable";
  if (t.nonFiniteRow >= 0) {
    return "WARNING: the logged time of row " + std::to_string(t.nonFiniteRow + 1) +
           " is not a finite number" + kUnreliable;
  }
  if (!t.IsOff()) return "";
  // The bracket opened here stays open for the optional clauses on lost samples and backward time,
  // and the last line closes it.
  std::string text = "WARNING: the samples were not evenly timed (mean interval " +
                     Percent(t.meanError, true) + " off the " + Milliseconds(t.samplePeriod) +
                     " sample period, " + Percent(t.lateFraction, false) + " of the samples late";
  if (t.lost > 0) {
    text += ", " + std::to_string(t.lost) + (t.lost == 1 ? " sample" : " samples") +
            " lost: the rows span " + std::to_string(t.expected) + " samples but " +
            std::to_string(t.logged) + " were logged";
  }
  if (t.backward > 0) {
    text += ", the time went back " + std::to_string(t.backward) +
            (t.backward == 1 ? " time" : " times") + " by up to " + Milliseconds(t.largestBackStep);
  }
  return text + ")" + kUnreliable;
}
