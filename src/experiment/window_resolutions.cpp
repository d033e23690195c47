/*
 * Maps a resolution index to its size and a stored width back to an index, using the table's
 * descending widths.
 */
#include "experiment/window_resolutions.h"

const TrvWindowResolution kTrvWindowResolutions[kTrvWindowResolutionCount] = {
    {1280, 1024}, {1280, 1024}, {1024, 768}, {800, 600}, {640, 480}, {320, 240}};

bool TrvWindowResolutionAt(int index, int& width, int& height) {
  if (index < 0 || index >= kTrvWindowResolutionCount) return false;
  // The outputs are written only for a valid index.
  width = kTrvWindowResolutions[index].width;
  height = kTrvWindowResolutions[index].height;
  return true;
}

int TrvWindowResolutionIndexOf(int windowWidth) {
  // Index 0 and 1 are the same size; only a wider window shows as 0.
  if (windowWidth > kTrvWindowResolutions[1].width) return 0;
  // A width of 900 is above 800 but not 1024, so index 3 matches and 2 is returned.
  for (int index = 2; index < kTrvWindowResolutionCount; ++index) {
    if (windowWidth > kTrvWindowResolutions[index].width) return index - 1;
  }
  return kTrvWindowResolutionCount - 1;
}
