// Uniform random numbers in [0, 1) from the universal generator of Marsaglia and Zaman (two seeds,
// a lagged table of 97 values), so that forcing-function phases are reproducible everywhere.
#pragma once

#include "numerics/array.h"
#include "numerics/object.h"

class TrvRandomGenerator : public TrvObject {
 public:
  // seed1 in 0..31328, seed2 in 0..30081; other seeds leave the generator uninitialised.
  TrvRandomGenerator(int seed1, int seed2);

  // Fills the table from the two seeds; false (with two message lines) for seeds out of range.
  bool Init(int seed1, int seed2);
  bool IsInitialised() const { return initialised_; }
  // Overwrites every element with the next uniform numbers in [0, 1), in index order. An
  // uninitialised generator writes a message and leaves the array unchanged.
  void Generate(TrvArray& values);
  // Generate, then maps every element x to a + x * (b - a).
  void GenerateRange(TrvArray& values, double a, double b);
  // A new generator (caller owns) seeded from the calendar clock.
  static TrvRandomGenerator* CreateTimeSeeded();
  // The seeds CreateTimeSeeded derives from a calendar time in seconds.
  static void TimeSeeds(long long seconds, int& seed1, int& seed2);

 private:
  double Next();

  double u_[98] = {};  // u_[1..97], as in the published formulation
  double c_ = 362436.0 / 16777216.0;
  double cd_ = 7654321.0 / 16777216.0;
  double cm_ = 16777213.0 / 16777216.0;
  int i97_ = 97;
  int j97_ = 33;
  bool initialised_ = false;
};
