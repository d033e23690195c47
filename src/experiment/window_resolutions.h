// The tracking-window sizes offered for a windowed run, largest first, and which of them a
// stored window width shows as.
#pragma once

struct TrvWindowResolution {
  int width;   // pixels
  int height;  // pixels
};
// 1280x1024 (twice: the first stands for any wider window), 1024x768, 800x600, 640x480,
// 320x240.
constexpr int kTrvWindowResolutionCount = 6;
extern const TrvWindowResolution kTrvWindowResolutions[kTrvWindowResolutionCount];

// Size of resolution index 0..5; false for another index.
bool TrvWindowResolutionAt(int index, int& width, int& height);
// The index that shows a stored window width: the smallest offered size at least as wide,
// 0 for a wider window, 5 for a narrower one.
int TrvWindowResolutionIndexOf(int windowWidth);
