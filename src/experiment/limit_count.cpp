#include "experiment/limit_count.h"

#include <climits>

bool TrvAtDeviceLimit(double value, double low, double high) {
  return value <= low + kTrvLimitTolerance || value >= high - kTrvLimitTolerance;
}

bool TrvRunLimitCount::Plausible() const {
  if (samples <= 0) return false;
  for (int n : atLimit) {
    if (n < 0 || n > samples) return false;
  }
  return true;
}

TrvRunLimitCount TrvJoinLimitCounts(const TrvRunLimitCount& a, const TrvRunLimitCount& b) {
  TrvRunLimitCount joined;
  if (!a.Known() || !b.Known()) return joined;
  // Sums beyond an int come only from a damaged file; no count then rather than a wrong one.
  if (static_cast<long long>(a.samples) + b.samples > INT_MAX) return joined;
  joined.samples = a.samples + b.samples;
  for (int axis = 0; axis < 2; ++axis) joined.atLimit[axis] = a.atLimit[axis] + b.atLimit[axis];
  return joined;
}
