// The columns of a forcing-function sine table, one row per sine: made by the generator, kept
// in the experiment, read by the loop, the analysis, the views, the exports and the command line.
#pragma once

namespace TrvSineColumn {
enum Index : int {
  kAmplitude = 0,  // units
  kFrequency = 1,  // omega, rad/s
  kPhase = 2,      // rad
};
constexpr int kCount = 3;
}  // namespace TrvSineColumn
