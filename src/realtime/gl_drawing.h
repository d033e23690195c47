// The tracking display on the current OpenGL context: immediate-mode primitives and GLUT
// bitmap fonts. Needs a window's context; text also needs GLUT, which EnableText prepares.
#pragma once

#include "realtime/display_drawing.h"

class TrvGLDrawing : public TrvDisplayDrawing {
 public:
  // Prepares the GLUT fonts once per process (and keeps the window's OpenGL driver loaded).
  // GLUT ends the process when it cannot reach the X display, so call it only once a window
  // is open. True when text can be drawn.
  static bool EnableText();
  static bool TextEnabled();

  void SetColor(float red, float green, float blue, float alpha = 1.0f) override;
  void SetLineWidth(float width) override;
  void PushTransform() override;
  void PopTransform() override;
  void Translate(float x, float y) override;
  void Scale(float sx, float sy) override;
  void Rotate(float degrees) override;
  void Line(float x0, float y0, float x1, float y1) override;
  void Lines(const TrvPoint* points, int count) override;
  void LineStrip(const TrvPoint* points, int count, bool closed) override;
  // One strip, shaded smoothly from point to point.
  void FadingLineStrip(const TrvPoint* points, int count, float red, float green, float blue,
                       float endLevel) override;
  void Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) override;
  void FilledPolygon(const TrvPoint* points, int count) override;
  void OutlinedPolygon(const TrvPoint* points, int count) override;
  void FilledRectangle(float x0, float y0, float x1, float y1) override;
  void OutlinedRectangle(float x0, float y0, float x1, float y1) override;
  // Nothing is drawn, and the width is 0, before EnableText has succeeded.
  void Text(float x, float y, const std::string& text, TrvFont font) override;
  int TextWidth(const std::string& text, TrvFont font) const override;

  void EnableBlending() override;
  void SetPixelProjection(float width, float height) override;
  void ClearFrame() override;
  void BeginFrame() override;
  void EndFrame() override;
};
