/*
 * Draws the run's progress in the item's own coordinates, so the lengths below count from the
 * item's position and grow with its scale.
 */
#include "realtime/elapsed_time_bar.h"

#include "simulation/drawing.h"
#include "simulation/runtime_state.h"

TrvElapsedTimeBar::TrvElapsedTimeBar() {
  alignment_ = kRightAligned;
}

int TrvElapsedTimeBar::Init(TrvRuntimeState& /*state*/) {
  return 1;
}

int TrvElapsedTimeBar::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  const double elapsed = state.ElapsedRunTime();
  drawing.PushTransform();
  drawing.Translate(x_, y_);
  drawing.Scale(scale_, scale_);

  drawing.SetColor(1.0f, 1.0f, 1.0f);
  drawing.Line(0.0f, 0.0f, width_, 0.0f);
  drawing.Line(width_, height_, 0.0f, height_);

  // Not clamped: a run that overshoots its duration shows it.
  const float fill = static_cast<float>(elapsed / state.GetRunDuration() * width_);
  // At width 200, 15 s of a 60 s run give a fill of 50. The bar stays clear of the white lines at
  // 0 and height_.
  const TrvPoint bar[4] = {
      {0.0f, 2.0f}, {fill, 2.0f}, {fill, height_ - 1.0f}, {0.0f, height_ - 1.0f}};
  drawing.SetColor(1.0f, 0.0f, 0.0f);
  drawing.FilledPolygon(bar, 4);

  drawing.SetColor(1.0f, 1.0f, 1.0f);
  // A factor of 100 cuts to two decimals without rounding: 12.347 shows as 12.34.
  drawing.Text(0.0f, -12.0f, NumberText(elapsed, 100.0), TrvFont::Helvetica12);
  drawing.PopTransform();
  return 1;
}
