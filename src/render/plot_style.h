// How the points of a plot page are drawn: joined by lines, as markers only, as a
// staircase (spectral densities), or in two panes with error bars (frequency responses).
#pragma once

enum class TrvPlotStyle {
  kLines,
  kMarkers,
  kStaircase,
  kTwoPane,  // with 4 x 4 markers on every point
  kTwoPaneNoMarkers,
};
