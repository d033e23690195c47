// Which forcing bins of an analysis can be trusted. The estimate Hp = U/E divides by the
// error's spectrum; where the error's power at a bin is not above the noise around it, E is
// mostly remnant fed back through the loop, and U/E collapses towards -1/Hc while its printed
// variance stays small. Such bins are kept and shown, but marked and left out of the fit.
// Between that and a clear signal lies a band where Hp is still the subject's but its printed
// variance says too little; those bins are marked too, and the fit leaves them out as well.
#pragma once

#include <vector>

class TrvArray;
class TrvMatrix;

// Signal-to-noise power ratio of the error (forcing part over the remnant around the bin) from
// which a bin counts as reliable: at 1 the forcing still carries as much of the error as the
// noise does; below it the noise feeds back more than the sine drives, and U/E reports the
// loop rather than the subject.
constexpr double kTrvReliableSignalToNoise = 1.0;

// Signal-to-noise power ratio from which a bin's printed variance is trusted. The variance is
// the first-order term in the noise over the error, with the remnant taken from two to four
// neighbouring bins; that estimate is so uncertain that a bin without any forcing power still
// shows a ratio of 10 in about 1 of 200 bins (four neighbours), with U/E near -1/Hsys and a
// printed variance that shrinks with it. Simulated subjects over 20 and 40 more seeds: bins
// from 10 on hold the truth within two printed standard deviations at 93 to 98 %, every
// reliable bin of a lag subject with remnant 0.1 at only 88 %.
constexpr double kTrvTrustedSignalToNoise = 10.0;

enum class TrvBinStatus {
  kTrusted,       // signal-to-noise ratio at least kTrvTrustedSignalToNoise
  kReliable,      // at least kTrvReliableSignalToNoise, below the trusted one: Hp is the
                  // subject's, but its printed variance says too little
  kUnreliable,    // below kTrvReliableSignalToNoise, or no remnant estimate to judge by
  kUnmeasurable,  // the sine lies at or above the Nyquist frequency pi / dt: it aliases
};

// The status of each of `count` sines: row i of the sine table (column 1 w, rad/s) with
// signal-to-noise value i; dt the sample time (s).
std::vector<TrvBinStatus> TrvClassifyBins(const TrvArray& signalToNoise, const TrvMatrix& sines,
                                          int count, double dt);

// The sines at or above the Nyquist frequency of dt; they cannot be measured.
bool TrvSineMeasurable(double omega, double dt);
