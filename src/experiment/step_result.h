// One finished step-response run: how hard the step was and how long the subject took.
#pragma once

#include "numerics/object.h"

class TrvStepResult : public TrvObject {
 public:
  TrvStepResult() = default;
  TrvStepResult(double horizontal, double vertical, double seconds)
      : horizontalDifficulty(horizontal), verticalDifficulty(vertical), time(seconds) {}

  double horizontalDifficulty = 0.0;  // Fitts' index of difficulty, bits
  double verticalDifficulty = 0.0;    // bits
  double time = 0.0;                  // duration of the step run, s
};
