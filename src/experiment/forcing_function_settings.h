// Forcing-function settings: per axis (0 horizontal, 1 vertical, 2 depth) the shaping,
// sine count, break frequency and seed, and the generated sine table with its prime
// frequency multiples (file section "<FFS>").
#pragma once

#include <memory>
#include <string>

#include "experiment/owned_table.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/object.h"

class TrvFoFuGenerator;

class TrvForcingFunctionSettings : public TrvObject {
 public:
  static constexpr int kAxes = 3;
  // Program-wide defaults, also used by the "Default" buttons.
  static constexpr int kDefaultSineCount = 10;
  static constexpr int kDefaultFilterType = TrvFilter::kSecondOrderLowPass;
  static constexpr double kDefaultBreakFrequency = 1.0;  // rad/s
  static int DefaultSeed(int axis);                      // 100, 200, 300

  // Seed modes of Regenerate.
  static constexpr int kDefaultSeed = 0;  // restore the axis's default seed
  static constexpr int kStoredSeed = 1;   // keep the stored seed
  static constexpr int kRandomSeed = 2;   // draw a new seed 0..6 from the clock

  // Defaults without any generated table or multiples.
  TrvForcingFunctionSettings();
  TrvForcingFunctionSettings(TrvForcingFunctionSettings&&) = default;
  TrvForcingFunctionSettings& operator=(TrvForcingFunctionSettings&&) = default;

  std::string ToString() const override;
  // Resets every field to its default, then reads the section text.
  void FromString(const std::string& sectionText);

  // Axis arguments outside 0..2 read as defaults (or none) and are ignored by setters.
  int GetFilterType(int axis) const;  // TrvFilter
  void SetFilterType(int axis, int type);
  int GetSineCount(int axis) const;
  void SetSineCount(int axis, int count);
  double GetBreakFrequency(int axis) const;  // rad/s
  void SetBreakFrequency(int axis, double radPerSecond);
  int GetSeed(int axis) const;
  void SetSeed(int axis, int seed);

  // One row per sine: amplitude, frequency (rad/s), phase (rad); none when not generated.
  TrvMatrix* GetSineTable(int axis) const;
  // Takes ownership; a missing or invalid table is disposed of and the old one stays.
  bool SetSineTable(int axis, TrvMatrix* table);
  // The prime multiples of the base frequency, one per sine; none when not generated.
  TrvArray* GetMultiples(int axis) const;
  // Takes ownership; none clears the axis's multiples.
  void SetMultiples(int axis, TrvArray* multiples);

  // Generates the axis's forcing function over the period T (s) and replaces its sine
  // table and multiples. A generation that yields no sines leaves both absent.
  void Regenerate(int axis, double T, int seedMode);
  // Generates all three axes with their stored seeds.
  void RegenerateAll(double T);
  // New random phases for an existing three-column table; amplitudes, frequencies and
  // multiples stay. Nothing changes, not even the seed, when the axis has no such table.
  void RandomisePhases(int axis);

 private:
  static bool ValidAxis(int axis) { return axis >= 0 && axis < kAxes; }
  void StoreGenerated(int axis, TrvFoFuGenerator& generator, double T);

  int filterType[kAxes];
  int sineCount[kAxes];
  double breakFrequency[kAxes];
  int seed[kAxes];
  TrvOwnedMatrix sineTable[kAxes];
  std::unique_ptr<TrvArray> frequencyMultiples[kAxes];
};
