/*
 * Each new value first lets the estimate sink, then lifts it if larger, within floor and ceiling.
 */
#include "realtime/peak_estimate.h"

#include <algorithm>

TrvPeakEstimate::TrvPeakEstimate(double initial, double floor, double ceiling, double decay)
    : value_(initial), floor_(floor), ceiling_(ceiling), decay_(decay) {}

void TrvPeakEstimate::Add(double value) {
  // With floor 0 and decay 0.1, an estimate of 10 sinks to 9, so adding 5 leaves 9.
  const double sunk = value_ - (value_ - floor_) * decay_;
  value_ = std::min(ceiling_, std::max({floor_, sunk, value}));
}
