/*
 * Grades each sine by whether its frequency can be observed at the sample time and then by its
 * signal-to-noise ratio.
 */
#include "analysis/bin_reliability.h"

#include <cmath>

#include "numerics/array.h"
#include "numerics/matrix.h"
#include "signals/sine_column.h"

// The limit is the Nyquist frequency, itself excluded: dt = 0.01 s admits frequencies below about
// 314.16 rad/s.
bool TrvSineMeasurable(double omega, double dt) {
  return std::isfinite(omega) && dt > 0.0 && omega < M_PI / dt;
}

std::vector<TrvBinStatus> TrvClassifyBins(const TrvArray& signalToNoise, const TrvMatrix& sines,
                                          int count, double dt) {
  std::vector<TrvBinStatus> status;
  for (int i = 0; i < count; ++i) {
    // A sine without a table row gets NAN, which fails the finite test and ends as unmeasurable.
    const double omega = i < sines.Rows() && sines.Cols() > TrvSineColumn::kFrequency
                             ? sines.At(i, TrvSineColumn::kFrequency)
                             : NAN;
    const double snr = i < signalToNoise.Count() ? signalToNoise.Get(i) : -1.0;
    if (!TrvSineMeasurable(omega, dt)) {
      // Tested first, so a high ratio cannot rescue a sine beyond the limit.
      status.push_back(TrvBinStatus::kUnmeasurable);
    } else if (snr != -1.0 && snr >= kTrvTrustedSignalToNoise) {
      status.push_back(TrvBinStatus::kTrusted);
    } else if (snr != -1.0 && snr >= kTrvReliableSignalToNoise) {
      status.push_back(TrvBinStatus::kReliable);
    } else {
      status.push_back(TrvBinStatus::kUnreliable);
    }
  }
  return status;
}
