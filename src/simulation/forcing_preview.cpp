#include "simulation/forcing_preview.h"

#include <algorithm>
#include <cmath>

#include "experiment/general_settings.h"
#include "numerics/matrix.h"
#include "simulation/runtime_state.h"

namespace {

// The path is drawn in this many stretches of falling opacity.
const int kFadeSteps = 8;
// Opacity of the last stretch; the first is opaque, the target's own colour.
const float kLastAlpha = 0.15f;
// Pixels between the end of the longest one-axis path and the window's edge.
const float kEdgeGap = 20.0f;

}  // namespace

void TrvForcingPreview::Set(double previewTime, double samplePeriod, const TrvMatrix* sinesX,
                            const TrvMatrix* sinesY) {
  previewTime_ = 0.0;
  const TrvMatrix* tables[2] = {sinesX, sinesY};
  for (int axis = 0; axis < 2; ++axis) {
    sines_[axis].reset();
    if (tables[axis] == nullptr || !tables[axis]->IsValid()) continue;
    sines_[axis].reset(new TrvFunctionSineSum());
    sines_[axis]->SetFromMatrix(*tables[axis]);
  }
  if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod)) return;
  if (!(previewTime > 0.0) || !std::isfinite(previewTime)) return;
  samplePeriod_ = samplePeriod;
  previewTime_ = previewTime;
}

double TrvForcingPreview::ValueAt(int axis, double t) const {
  if (axis < 0 || axis > 1 || !sines_[axis] || t < 0.0) return 0.0;
  // Through single precision, as the loop hands the forcing value to the display.
  return static_cast<double>(static_cast<float>(sines_[axis]->Evaluate(t)));
}

float TrvForcingPreview::TimeScale(float length) {
  return std::max(0.0f, length / 2.0f - kEdgeGap) /
         static_cast<float>(TrvGeneralSettings::kMaxPreviewTime);
}

void TrvForcingPreview::Draw(const TrvRuntimeState& state, TrvDrawing& drawing,
                             const TrvPreviewGeometry& g) {
  if (!IsActive() || (!g.hasX && !g.hasY)) return;
  const double wanted = std::ceil(previewTime_ / samplePeriod_ - 1e-9);
  const int steps = static_cast<int>(std::min<double>(kMaxPoints, std::max(1.0, wanted)));
  const double step = previewTime_ / steps;
  const double now = state.GetForcingTime();
  const TrvMatrix& gains = state.ForcingGains();
  const float upward = TimeScale(g.height);
  const float rightward = TimeScale(g.width);

  points_[0] = {g.targetX, g.targetY};
  for (int i = 1; i <= steps; ++i) {
    const double ahead = i * step;
    float x = g.centreX;
    float y = g.centreY;
    if (g.hasX) x += static_cast<float>(ValueAt(0, now + ahead) * gains.At(0, 0)) * g.scaleX;
    if (g.hasY) y += static_cast<float>(ValueAt(1, now + ahead) * gains.At(0, 1)) * g.scaleY;
    if (!g.hasY) y = g.targetY + static_cast<float>(ahead) * upward;
    if (!g.hasX) x = g.targetX + static_cast<float>(ahead) * rightward;
    points_[i] = {x, y};
  }

  drawing.SetLineWidth(1.0f);
  for (int piece = 0; piece < kFadeSteps; ++piece) {
    const int first = piece * steps / kFadeSteps;
    const int last = (piece + 1) * steps / kFadeSteps;
    if (last <= first) continue;
    const float alpha = 1.0f - (1.0f - kLastAlpha) * piece / (kFadeSteps - 1);
    drawing.SetColor(1.0f, 1.0f, 1.0f, alpha);
    drawing.LineStrip(points_ + first, last - first + 1, false);
  }
}
