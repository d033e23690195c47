// The task display of a TrvSystem: target, cursor, predictor mark and task description.
#include <algorithm>
#include <cmath>

#include "simulation/drawing.h"
#include "simulation/forcing_preview.h"
#include "simulation/runtime_state.h"
#include "simulation/system.h"

namespace {

// Width of a Helvetica 12 character assumed when centring the description, pixels.
const double kNameCharacterWidth = 5.75;
// The cursor is kept this many pixels inside the window so it never disappears off screen.
const float kEdgeMargin = 2.0f;

float Clamp(float value, float low, float high) {
  return std::min(std::max(value, low), high);
}

// Row `row` of an axis's output column, 0 when the column is shorter.
double OutputRow(const TrvRuntimeState& state, int axis, int row) {
  const TrvMatrix& output = state.ControlledElementOutput(axis);
  return row < output.Rows() ? output.At(row, 0) : 0.0;
}

// Sum of predictor gain i times output row i, i = 1..order.
double PredictorSum(const TrvRuntimeState& state, int axis, int order) {
  const TrvMatrix& gains = state.PredictorGains();
  double sum = 0.0;
  for (int i = 1; i <= order && i < gains.Rows(); ++i)
    sum += gains.At(i, 0) * OutputRow(state, axis, i);
  return sum;
}

}  // namespace

int TrvSystem::DrawDisplay(TrvRuntimeState& state, TrvDrawing& drawing, DisplayKind kind) {
  const bool hasX = HasDynamics(kTrvAxisX);
  const bool hasY = HasDynamics(kTrvAxisY);
  drawing.PushTransform();
  if (!hasX && !hasY) {
    drawing.PopTransform();
    return 1;
  }

  const float width = static_cast<float>(windowWidth_);
  const float height = static_cast<float>(windowHeight_);
  const float cx = width / 2.0f;
  const float cy = height / 2.0f;
  const float sx = scaleX_;
  const float sy = scaleY_;
  const TrvMatrix& forcing = state.ForcingValues();
  const float fx = hasX ? static_cast<float>(forcing.At(0, 0)) : 0.0f;
  const float fy = hasY ? static_cast<float>(forcing.At(0, 1)) : 0.0f;
  const float yx = hasX ? static_cast<float>(OutputRow(state, kTrvAxisX, 0)) : 0.0f;
  const float yy = hasY ? static_cast<float>(OutputRow(state, kTrvAxisY, 0)) : 0.0f;

  float targetX = cx;
  float targetY = cy;
  float cursorX = cx + yx * sx;
  float cursorY = cy + yy * sy;
  if (kind == DisplayKind::Pursuit) {
    targetX = cx + fx * sx;
    targetY = cy + fy * sy;
  } else if (kind == DisplayKind::CompensatoryFollowing) {
    cursorX = cx + (yx - fx) * sx;
    cursorY = cy + (yy - fy) * sy;
  }
  // In a one-axis display only that axis's coordinate moves.
  if (!hasX) targetX = cursorX = cx;
  if (!hasY) targetY = cursorY = cy;

  // The target's height is scaled with the horizontal scale too, so equal half-sizes give a
  // square on any window shape.
  // Under the target and cursor, so that they stay visible where the path crosses them.
  if (kind == DisplayKind::Pursuit && preview_->IsActive()) {
    TrvPreviewGeometry geometry;
    geometry.centreX = cx;
    geometry.centreY = cy;
    geometry.scaleX = sx;
    geometry.scaleY = sy;
    geometry.width = width;
    geometry.height = height;
    geometry.targetX = targetX;
    geometry.targetY = targetY;
    geometry.hasX = hasX;
    geometry.hasY = hasY;
    preview_->Draw(state, drawing, geometry);
  }

  const float hx = targetHalfX_ * sx;
  const float hy = targetHalfY_ * sx;
  const TrvPoint target[4] = {{targetX - hx, targetY - hy},
                              {targetX - hx, targetY + hy},
                              {targetX + hx, targetY + hy},
                              {targetX + hx, targetY - hy}};
  drawing.SetColor(1.0f, 1.0f, 1.0f);
  drawing.LineStrip(target, 4, true);

  cursorX = Clamp(cursorX, kEdgeMargin, width - kEdgeMargin);
  cursorY = Clamp(cursorY, kEdgeMargin, height - kEdgeMargin);

  const int order = state.GetPredictorOrder();
  if (order >= 0) {
    bool derivativesShown = true;
    if (hasX && order >= state.ControlledElementOutput(kTrvAxisX).Rows()) derivativesShown = false;
    if (hasY && order >= state.ControlledElementOutput(kTrvAxisY).Rows()) derivativesShown = false;
    float dx = 0.0f;
    float dy = 0.0f;
    if (derivativesShown) {
      if (hasX) dx = sx * static_cast<float>(PredictorSum(state, kTrvAxisX, order));
      if (hasY) dy = sy * static_cast<float>(PredictorSum(state, kTrvAxisY, order));
    }
    const float armX = cursorHalfX_ / 2.0f * sx;
    const float armY = cursorHalfY_ / 2.0f * sx;
    const float px = cursorX + dx;
    const float py = cursorY + dy;
    drawing.SetColor(1.0f, 1.0f, 0.0f);
    if (hasX && hasY) {
      drawing.Line(px - armX, py, px + armX, py);
      drawing.Line(px, py - armY, px, py + armY);
    } else if (hasX) {
      drawing.Line(px, cy - armY, px, cy + armY);
    } else {
      drawing.Line(cx - armX, py, cx + armX, py);
    }
  }

  const float armX = cursorHalfX_ * sx;
  const float armY = cursorHalfY_ * sx;
  drawing.SetColor(0.0f, 1.0f, 0.0f);
  if (hasX && hasY) {
    drawing.Line(cursorX - armX, cursorY, cursorX + armX, cursorY);
    drawing.Line(cursorX, cursorY - armY, cursorX, cursorY + armY);
  } else if (hasX) {
    drawing.Line(cursorX, cy - armY, cursorX, cy + armY);
  } else {
    drawing.Line(cx - armX, cursorY, cx + armX, cursorY);
  }
  drawing.PopTransform();
  return 1;
}

int TrvSystem::DrawName(int width, int height, TrvDrawing& drawing) {
  const double length = static_cast<double>(description_.size());
  const double x = std::max(0.0, std::floor((width - kNameCharacterWidth * length) / 2.0));
  const double y = std::floor(height - 20.0);
  drawing.SetColor(1.0f, 1.0f, 1.0f);
  drawing.Text(static_cast<float>(x), static_cast<float>(y), description_, TrvFont::Helvetica12);
  return 1;
}
