// A TrvDrawing that keeps what is drawn instead of drawing it, so tests can check the
// display geometry without a window.
#pragma once

#include <string>
#include <vector>

#include "simulation/drawing.h"

struct TrvColor {
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  float alpha = 1.0f;
};

struct TrvRecordedShape {
  enum Kind {
    Line,
    Lines,
    LineStrip,
    ClosedLineStrip,
    Triangle,
    FilledPolygon,
    OutlinedPolygon,
    FilledRectangle,
    OutlinedRectangle,
    Text
  };
  Kind kind;
  TrvColor color;
  std::vector<TrvPoint> points;  // as passed, before any transformation
  std::string text;
  TrvFont font = TrvFont::Helvetica12;
  int depth = 0;  // PushTransform nesting when drawn
};

class TrvRecordingDrawing : public TrvDrawing {
 public:
  void SetColor(float red, float green, float blue, float alpha) override;
  void SetLineWidth(float width) override { lineWidth = width; }
  void PushTransform() override;
  void PopTransform() override;
  void Translate(float x, float y) override;
  void Scale(float sx, float sy) override;
  void Rotate(float degrees) override;
  void Line(float x0, float y0, float x1, float y1) override;
  void Lines(const TrvPoint* points, int count) override;
  void LineStrip(const TrvPoint* points, int count, bool closed) override;
  void Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) override;
  void FilledPolygon(const TrvPoint* points, int count) override;
  void OutlinedPolygon(const TrvPoint* points, int count) override;
  void FilledRectangle(float x0, float y0, float x1, float y1) override;
  void OutlinedRectangle(float x0, float y0, float x1, float y1) override;
  void Text(float x, float y, const std::string& text, TrvFont font) override;
  // 7 pixels per character: enough for tests that only compare widths.
  int TextWidth(const std::string& text, TrvFont font) const override;

  // Shapes drawn in one colour, in drawing order.
  std::vector<TrvRecordedShape> InColor(float red, float green, float blue) const;

  std::vector<TrvRecordedShape> shapes;
  std::vector<std::string> transforms;  // "push", "pop", "translate x y", ...
  int depth = 0;
  int pushes = 0;
  int pops = 0;
  float lineWidth = 1.0f;

 private:
  void Record(TrvRecordedShape::Kind kind, const TrvPoint* points, int count);
  TrvColor color_;
};
