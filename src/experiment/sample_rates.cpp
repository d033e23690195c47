/*
 * Looks up one fixed table by frequency, by index or by stored period.
 */
#include "experiment/sample_rates.h"

#include "numerics/number_format.h"

// Periods must stay ascending, because TrvSampleRateIndexOf takes the first one that is large
// enough.
const TrvSampleRate kTrvSampleRates[kTrvSampleRateCount] = {
    {100, 0.01}, {80, 0.0125}, {75, 0.01333}, {50, 0.02}, {35, 0.0286},
    {25, 0.04},  {20, 0.05},   {10, 0.1},     {5, 0.2}};

double TrvSamplePeriodOf(double hertz) {
  for (const TrvSampleRate& rate : kTrvSampleRates) {
    if (rate.hertz == hertz) return rate.period;
  }
  return 0.0;
}

double TrvSamplePeriodAt(int index) {
  return index >= 0 && index < kTrvSampleRateCount ? kTrvSampleRates[index].period : 0.0;
}

std::string TrvSampleRateList() {
  std::string list;
  for (const TrvSampleRate& rate : kTrvSampleRates) {
    list += (list.empty() ? "" : " ") + TrvFormatDouble(rate.hertz);
  }
  return list;
}

int TrvSampleRateIndexOf(double period) {
  // The last entry is left out as the fallback for longer periods. A period of 0.03 exceeds 0.0286
  // and gives index 5 (25 Hz).
  for (int index = 0; index < kTrvSampleRateCount - 1; ++index) {
    if (period <= kTrvSampleRates[index].period) return index;
  }
  return kTrvSampleRateCount - 1;
}
