// A drawing that keeps what is drawn instead of drawing it, so tests check the display
// geometry without a window. Each shape keeps the points as passed and the same outline in
// window pixels, through the transformation current when it was drawn. Base is the drawing
// interface recorded: the task display's, or the tracking frame's (which adds frame calls).
#pragma once

#include <algorithm>
#include <cmath>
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
  Kind kind = Line;
  TrvColor color;
  std::vector<TrvPoint> points;  // as passed; a rectangle: two opposite corners
  std::vector<TrvPoint> pixels;  // window pixels; a rectangle: its four corners
  std::string text;
  TrvFont font = TrvFont::Helvetica12;
  int depth = 0;  // PushTransform nesting when drawn

  bool Filled() const {
    return kind == Triangle || kind == FilledPolygon || kind == FilledRectangle;
  }
  bool HasColor(float r, float g, float b) const {
    const float tolerance = 1e-4f;
    return std::fabs(color.red - r) < tolerance && std::fabs(color.green - g) < tolerance &&
           std::fabs(color.blue - b) < tolerance;
  }
  // The extent of the shape in window pixels.
  float MinX() const { return Extent(&TrvPoint::x, false); }
  float MaxX() const { return Extent(&TrvPoint::x, true); }
  float MinY() const { return Extent(&TrvPoint::y, false); }
  float MaxY() const { return Extent(&TrvPoint::y, true); }

 private:
  float Extent(float TrvPoint::*coordinate, bool largest) const {
    float v = pixels.at(0).*coordinate;
    for (const TrvPoint& p : pixels)
      v = largest ? std::max(v, p.*coordinate) : std::min(v, p.*coordinate);
    return v;
  }
};

template <class Base>
class TrvRecordingDrawingOn : public Base {
 public:
  void SetColor(float red, float green, float blue, float alpha = 1.0f) override {
    color_ = {red, green, blue, alpha};
  }
  void SetLineWidth(float width) override { lineWidth = width; }
  void PushTransform() override {
    stack_.push_back(current_);
    ++depth;
    ++pushes;
    transforms.push_back("push");
  }
  void PopTransform() override {
    --depth;
    ++pops;
    transforms.push_back("pop");
    if (stack_.empty()) return;
    current_ = stack_.back();
    stack_.pop_back();
  }
  void Translate(float x, float y) override {
    current_.tx += current_.a * x + current_.b * y;
    current_.ty += current_.c * x + current_.d * y;
    transforms.push_back("translate " + std::to_string(x) + " " + std::to_string(y));
  }
  void Scale(float sx, float sy) override {
    current_.a *= sx;
    current_.c *= sx;
    current_.b *= sy;
    current_.d *= sy;
    transforms.push_back("scale " + std::to_string(sx) + " " + std::to_string(sy));
  }
  void Rotate(float degrees) override {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    const Affine m = current_;
    current_.a = m.a * cs + m.b * sn;
    current_.b = -m.a * sn + m.b * cs;
    current_.c = m.c * cs + m.d * sn;
    current_.d = -m.c * sn + m.d * cs;
    transforms.push_back("rotate " + std::to_string(degrees));
  }

  void Line(float x0, float y0, float x1, float y1) override {
    const TrvPoint points[2] = {{x0, y0}, {x1, y1}};
    Record(TrvRecordedShape::Line, points, 2);
  }
  void Lines(const TrvPoint* points, int count) override {
    Record(TrvRecordedShape::Lines, points, count);
  }
  void LineStrip(const TrvPoint* points, int count, bool closed) override {
    Record(closed ? TrvRecordedShape::ClosedLineStrip : TrvRecordedShape::LineStrip, points, count);
  }
  void Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) override {
    const TrvPoint points[3] = {a, b, c};
    Record(TrvRecordedShape::Triangle, points, 3);
  }
  void FilledPolygon(const TrvPoint* points, int count) override {
    Record(TrvRecordedShape::FilledPolygon, points, count);
  }
  void OutlinedPolygon(const TrvPoint* points, int count) override {
    Record(TrvRecordedShape::OutlinedPolygon, points, count);
  }
  void FilledRectangle(float x0, float y0, float x1, float y1) override {
    Rectangle(TrvRecordedShape::FilledRectangle, x0, y0, x1, y1);
  }
  void OutlinedRectangle(float x0, float y0, float x1, float y1) override {
    Rectangle(TrvRecordedShape::OutlinedRectangle, x0, y0, x1, y1);
  }
  void Text(float x, float y, const std::string& text, TrvFont font) override {
    const TrvPoint point{x, y};
    Record(TrvRecordedShape::Text, &point, 1);
    shapes.back().text = text;
    shapes.back().font = font;
  }
  // 7 pixels per character: enough for tests that only compare widths.
  int TextWidth(const std::string& text, TrvFont) const override {
    return 7 * static_cast<int>(text.size());
  }

  // Shapes drawn in one colour, or of one kind, in drawing order.
  std::vector<TrvRecordedShape> InColor(float red, float green, float blue) const {
    std::vector<TrvRecordedShape> found;
    for (const TrvRecordedShape& shape : shapes) {
      if (shape.HasColor(red, green, blue)) found.push_back(shape);
    }
    return found;
  }
  std::vector<TrvRecordedShape> OfKind(TrvRecordedShape::Kind kind) const {
    std::vector<TrvRecordedShape> found;
    for (const TrvRecordedShape& shape : shapes) {
      if (shape.kind == kind) found.push_back(shape);
    }
    return found;
  }

  // Forgets the shapes and the transformation, as a new frame does.
  void Reset() {
    shapes.clear();
    transforms.clear();
    current_ = Affine();
    stack_.clear();
    depth = 0;
  }

  std::vector<TrvRecordedShape> shapes;
  std::vector<std::string> transforms;  // "push", "pop", "translate x y", ...
  int depth = 0;                        // pushes minus pops: 0 when every save was restored
  int pushes = 0;
  int pops = 0;
  float lineWidth = 1.0f;

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
  };

  TrvPoint Map(const TrvPoint& p) const {
    return {current_.a * p.x + current_.b * p.y + current_.tx,
            current_.c * p.x + current_.d * p.y + current_.ty};
  }
  void Record(TrvRecordedShape::Kind kind, const TrvPoint* points, int count,
              const TrvPoint* outline = nullptr, int outlineCount = 0) {
    TrvRecordedShape shape;
    shape.kind = kind;
    shape.color = color_;
    shape.points.assign(points, points + count);
    if (outline == nullptr) {
      outline = points;
      outlineCount = count;
    }
    for (int i = 0; i < outlineCount; ++i) shape.pixels.push_back(Map(outline[i]));
    shape.depth = depth;
    shapes.push_back(shape);
  }
  void Rectangle(TrvRecordedShape::Kind kind, float x0, float y0, float x1, float y1) {
    const TrvPoint corners[2] = {{x0, y0}, {x1, y1}};
    const TrvPoint outline[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Record(kind, corners, 2, outline, 4);
  }

  Affine current_;
  std::vector<Affine> stack_;
  TrvColor color_;
};

using TrvRecordingDrawing = TrvRecordingDrawingOn<TrvDrawing>;
