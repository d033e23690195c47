// How much of a run the input device spent at its limit (the mouse at the ruler's end, the
// joystick at full deflection, the simulated subject clamped): there the subject's answer is
// cut off, and Hp, which assumes a linear subject, describes the limit rather than the
// subject. Counted from the logged rows where they show it, so it works on any saved file: the
// logged input position and velocity are the device filter's two outputs (times the gain),
// from which the raw value of each sample is undone. Where they cannot show it, the count the
// run kept with its data stands in.
#pragma once

#include <string>

#include "experiment/limit_count.h"

class TrvExperimentSettings;
// Share of the measurement window at the limit above which the analysis is warned about.
constexpr double kTrvSaturationWarningShare = 0.01;

struct TrvSaturation {
  bool known = false;
  std::string why;         // why it cannot be counted, when !known
  int samples = 0;         // logged rows looked at
  int atLimit = 0;         // of them, at the device's limit
  bool duringRun = false;  // counted as the run went, not from the logged rows
  double Share() const { return samples > 0 ? static_cast<double>(atLimit) / samples : 0.0; }
};

// The count for axis 1 (horizontal) or 2 (vertical) over the logged rows. Undone exactly for a
// static filter and a first-order one (the default 40/(s + 40) among them); a filter of
// higher order cannot be undone from one row, and its count is then the one kept with the
// run (over every run of an average), or not known for data from before it was kept. From
// the rows, averaged runs give the average raw value, so only samples where every run stood at
// the same limit count.
TrvSaturation TrvCountSaturation(const TrvExperimentSettings& experiment, int axis);

// "saturation: 12 of 1024 samples (1.17 %) at the mouse's limit, horizontal axis" (with
// "counted during the run" for the kept count), or why it is not known.
std::string TrvSaturationLine(const TrvSaturation& saturation,
                              const TrvExperimentSettings& experiment, int axis);
// A "WARNING: " line when more than kTrvSaturationWarningShare of the window was at the limit,
// else "". axis names the axis in the text.
std::string TrvSaturationWarning(const TrvSaturation& saturation, int axis);
