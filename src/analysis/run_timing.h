// How evenly a run was sampled, from its logged time column alone, so it works on any saved
// file: the analysis assumes samples one sample period apart, and a loaded machine makes the
// loop's sample timer fire late (the excess of a late period is dropped, so the run's rows
// then span more time than they should, and the sines leave their bins).
#pragma once

#include <string>

class TrvMatrix;

struct TrvRunTiming {
  bool valid = false;            // two or more rows, a positive sample period, finite times
  int logged = 0;                // rows of the table
  long long expected = 0;        // samples the rows' time span holds at the sample period
  double samplePeriod = 0.0;     // s
  double meanInterval = 0.0;     // s, between successive rows
  double meanError = 0.0;        // (meanInterval - samplePeriod) / samplePeriod
  double intervalSd = 0.0;       // s, sample standard deviation of the intervals
  double p99Deviation = 0.0;     // s, 99th percentile of |interval - samplePeriod|
  double maxDeviation = 0.0;     // s, largest |interval - samplePeriod|
  int late = 0;                  // intervals longer than the sample period by more than 1 ms
  double lateFraction = 0.0;     // late / intervals
  long long lost = 0;            // samples the time span holds beyond the rows (expected - logged)
  int backward = 0;              // intervals in which the time went back
  double largestBackStep = 0.0;  // s, the largest of those steps back
  int nonFiniteRow = -1;         // first row whose time is not a finite number, or -1

  // The mean is more than 0.5 % off, more than 1 % of the samples are late, a sample was
  // lost or the time went back.
  bool IsOff() const;
};

// The timing of the rows of raw data (column 0: time in seconds) at the given sample period.
TrvRunTiming TrvComputeRunTiming(const TrvMatrix& rawData, double samplePeriod);

// "timing: ..." in one line, without a line end; for a table without a usable time column
// "timing: not enough logged samples", or which row's time is not a finite number.
std::string TrvRunTimingLine(const TrvRunTiming& timing);
// "WARNING: ..." in one line when the timing is off or a time is not finite, else empty.
std::string TrvRunTimingWarning(const TrvRunTiming& timing);
