/*
 * Fallback shading for surfaces that can only draw plain segments.
 */
#include "simulation/drawing.h"

TrvDrawing::~TrvDrawing() = default;

void TrvDrawing::FadingLineStrip(const TrvPoint* points, int count, float red, float green,
                                 float blue, float endLevel) {
  if (points == nullptr || count < 2) return;
  for (int i = 0; i + 1 < count; ++i) {
    // For 3 points and endLevel 0.15 the two segments get levels 1 and 0.575, so the last one
    // stops short of endLevel.
    const float level = 1.0f - (1.0f - endLevel) * static_cast<float>(i) / (count - 1);
    SetColor(red * level, green * level, blue * level);
    Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  }
}
