// Clocks of the tracking run. Every periodic activity of the real-time loop (sample, frame,
// event poll) keeps its own timer and fires when its accumulated time reaches its period.
#pragma once

#include <cstdint>

// Timer interface; the base does nothing so that a missing clock never fires anything.
class TrvAbstractTimer {
 public:
  virtual ~TrvAbstractTimer() = default;
  virtual double Now() { return 0; }
  virtual double Elapsed() { return 0; }
  virtual bool Tick(double /*period*/) { return false; }
  virtual void Reset() {}
};

// A timer on the monotonic high-resolution clock (nanosecond counts).
class TrvTimer : public TrvAbstractTimer {
 public:
  TrvTimer();
  ~TrvTimer() override = default;

  // Counter reading in seconds on the counter's own time base.
  double Now() override;
  // Seconds since the previous Elapsed or Reset (since the counter's origin the first time).
  double Elapsed() override;
  // Accumulates Elapsed; true once at least `period` seconds (> 0 to be meaningful) have
  // accumulated. The excess is dropped, so the next firing is one full period later.
  bool Tick(double period) override;
  // Restarts the interval measured by Elapsed; the accumulator keeps its value.
  void Reset() override;

  int64_t Frequency() const { return frequency_; }
  double Accumulator() const { return accumulator_; }
  // The accumulator plus the time since the last reading: what Tick would add up to now.
  double AccumulatedNow() const;

 protected:
  // Raw counter; tests substitute a scripted clock.
  virtual int64_t ReadCounter() const;

 private:
  int64_t frequency_;
  int64_t current_ = 0;
  int64_t previous_ = 0;
  double accumulator_ = 0;
};
