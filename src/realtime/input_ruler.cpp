/*
 * Shows the raw device value and the processed input on one pixel scale. Init turns the item's
 * size, tick count and device limits into the measures that Draw uses, so it has to run after
 * these and the orientation are set, and again when they change. Draw lays everything out as a
 * horizontal ruler and leaves the turning to the transform.
 */
#include "realtime/input_ruler.h"

#include <cmath>

#include "experiment/device_index.h"
#include "simulation/drawing.h"
#include "simulation/runtime_state.h"

TrvInputRuler::TrvInputRuler() {
  alignment_ = kCentred;
}

void TrvInputRuler::SetHorizontal(bool horizontal) {
  horizontal_ = horizontal;
  if (!horizontal) alignment_ = kRightCentred;
}

int TrvInputRuler::ActiveDevice(const TrvRuntimeState& state) {
  return TrvDeviceIndexOf(state.GetDeviceMask());
}

int TrvInputRuler::Init(TrvRuntimeState& state) {
  // The short ticks plus the centre and far-end lines make tickCount_ + 2 steps: 8 ticks on a
  // width of 200 are 20 pixels apart, with the centre line at step 5.
  tickSpacing_ = width_ / static_cast<float>(tickCount_ + 2);
  centre_ = width_ / 2.0f;
  halfHeight_ = height_ / 2.0f;
  quarterHeight_ = height_ / 4.0f;
  markerHalfWidth_ = 3.0f;
  markerHeight_ = 5.0f;
  // This range applies when no device is selected.
  double minimum = -10.0;
  double maximum = 10.0;
  const int device = ActiveDevice(state);
  if (device >= 0) {
    const TrvMatrix& limits = state.DeviceLimits(device);
    minimum = limits.At(0, Axis());
    maximum = limits.At(1, Axis());
  }
  // The width spans the whole range: 400 pixels for -10 to 10 give 20 per unit. The absolute value
  // keeps the scale positive if the limits come in reverse order.
  pixelsPerUnit_ = static_cast<float>(std::fabs(width_ / (maximum - minimum)));
  return 1;
}

int TrvInputRuler::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  const int mask = state.GetDimensionMask();
  const bool shown = mask == TrvDimension::kBoth ||
                     (mask == TrvDimension::kHorizontal && horizontal_) ||
                     (mask == TrvDimension::kVertical && !horizontal_);
  // Hidden still counts as drawn, because any other result would make the display list stop before
  // the later items.
  if (!shown) return 1;

  const int device = ActiveDevice(state);
  const float raw = device >= 0 ? static_cast<float>(state.RawInput(device).At(0, Axis())) : 0.0f;
  const float input = static_cast<float>(state.InputPosition().At(0, Axis()));
  // Zero lies at the centre whatever the limits are, and nothing is clamped: at 20 pixels per unit
  // and centre 200, a raw value of 3 lands at 260.
  const float r = centre_ + raw * pixelsPerUnit_;
  const float u = centre_ + input * pixelsPerUnit_;
  const float q = quarterHeight_;
  const float h2 = halfHeight_;

  drawing.PushTransform();
  drawing.Translate(x_, y_);
  drawing.Scale(scale_, scale_);
  // Issued last, the rotation reaches the points first, so the ruler turns about its own origin
  // before it is scaled and moved.
  if (!horizontal_) drawing.Rotate(90.0f);

  if (showBar_) {
    const TrvPoint bar[4] = {{r, q}, {centre_, q}, {centre_, q + h2}, {r, q + h2}};
    drawing.SetColor(0.5f, 0.5f, 0.5f);
    drawing.FilledPolygon(bar, 4);
  }

  // Full-height lines at both ends and the centre, short ticks between them.
  drawing.SetColor(1.0f, 1.0f, 1.0f);
  drawing.Line(0.0f, 0.0f, 0.0f, height_);
  int step = 1;
  for (int side = 0; side < 2; ++side) {
    // step runs on across both sides, so the second side continues after the centre line. The tick
    // count must be even for that line to fall on centre_.
    for (int i = 0; i < tickCount_ / 2; ++i, ++step) {
      const float tx = step * tickSpacing_;
      drawing.Line(tx, q, tx, q + h2);
    }
    const float tx = step * tickSpacing_;
    drawing.Line(tx, 0.0f, tx, height_);
    ++step;
  }

  drawing.Triangle({r, q}, {r - markerHalfWidth_, q - markerHeight_},
                   {r + markerHalfWidth_, q - markerHeight_});
  drawing.Triangle({r, q + h2}, {r - markerHalfWidth_, q + h2 + markerHeight_},
                   {r + markerHalfWidth_, q + h2 + markerHeight_});

  const float e = h2 / 2.0f;
  drawing.SetColor(0.75f, 0.75f, 0.75f);
  // Two triangles sharing the vertical diagonal form the diamond: at height 40 it spans y 10 to 30
  // and reaches 10 pixels to each side of u.
  drawing.Triangle({u, q}, {u - e, q + e}, {u, q + h2});
  drawing.Triangle({u, q + h2}, {u + e, q + e}, {u, q});
  drawing.PopTransform();
  return 1;
}
