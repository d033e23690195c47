// The target's path ahead in a pursuit display with preview: the forcing function's sines of
// each axis, evaluated afresh every frame from now to now + the preview time (each sine once
// per frame, then stepped along the path by rotation, which costs no further sine), drawn as a thin
// line from the target that fades towards its end. One axis: the path against a time axis
// across the screen's other direction (time runs upwards for the horizontal axis, to the right
// for the vertical one); two axes: the future positions themselves. Drawing reads the state and
// never writes it, so a run logs the same rows with and without preview.
#pragma once

#include <vector>

#include "simulation/drawing.h"

class TrvMatrix;
class TrvRuntimeState;

// Where the task display stands, in window pixels.
struct TrvPreviewGeometry {
  float centreX = 0.0f, centreY = 0.0f;  // window centre
  float scaleX = 1.0f, scaleY = 1.0f;    // pixels per unit of position
  float width = 0.0f, height = 0.0f;     // window size
  float targetX = 0.0f, targetY = 0.0f;  // target centre as drawn
  bool hasX = false, hasY = false;       // axes drawn
};

class TrvForcingPreview {
 public:
  // Points of the longest path drawn; a finer sample time is drawn at a coarser step.
  static const int kMaxPoints = 256;

  // previewTime and samplePeriod in s; the sine tables (amplitude, frequency [rad/s], phase
  // [rad] per row) of the horizontal and vertical axes, null for an axis without them. Copies
  // the sines; allocates, so it is called once per run set-up. A preview time that is not
  // positive, or a sample period that is not, turns the preview off.
  void Set(double previewTime, double samplePeriod, const TrvMatrix* sinesX,
           const TrvMatrix* sinesY);
  void Clear() { previewTime_ = 0.0; }
  bool IsActive() const { return previewTime_ > 0.0; }
  double GetPreviewTime() const { return previewTime_; }  // s

  // The forcing value of axis 0 (x) or 1 (y) at time t (s) of the forcing function's own time
  // base (t = 0 at the first sample); 0 for t < 0, when the target rests at the centre, and
  // for an axis without sines.
  double ValueAt(int axis, double t) const;

  // Pixels per second of the time axis of a one-axis path in a window of `length` pixels in
  // the time axis's direction: the longest preview reaches from the centre to 20 pixels short
  // of the edge, so the path scrolls at one speed whatever the preview time.
  static float TimeScale(float length);

  // Draws the path for the state's current forcing time, in the target's colour. Allocates
  // nothing.
  void Draw(const TrvRuntimeState& state, TrvDrawing& drawing, const TrvPreviewGeometry& g);

 private:
  // Sets every sine to its value at t, for NextValue to step from.
  void StartAt(double t);
  double NextValue(int axis);

  // One sine of an axis: a sin(w t + phase), and the rotation by w over one step of the path.
  struct Sine {
    double amplitude = 0.0;
    double frequency = 0.0;  // rad/s
    double phase = 0.0;      // rad
    double stepCos = 1.0;
    double stepSin = 0.0;
    double sin = 0.0;  // along the path while drawing
    double cos = 1.0;
  };
  std::vector<Sine> sines_[2];  // empty: the axis has no sines
  int steps_ = 1;               // of the path, up to kMaxPoints
  double previewTime_ = 0.0;
  double samplePeriod_ = 0.02;
  TrvPoint points_[kMaxPoints + 1];
};
