/*
 * Measures intervals on the monotonic clock, which setting the system time does not shift; Tick
 * adds them up until a period has passed.
 */
#include "realtime/timer.h"

#include <ctime>

TrvTimer::TrvTimer() : frequency_(1000000000LL) {}

int64_t TrvTimer::ReadCounter() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double TrvTimer::Now() {
  return static_cast<double>(ReadCounter()) / frequency_;
}

double TrvTimer::Elapsed() {
  previous_ = current_;
  current_ = ReadCounter();
  return static_cast<double>(current_ - previous_) / frequency_;
}

bool TrvTimer::Tick(double period) {
  accumulator_ += Elapsed();
  if (accumulator_ >= period) {
    // The excess is dropped: at 0.013 with period 0.01, the next tick still needs a full 0.01.
    accumulator_ = 0;
    return true;
  }
  return false;
}

void TrvTimer::Reset() {
  previous_ = current_;
  current_ = ReadCounter();
}

double TrvTimer::AccumulatedNow() const {
  return accumulator_ + static_cast<double>(ReadCounter() - current_) / frequency_;
}
