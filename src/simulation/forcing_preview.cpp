#include "simulation/forcing_preview.h"

#include <algorithm>
#include <cmath>

#include "experiment/general_settings.h"
#include "numerics/matrix.h"
#include "signals/sine_column.h"
#include "simulation/runtime_state.h"

namespace {

// Brightness of the last stretch; the first has the target's own colour.
const float kLastLevel = 0.15f;
// Pixels between the end of the longest one-axis path and the window's edge.
const float kEdgeGap = 20.0f;

}  // namespace

void TrvForcingPreview::Set(double previewTime, double samplePeriod, const TrvMatrix* sinesX,
                            const TrvMatrix* sinesY) {
  previewTime_ = 0.0;
  const TrvMatrix* tables[2] = {sinesX, sinesY};
  for (int axis = 0; axis < 2; ++axis) {
    sines_[axis].clear();
    const TrvMatrix* table = tables[axis];
    if (table == nullptr || !table->IsValid() || table->Cols() != TrvSineColumn::kCount) continue;
    for (int r = 0; r < table->Rows(); ++r) {
      Sine sine;
      sine.amplitude = table->At(r, TrvSineColumn::kAmplitude);
      sine.frequency = table->At(r, TrvSineColumn::kFrequency);
      sine.phase = table->At(r, TrvSineColumn::kPhase);
      sines_[axis].push_back(sine);
    }
  }
  if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod)) return;
  if (!(previewTime > 0.0) || !std::isfinite(previewTime)) return;
  samplePeriod_ = samplePeriod;
  previewTime_ = previewTime;
  const double wanted = std::ceil(previewTime_ / samplePeriod_ - 1e-9);
  steps_ = static_cast<int>(std::min<double>(kMaxPoints, std::max(1.0, wanted)));
  const double step = previewTime_ / steps_;
  for (std::vector<Sine>& axis : sines_) {
    for (Sine& sine : axis) {
      sine.stepCos = std::cos(sine.frequency * step);
      sine.stepSin = std::sin(sine.frequency * step);
    }
  }
}

double TrvForcingPreview::ValueAt(int axis, double t) const {
  if (axis < 0 || axis > 1 || t < 0.0) return 0.0;
  double sum = 0.0;
  for (const Sine& sine : sines_[axis])
    sum += sine.amplitude * std::sin(sine.frequency * t + sine.phase);
  // Through single precision, as the loop hands the forcing value to the display.
  return static_cast<double>(static_cast<float>(sum));
}

// The axis's forcing value at the current point of the path, then one step further along it.
double TrvForcingPreview::NextValue(int axis) {
  double sum = 0.0;
  for (Sine& sine : sines_[axis]) {
    sum += sine.amplitude * sine.sin;
    const double s = sine.sin * sine.stepCos + sine.cos * sine.stepSin;
    sine.cos = sine.cos * sine.stepCos - sine.sin * sine.stepSin;
    sine.sin = s;
  }
  return sum;
}

void TrvForcingPreview::StartAt(double t) {
  for (std::vector<Sine>& axis : sines_) {
    for (Sine& sine : axis) {
      sine.sin = std::sin(sine.frequency * t + sine.phase);
      sine.cos = std::cos(sine.frequency * t + sine.phase);
    }
  }
}

float TrvForcingPreview::TimeScale(float length) {
  return std::max(0.0f, length / 2.0f - kEdgeGap) /
         static_cast<float>(TrvGeneralSettings::kMaxPreviewTime);
}

void TrvForcingPreview::Draw(const TrvRuntimeState& state, TrvDrawing& drawing,
                             const TrvPreviewGeometry& g) {
  if (!IsActive() || (!g.hasX && !g.hasY)) return;
  const int steps = steps_;
  const double step = previewTime_ / steps;
  const double now = state.GetForcingTime();
  const TrvMatrix& gains = state.ForcingGains();
  const float upward = TimeScale(g.height);
  const float rightward = TimeScale(g.width);

  points_[0] = {g.targetX, g.targetY};
  StartAt(now + step);
  for (int i = 1; i <= steps; ++i) {
    const double ahead = i * step;
    // Before the run the target rests at the centre.
    const bool started = now + ahead >= 0.0;
    const double fx = NextValue(0);
    const double fy = NextValue(1);
    float x = g.centreX;
    float y = g.centreY;
    if (g.hasX && started) x += static_cast<float>(fx * gains.At(0, 0)) * g.scaleX;
    if (g.hasY && started) y += static_cast<float>(fy * gains.At(0, 1)) * g.scaleY;
    if (!g.hasY) y = g.targetY + static_cast<float>(ahead) * upward;
    if (!g.hasX) x = g.targetX + static_cast<float>(ahead) * rightward;
    points_[i] = {x, y};
  }

  drawing.SetLineWidth(1.0f);
  // Faded towards the black background rather than blended into it: the same look, and
  // one strip that a software rasteriser draws as fast as an unshaded one.
  drawing.FadingLineStrip(points_, steps + 1, 1.0f, 1.0f, 1.0f, kLastLevel);
}
