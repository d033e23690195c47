// How many samples of a run found the input device at its limit, counted while the run went.
// The logged rows show it only where the input filter can be undone from one row (a static or
// first-order filter); for any other filter this count, kept with the run in the experiment
// file, is the only record of it.
#pragma once

// The loop clamps the mouse's and the keyboard's raw value into [-1, 1]; the joystick reports
// at most 32767 / 32768 of it.
constexpr double kTrvDeviceLimit = 1.0;
// A raw value this close to its limit counts as at it: the joystick's full deflection stops
// 3e-5 short of 1, and a raw value undone from six-digit logged rows is a few 1e-6 off.
constexpr double kTrvLimitTolerance = 1e-4;

// Whether value stands at the lower or the upper limit of a device's travel.
bool TrvAtDeviceLimit(double value, double low, double high);

struct TrvRunLimitCount {
  int samples = 0;          // logged rows counted; 0 when nothing was counted
  int atLimit[2] = {0, 0};  // of them, at the limit on the horizontal, vertical axis
  bool Known() const { return samples > 0; }
  // axis 1 horizontal, 2 vertical; 0 for any other.
  int AtLimit(int axis) const { return axis == 1 || axis == 2 ? atLimit[axis - 1] : 0; }
  // Counts no run can have (negative, more at the limit than counted) are no count.
  bool Plausible() const;
};

// The count over the runs of an average: every sample of both, so the share is that of all
// samples the average was made from. Unknown when either is unknown.
TrvRunLimitCount TrvJoinLimitCounts(const TrvRunLimitCount& a, const TrvRunLimitCount& b);
