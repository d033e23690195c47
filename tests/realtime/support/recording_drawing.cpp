/*
 * Records drawing calls as shapes that a test can inspect, instead of putting anything on a
 * screen. The drawing calls hand their points to one common routine, which maps them through the
 * current transformation and stores them with the current colour. A transformation call therefore
 * affects only shapes recorded after it. Starting a frame empties the list, so shapes have to be
 * examined before the next one begins.
 */
#include "realtime/support/recording_drawing.h"

#include <algorithm>
#include <cmath>

bool RecordedShape::HasColor(float r, float g, float b) const {
  const float tolerance = 1e-4f;
  return std::fabs(red - r) < tolerance && std::fabs(green - g) < tolerance &&
         std::fabs(blue - b) < tolerance;
}

// Bounds are in mapped coordinates, since points are stored after transformation. at(0) throws for
// a shape without points.
float RecordedShape::MinX() const {
  float v = points.at(0).x;
  for (const TrvPoint& p : points) v = std::min(v, p.x);
  return v;
}
float RecordedShape::MaxX() const {
  float v = points.at(0).x;
  for (const TrvPoint& p : points) v = std::max(v, p.x);
  return v;
}
float RecordedShape::MinY() const {
  float v = points.at(0).y;
  for (const TrvPoint& p : points) v = std::min(v, p.y);
  return v;
}
float RecordedShape::MaxY() const {
  float v = points.at(0).y;
  for (const TrvPoint& p : points) v = std::max(v, p.y);
  return v;
}

RecordingDrawing::RecordingDrawing() = default;

// The current colour is kept, so a new frame draws in the last colour set until SetColor is
// called.
void RecordingDrawing::Reset() {
  shapes.clear();
  current_ = Affine();
  stack_.clear();
  transformDepth = 0;
}

TrvPoint RecordingDrawing::Map(float x, float y) const {
  return {current_.a * x + current_.b * y + current_.tx,
          current_.c * x + current_.d * y + current_.ty};
}

void RecordingDrawing::Add(RecordedShape::Kind kind, bool filled, const TrvPoint* points,
                           int count) {
  RecordedShape shape;
  shape.kind = kind;
  shape.filled = filled;
  shape.red = color_[0];
  shape.green = color_[1];
  shape.blue = color_[2];
  shape.alpha = color_[3];
  for (int i = 0; i < count; ++i) shape.points.push_back(Map(points[i].x, points[i].y));
  shapes.push_back(shape);
}

void RecordingDrawing::SetColor(float red, float green, float blue, float alpha) {
  color_[0] = red;
  color_[1] = green;
  color_[2] = blue;
  color_[3] = alpha;
}

void RecordingDrawing::SetLineWidth(float) {}

void RecordingDrawing::PushTransform() {
  stack_.push_back(current_);
  ++transformDepth;
}

void RecordingDrawing::PopTransform() {
  // The depth falls even when the stack is empty, so a pop without a push shows up as a negative
  // depth.
  --transformDepth;
  if (stack_.empty()) return;
  current_ = stack_.back();
  stack_.pop_back();
}

void RecordingDrawing::Translate(float x, float y) {
  current_.tx += current_.a * x + current_.b * y;
  current_.ty += current_.c * x + current_.d * y;
}

// The newest transformation applies to a point first, so tx and ty stay as they are: after
// Translate(10, 0) and Scale(2, 2), the point (1, 1) maps to (12, 2).
void RecordingDrawing::Scale(float sx, float sy) {
  current_.a *= sx;
  current_.c *= sx;
  current_.b *= sy;
  current_.d *= sy;
}

void RecordingDrawing::Rotate(float degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const float cs = static_cast<float>(std::cos(radians));
  const float sn = static_cast<float>(std::sin(radians));
  // The copy is needed because each new entry combines two old ones. From the identity, 90 degrees
  // gives about a = 0, b = -1, c = 1, d = 0, which takes (1, 0) to (0, 1).
  Affine m = current_;
  current_.a = m.a * cs + m.b * sn;
  current_.b = -m.a * sn + m.b * cs;
  current_.c = m.c * cs + m.d * sn;
  current_.d = -m.c * sn + m.d * cs;
}

void RecordingDrawing::Line(float x0, float y0, float x1, float y1) {
  const TrvPoint points[2] = {{x0, y0}, {x1, y1}};
  Add(RecordedShape::kLine, false, points, 2);
}

void RecordingDrawing::Lines(const TrvPoint* points, int count) {
  // An odd last point is dropped: 5 points give 2 lines.
  for (int i = 0; i + 1 < count; i += 2) Add(RecordedShape::kLine, false, points + i, 2);
}

void RecordingDrawing::LineStrip(const TrvPoint* points, int count, bool closed) {
  // For a strip the filled field carries the closed flag; the first point is not repeated at the
  // end.
  Add(RecordedShape::kLineStrip, closed, points, count);
}

void RecordingDrawing::Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) {
  const TrvPoint points[3] = {a, b, c};
  Add(RecordedShape::kTriangle, true, points, 3);
}

void RecordingDrawing::FilledPolygon(const TrvPoint* points, int count) {
  Add(RecordedShape::kPolygon, true, points, count);
}

void RecordingDrawing::OutlinedPolygon(const TrvPoint* points, int count) {
  Add(RecordedShape::kPolygon, false, points, count);
}

void RecordingDrawing::FilledRectangle(float x0, float y0, float x1, float y1) {
  const TrvPoint points[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Add(RecordedShape::kRectangle, true, points, 4);
}

void RecordingDrawing::OutlinedRectangle(float x0, float y0, float x1, float y1) {
  const TrvPoint points[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Add(RecordedShape::kRectangle, false, points, 4);
}

void RecordingDrawing::Text(float x, float y, const std::string& text, TrvFont font) {
  const TrvPoint point = {x, y};
  Add(RecordedShape::kText, false, &point, 1);
  shapes.back().text = text;
  shapes.back().font = font;
}

int RecordingDrawing::TextWidth(const std::string& text, TrvFont) const {
  return static_cast<int>(text.size()) * 7;
}

void RecordingDrawing::SetPixelProjection(float width, float height) {
  projectionWidth = width;
  projectionHeight = height;
}

void RecordingDrawing::BeginFrame() {
  Reset();
  ++framesBegun;
}

// The pointers lead into shapes, in drawing order, so use them before anything more is drawn or
// reset.
std::vector<const RecordedShape*> RecordingDrawing::Texts() const {
  std::vector<const RecordedShape*> found;
  for (const RecordedShape& shape : shapes) {
    if (shape.kind == RecordedShape::kText) found.push_back(&shape);
  }
  return found;
}

std::vector<const RecordedShape*> RecordingDrawing::WithColor(float r, float g, float b) const {
  std::vector<const RecordedShape*> found;
  for (const RecordedShape& shape : shapes) {
    if (shape.HasColor(r, g, b)) found.push_back(&shape);
  }
  return found;
}
