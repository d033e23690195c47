/*
 * Gives a step's difficulty in bits from target width and distance; width 2 at distance -8 gives
 * 3, since only the distance's magnitude counts.
 */
#include "app/step_difficulty.h"

#include <cmath>

double TrvStepDifficulty(double targetSize, double distance) {
  return -std::log10((targetSize * 0.5) / std::fabs(distance)) / std::log10(2.0);
}
