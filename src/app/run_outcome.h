// How the last run-and-analyse pass of the controller ended, so that a caller can tell a run
// that never started (no display, no window) from one whose frame could not be used.
#pragma once

#include <string>

enum class TrvRunResult {
  kNone,          // no pass yet
  kAnalysed,      // the frame was folded into the experiment and analysed
  kNotStarted,    // the source delivered no frame; nothing changed
  kFrameRefused,  // a frame came back but could not be stored; nothing changed
};

struct TrvRunOutcome {
  TrvRunResult result = TrvRunResult::kNone;
  std::string text;  // the source's error, or what was wrong with the frame; empty when analysed
  // When analysed: the rows of the run's frame and the samples of the measurement window. A
  // run ended early (Escape, or a step reached) logged fewer than expected.
  int loggedSamples = 0;
  int expectedSamples = 0;
  bool EndedEarly() const {
    return result == TrvRunResult::kAnalysed && loggedSamples < expectedSamples;
  }
};
