// Drawing surface of the tracking display. The task systems and the display items draw
// through it, so that the simulation layer needs no window and the display geometry can be
// checked by recording what is drawn; the real-time layer implements it on OpenGL and GLUT.
//
// Coordinates are window pixels, origin at the bottom-left corner, y up, taken through the
// current transformation (Translate, Scale, Rotate) as immediate-mode OpenGL does.
#pragma once

#include <string>

// The bitmap fonts of the tracking display (the GLUT bitmap font of the same name).
enum class TrvFont {
  Helvetica10,
  Helvetica12,
  Helvetica18,
  TimesRoman10,
  TimesRoman24,
  Fixed8x13,
  Fixed9x15,
};

struct TrvPoint {
  float x = 0.0f;  // pixels
  float y = 0.0f;  // pixels
};

class TrvDrawing {
 public:
  virtual ~TrvDrawing();

  // Colour of everything drawn after the call; components 0..1, alpha 1 = opaque.
  virtual void SetColor(float red, float green, float blue, float alpha = 1.0f) = 0;
  // Width of lines drawn after the call, pixels (1 at the start of a frame).
  virtual void SetLineWidth(float width) = 0;

  // Saves / restores the current transformation (calls nest).
  virtual void PushTransform() = 0;
  virtual void PopTransform() = 0;
  // Each composes with the current transformation, as glTranslatef / glScalef / glRotatef.
  virtual void Translate(float x, float y) = 0;
  virtual void Scale(float sx, float sy) = 0;
  // Counter-clockwise, degrees, about the current origin.
  virtual void Rotate(float degrees) = 0;

  // One segment.
  virtual void Line(float x0, float y0, float x1, float y1) = 0;
  // Independent segments: points 0-1, 2-3, ...; an odd last point is ignored.
  virtual void Lines(const TrvPoint* points, int count) = 0;
  // Connected segments through `count` points; `closed` adds the segment back to the first.
  virtual void LineStrip(const TrvPoint* points, int count, bool closed) = 0;
  // An open strip in (red, green, blue) at its first point, fading linearly to endLevel (0..1)
  // times that colour at its last; the colour stays current afterwards. This version draws
  // each segment in the colour of its first point; a surface that can shade along a strip
  // draws it as one.
  virtual void FadingLineStrip(const TrvPoint* points, int count, float red, float green,
                               float blue, float endLevel);
  // Filled triangle.
  virtual void Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) = 0;
  // Convex polygon through `count` points (3 or more), filled or as its closed outline.
  virtual void FilledPolygon(const TrvPoint* points, int count) = 0;
  virtual void OutlinedPolygon(const TrvPoint* points, int count) = 0;
  // Axis-aligned rectangle between two opposite corners.
  virtual void FilledRectangle(float x0, float y0, float x1, float y1) = 0;
  virtual void OutlinedRectangle(float x0, float y0, float x1, float y1) = 0;

  // Bitmap text whose first glyph starts at the raster position (x, y); the position goes
  // through the current transformation, the glyphs themselves are never scaled or rotated.
  virtual void Text(float x, float y, const std::string& text, TrvFont font) = 0;
  // Width in pixels of `text` drawn with `font`.
  virtual int TextWidth(const std::string& text, TrvFont font) const = 0;
};
