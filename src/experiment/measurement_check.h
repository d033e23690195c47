// Whether an experiment as set can be measured at all: forcing sines the sampling cannot
// resolve, a window too short to analyse, a controlled element or filter that cannot be
// simulated with finite values. The main window shows these beside the settings; the
// command-line tool prints or refuses them.
#pragma once

#include <string>
#include <vector>

class TrvExperimentSettings;
class TrvMatrix;

// Fewest samples in the measurement window that the describing-function estimate accepts.
constexpr int kTrvMinimumAnalysedSamples = 128;

// One line per problem of the analysed axes, each beginning "WARNING: "; empty when none:
// a forcing sine at or above half the sample rate (pi / sample time, rad/s), and a measurement
// window of fewer than kTrvMinimumAnalysedSamples samples.
std::vector<std::string> TrvMeasurementWarnings(const TrvExperimentSettings& experiment);

// A transfer function (2-row coefficient table, ascending powers of s) as the run realises it
// at sampleTime (s, > 0) with `outputs` outputs: empty when it can be realised
// (TrvTransferFunctionProblem finds nothing) and its discrete system holds only finite
// numbers, else the reason it cannot be simulated.
std::string TrvCheckSimulatable(const TrvMatrix& table, double sampleTime, int outputs);
