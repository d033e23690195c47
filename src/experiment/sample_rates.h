// The system and graphics frequencies offered for an experiment, and the sample (or frame)
// time stored for each, so that every front end offers and reads back the same list.
#pragma once

#include <string>

// An offered frequency and the time stored for it (s; 75 Hz stores 0.01333).
struct TrvSampleRate {
  double hertz;
  double period;
};
// Fastest first: 100, 80, 75, 50, 35, 25, 20, 10 and 5 Hz.
constexpr int kTrvSampleRateCount = 9;
extern const TrvSampleRate kTrvSampleRates[kTrvSampleRateCount];

// The sample time stored for an offered rate; 0 when hertz is not one of them.
double TrvSamplePeriodOf(double hertz);
// The period (s) of rate index 0..8; 0 for any other index.
double TrvSamplePeriodAt(int index);
// The rate a stored period shows as: the first index whose period it does not exceed, 8 for
// any larger period.
int TrvSampleRateIndexOf(double period);
// The offered rates for a message, fastest first: "100 80 75 50 35 25 20 10 5".
std::string TrvSampleRateList();
