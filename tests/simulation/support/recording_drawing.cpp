/*
 * Turns drawing calls into data that a test can inspect. Shape calls go through Record, which adds
 * the points, the current colour and the nesting depth to shapes, while transform calls are
 * written as text to transforms. Points are kept untransformed and the two lists are separate, so
 * depth is the only link between a shape and the transforms around it. Tests read the lists
 * directly or select shapes by colour with InColor.
 */
#include "simulation/support/recording_drawing.h"

#include <cmath>

// Applies to shapes recorded from now on; earlier ones hold their own copy of the colour.
void TrvRecordingDrawing::SetColor(float red, float green, float blue, float alpha) {
  color_ = {red, green, blue, alpha};
}

void TrvRecordingDrawing::PushTransform() {
  ++depth;
  ++pushes;
  transforms.push_back("push");
}

void TrvRecordingDrawing::PopTransform() {
  // Not held at zero: a pop without a push takes depth to -1, and pushes and pops then differ.
  --depth;
  ++pops;
  transforms.push_back("pop");
}

void TrvRecordingDrawing::Translate(float x, float y) {
  // std::to_string writes six decimals, so Translate(1, 0.5) is stored as "translate 1.000000
  // 0.500000".
  transforms.push_back("translate " + std::to_string(x) + " " + std::to_string(y));
}

void TrvRecordingDrawing::Scale(float sx, float sy) {
  transforms.push_back("scale " + std::to_string(sx) + " " + std::to_string(sy));
}

void TrvRecordingDrawing::Rotate(float degrees) {
  transforms.push_back("rotate " + std::to_string(degrees));
}

void TrvRecordingDrawing::Record(TrvRecordedShape::Kind kind, const TrvPoint* points, int count) {
  // The points are copied, since several callers pass arrays that end with the call. Text and font
  // are placeholders that only Text replaces.
  TrvRecordedShape shape{
      kind, color_, std::vector<TrvPoint>(points, points + count), "", TrvFont::Helvetica12, depth};
  shapes.push_back(shape);
}

void TrvRecordingDrawing::Line(float x0, float y0, float x1, float y1) {
  const TrvPoint points[2] = {{x0, y0}, {x1, y1}};
  Record(TrvRecordedShape::Line, points, 2);
}

void TrvRecordingDrawing::Lines(const TrvPoint* points, int count) {
  Record(TrvRecordedShape::Lines, points, count);
}

void TrvRecordingDrawing::LineStrip(const TrvPoint* points, int count, bool closed) {
  // Closing is kept in the kind alone; the first point is not repeated at the end.
  Record(closed ? TrvRecordedShape::ClosedLineStrip : TrvRecordedShape::LineStrip, points, count);
}

void TrvRecordingDrawing::Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) {
  const TrvPoint points[3] = {a, b, c};
  Record(TrvRecordedShape::Triangle, points, 3);
}

void TrvRecordingDrawing::FilledPolygon(const TrvPoint* points, int count) {
  Record(TrvRecordedShape::FilledPolygon, points, count);
}

void TrvRecordingDrawing::OutlinedPolygon(const TrvPoint* points, int count) {
  Record(TrvRecordedShape::OutlinedPolygon, points, count);
}

void TrvRecordingDrawing::FilledRectangle(float x0, float y0, float x1, float y1) {
  // Two opposite corners in the order given, neither sorted nor expanded to four points.
  const TrvPoint points[2] = {{x0, y0}, {x1, y1}};
  Record(TrvRecordedShape::FilledRectangle, points, 2);
}

void TrvRecordingDrawing::OutlinedRectangle(float x0, float y0, float x1, float y1) {
  const TrvPoint points[2] = {{x0, y0}, {x1, y1}};
  Record(TrvRecordedShape::OutlinedRectangle, points, 2);
}

void TrvRecordingDrawing::Text(float x, float y, const std::string& text, TrvFont font) {
  const TrvPoint point{x, y};
  Record(TrvRecordedShape::Text, &point, 1);
  // Must follow Record, which makes the new shape the last one in the list.
  shapes.back().text = text;
  shapes.back().font = font;
}

int TrvRecordingDrawing::TextWidth(const std::string& text, TrvFont) const {
  // The font is ignored and size() counts bytes: "stop" gives 28, and a two-byte UTF-8 character
  // counts as 14.
  return 7 * static_cast<int>(text.size());
}

std::vector<TrvRecordedShape> TrvRecordingDrawing::InColor(float red, float green,
                                                           float blue) const {
  std::vector<TrvRecordedShape> found;
  for (const TrvRecordedShape& shape : shapes) {
    // Colours match within 1e-6 per channel and alpha is not compared, so shapes of different
    // opacity are found together.
    if (std::fabs(shape.color.red - red) < 1e-6f && std::fabs(shape.color.green - green) < 1e-6f &&
        std::fabs(shape.color.blue - blue) < 1e-6f) {
      found.push_back(shape);
    }
  }
  return found;
}
