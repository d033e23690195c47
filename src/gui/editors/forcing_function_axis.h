// What the forcing-function editor does with one axis of the forcing-function settings: copy
// it between the editor's working copy and the experiment, and count the sines that fit.
#pragma once

class TrvForcingFunctionSettings;

// Shaping, seed, sine table and multiples of axis (0, 1), from one settings object to another.
void TrvCopyForcingAxis(const TrvForcingFunctionSettings& from, TrvForcingFunctionSettings& to,
                        int axis);

// The most sines, up to count, whose highest prime multiple over T (s) stays below half the
// samples of the window: a bin at or above it lies beyond the Nyquist frequency and cannot be
// analysed.
int TrvFittingSineCount(const TrvForcingFunctionSettings& forcing, int axis, double T, int samples,
                        int count);
