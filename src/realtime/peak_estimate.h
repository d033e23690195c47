// How large a recurring delay gets (a sleep's lateness on waking, the drawing time of a frame):
// the estimate rises at once to every larger value and sinks back slowly, so a quiet stretch
// does not forget the last spike, and a spike long past does not weigh on forever.
#pragma once

class TrvPeakEstimate {
 public:
  // initial, floor, ceiling in the unit of the values (seconds here); decay 0..1 is the share
  // of the distance to the floor given up with every new value.
  TrvPeakEstimate(double initial, double floor, double ceiling, double decay);

  void Add(double value);
  double Value() const { return value_; }

 private:
  double value_;
  double floor_;
  double ceiling_;
  double decay_;
};
