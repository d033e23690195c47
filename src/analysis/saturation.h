// How much of a run the input device spent at its limit (the mouse at the ruler's end, the
// joystick at full deflection, the simulated subject clamped): there the subject's answer is
// cut off, and Hp, which assumes a linear subject, describes the limit rather than the
// subject. Counted from the logged rows alone, so it works on any saved file: the logged input
// position and velocity are the device filter's two outputs (times the gain), from which the
// raw value of each sample is undone.
#pragma once

#include <string>

class TrvExperimentSettings;

// The loop clamps every device's raw value into [-1, 1].
constexpr double kTrvDeviceLimit = 1.0;
// Share of the measurement window at the limit above which the analysis is warned about.
constexpr double kTrvSaturationWarningShare = 0.01;

struct TrvSaturation {
  bool known = false;
  std::string why;  // why it cannot be counted, when !known
  int samples = 0;  // logged rows looked at
  int atLimit = 0;  // of them, at the device's limit
  double Share() const { return samples > 0 ? static_cast<double>(atLimit) / samples : 0.0; }
};

// The count for axis 1 (horizontal) or 2 (vertical) over the logged rows. Undone exactly for a
// static filter and a first-order one (the default 40/(s + 40) among them); a filter of
// higher order cannot be undone from one row, and its count is not known. Averaged runs give
// the average raw value, so only samples where every run stood at the same limit count.
TrvSaturation TrvCountSaturation(const TrvExperimentSettings& experiment, int axis);

// "saturation: 12 of 1024 samples (1.17 %) at the mouse's limit, horizontal axis", or why it
// is not known.
std::string TrvSaturationLine(const TrvSaturation& saturation,
                              const TrvExperimentSettings& experiment, int axis);
// A "WARNING: " line when more than kTrvSaturationWarningShare of the window was at the limit,
// else "". axis names the axis in the text.
std::string TrvSaturationWarning(const TrvSaturation& saturation, int axis);
