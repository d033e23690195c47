// The columns of a forcing-function sine table, one row per sine, as the analysis results,
// the views, the exports and the command line read them.
#pragma once

namespace TrvSineColumn {
enum Index : int {
  kAmplitude = 0,  // units
  kFrequency = 1,  // omega, rad/s
  kPhase = 2,      // rad
};
constexpr int kCount = 3;
}  // namespace TrvSineColumn
