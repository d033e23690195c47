// Raw-data frames for the controller and export tests, built the way a run logs them.
#pragma once

#include "numerics/matrix.h"

class TrvExperimentSettings;

// rows x 13: column 0 the sample time (row * sampleTime), every other column `value`.
TrvMatrix ConstantFrame(int rows, double sampleTime, double value);

// rows x 13 at the experiment's sample time with both forcing columns the experiment's sums of
// sines, output = forcing / 2, error = forcing - output and subject input = gain * error, so
// that the describing function of both axes is exactly `gain` at every forcing frequency.
TrvMatrix TrackingFrame(TrvExperimentSettings& experiment, int rows, double gain);
