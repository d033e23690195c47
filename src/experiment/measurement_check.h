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

// Rows of the loop's input delay buffer at most: the longest delay is this many sample
// periods (20 s at 50 Hz).
constexpr int kTrvLongestDelayRows = 1000;

// Largest magnitude a value of a discrete controlled element or filter may have: beyond it
// the logged signals, their squares and sums leave the range of finite numbers.
constexpr double kTrvLargestLoopValue = 1e100;

// One line per problem of the analysed axes, each beginning "WARNING: "; empty when none:
// a forcing sine at or above half the sample rate (pi / sample time, rad/s), and a measurement
// window of fewer than kTrvMinimumAnalysedSamples samples.
std::vector<std::string> TrvMeasurementWarnings(const TrvExperimentSettings& experiment);

// Why the input delay (s) cannot be run at sampleTime (s, > 0) in a run of experimentTime (s),
// or empty: it must be 0 or more, shorter than the run, and fit in kTrvLongestDelayRows
// samples. Typed values and loaded files are refused by the same rule.
std::string TrvInputDelayProblem(double delay, double sampleTime, double experimentTime);
// The same for the experiment's own input delay, sample time and experiment time.
std::string TrvInputDelayProblem(const TrvExperimentSettings& experiment);

// A transfer function (2-row coefficient table, ascending powers of s) as the run realises it
// at sampleTime (s, > 0) with `outputs` outputs: empty when it can be realised
// (TrvTransferFunctionProblem finds nothing) and its discrete system holds only finite
// numbers no larger than kTrvLargestLoopValue, else the reason it cannot be simulated.
std::string TrvCheckSimulatable(const TrvMatrix& table, double sampleTime, int outputs);
