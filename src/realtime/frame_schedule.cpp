#include "realtime/frame_schedule.h"

#include <cmath>

void TrvFrameSchedule::Start(double now, double period) {
  period_ = period > 0.0 ? period : 0.1;
  due_ = now;
}

bool TrvFrameSchedule::ShouldDraw(double now, bool justSampled, double sampleDueIn,
                                  double frameNeeds) const {
  if (now < due_) return false;
  return justSampled || sampleDueIn > frameNeeds;
}

void TrvFrameSchedule::Drawn(double now) {
  due_ += period_;
  if (due_ > now) return;
  // Whole periods missed (a stall, a slow frame): on to the first due time still ahead.
  const double missed = std::floor((now - due_) / period_) + 1.0;
  skipped_ += static_cast<long>(missed);
  due_ += missed * period_;
}
