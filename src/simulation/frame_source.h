// Whatever runs an experiment once and hands back its logged frame: the real-time engine
// with a subject at the window, the simulated subject, or a script in a test. The
// controller folds and analyses the frame the same way whichever source made it.
#pragma once

#include <string>

#include "experiment/limit_count.h"

class TrvExperimentSettings;
class TrvMatrix;

class TrvFrameSource {
 public:
  virtual ~TrvFrameSource() = default;

  // One run of experiment. Returns the trimmed frame (one row per sample of the 13 logged
  // columns), owned by the source and valid until its next run or its end; null when the run
  // did not take place, with the reason in GetRunError.
  virtual const TrvMatrix* RunExperiment(TrvExperimentSettings* experiment) = 0;
  // Elapsed run time of the last run, s (pauses and count-down excluded).
  virtual double GetRunSeconds() const = 0;
  // Why the last run did not take place; empty after a run that did.
  virtual std::string GetRunError() const = 0;
  // The samples of the returned frame that found the input device at its limit, counted as
  // the run went; not known (the default) for a source that does not count them.
  virtual TrvRunLimitCount GetLimitCount() const { return TrvRunLimitCount(); }
};
