// When the tracking display's next frame is drawn in the one-thread loop. Frames keep a
// grid of due times one frame period apart, so a frame held back to let a sample go first
// does not slow the frame rate the subject sees. A due frame is held back while it would
// still be drawing when the next sample is due, unless a sample was just taken (it then has
// the whole sample period). A loop that fell a whole period or more behind skips those frames
// instead of drawing them in a burst, and counts them.
#pragma once

class TrvFrameSchedule {
 public:
  // Starts the grid at `now` (s, on the loop's clock): the first frame is due at once, the
  // next ones every `period` seconds (> 0) after it. The skipped count goes on.
  void Start(double now, double period);
  // Seconds from `now` until the next frame is due (0 or less: due).
  double DueIn(double now) const { return due_ - now; }
  // Whether to draw now: the frame is due, and a sample was just taken or a frame started now
  // needs less than `sampleDueIn` seconds (the time to the next sample) by `frameNeeds`.
  bool ShouldDraw(double now, bool justSampled, double sampleDueIn, double frameNeeds) const;
  // A frame was drawn, starting at `now`: the next is due one period after this one was; due
  // times `now` has already passed are skipped.
  void Drawn(double now);
  // Frames skipped since the schedule was made.
  long Skipped() const { return skipped_; }

 private:
  double period_ = 0.1;
  double due_ = 0.0;
  long skipped_ = 0;
};
