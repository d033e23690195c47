// A drawing surface that records every primitive in window pixels (through the current
// transformation), so tests can check the display geometry without a window.
#pragma once

#include <string>
#include <vector>

#include "realtime/display_drawing.h"

struct RecordedShape {
  enum Kind { kLine, kLineStrip, kTriangle, kPolygon, kRectangle, kText };
  Kind kind = kLine;
  bool filled = false;
  float red = 1, green = 1, blue = 1, alpha = 1;
  std::vector<TrvPoint> points;  // window pixels
  std::string text;
  TrvFont font = TrvFont::Helvetica12;

  bool HasColor(float r, float g, float b) const;
  float MinX() const;
  float MaxX() const;
  float MinY() const;
  float MaxY() const;
};

class RecordingDrawing : public TrvDisplayDrawing {
 public:
  RecordingDrawing();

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
  void Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) override;
  void FilledPolygon(const TrvPoint* points, int count) override;
  void OutlinedPolygon(const TrvPoint* points, int count) override;
  void FilledRectangle(float x0, float y0, float x1, float y1) override;
  void OutlinedRectangle(float x0, float y0, float x1, float y1) override;
  void Text(float x, float y, const std::string& text, TrvFont font) override;
  int TextWidth(const std::string& text, TrvFont font) const override;
  void EnableBlending() override { ++blendingEnabled; }
  void SetPixelProjection(float width, float height) override;
  void BeginFrame() override;
  void EndFrame() override { ++framesEnded; }

  // Shapes since the last BeginFrame (or Reset).
  std::vector<RecordedShape> shapes;
  int framesBegun = 0;
  int framesEnded = 0;
  int blendingEnabled = 0;
  float projectionWidth = 0;
  float projectionHeight = 0;
  // Push minus pop since the last BeginFrame: 0 when every save was restored.
  int transformDepth = 0;

  void Reset();
  std::vector<const RecordedShape*> Texts() const;
  std::vector<const RecordedShape*> WithColor(float r, float g, float b) const;

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
  };
  TrvPoint Map(float x, float y) const;
  void Add(RecordedShape::Kind kind, bool filled, const TrvPoint* points, int count);

  Affine current_;
  std::vector<Affine> stack_;
  float color_[4] = {1, 1, 1, 1};
};
