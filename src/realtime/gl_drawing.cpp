/*
 * Turns the drawing calls of the tracking display into immediate-mode OpenGL, with GLUT supplying
 * the bitmap fonts and SDL the buffer swap. The calls act on the current context and its state, so
 * colour, line width and transform stay in force until changed. A frame runs ClearFrame,
 * BeginFrame, the primitives, then EndFrame; blending and projection are set outside that cycle.
 * Text stays off until EnableText has run, tracked by one flag shared by the whole process.
 */
#include "realtime/gl_drawing.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

bool textEnabled = false;

void* GlutFont(TrvFont font) {
  switch (font) {
    case TrvFont::Helvetica10:
      return GLUT_BITMAP_HELVETICA_10;
    case TrvFont::Helvetica12:
      return GLUT_BITMAP_HELVETICA_12;
    case TrvFont::Helvetica18:
      return GLUT_BITMAP_HELVETICA_18;
    case TrvFont::TimesRoman10:
      return GLUT_BITMAP_TIMES_ROMAN_10;
    case TrvFont::TimesRoman24:
      return GLUT_BITMAP_TIMES_ROMAN_24;
    case TrvFont::Fixed8x13:
      return GLUT_BITMAP_8_BY_13;
    case TrvFont::Fixed9x15:
      return GLUT_BITMAP_9_BY_15;
  }
  // Reached just for a value outside the enumeration, so callers always get a usable font.
  return GLUT_BITMAP_HELVETICA_12;
}

// Shared by the point-list primitives; null or empty input draws nothing, so they need no check of
// their own for it.
void Vertices(GLenum mode, const TrvPoint* points, int count) {
  if (points == nullptr || count <= 0) return;
  glBegin(mode);
  for (int i = 0; i < count; ++i) glVertex2f(points[i].x, points[i].y);
  glEnd();
}

// The OpenGL driver that the window loaded (Mesa's *_dri.so) stays mapped until the process
// ends. Otherwise it is unmapped before a leak checker runs at exit, and the checker can
// neither name the driver's own allocations nor apply the suppressions for them.
void KeepGraphicsDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
          // RTLD_NOLOAD loads nothing new: it finds the library already mapped and adds the
          // RTLD_NODELETE flag to it. The handle isn't needed afterwards, because that flag alone
          // keeps the mapping.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
}

}  // namespace

bool TrvGLDrawing::EnableText() {
  // Outside the once-only block, because it can pin only a driver that is mapped at the time of
  // the call.
  KeepGraphicsDriverLoaded();
  if (!textEnabled) {
    // GLUT is used for its fonts only; it may be initialised once per process.
    int argc = 1;
    char name[] = "tarvik";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    textEnabled = true;
  }
  return textEnabled;
}

bool TrvGLDrawing::TextEnabled() {
  return textEnabled;
}

void TrvGLDrawing::SetColor(float red, float green, float blue, float alpha) {
  glColor4f(red, green, blue, alpha);
}

void TrvGLDrawing::SetLineWidth(float width) {
  glLineWidth(width);
}
void TrvGLDrawing::PushTransform() {
  glPushMatrix();
}
void TrvGLDrawing::PopTransform() {
  glPopMatrix();
}
void TrvGLDrawing::Translate(float x, float y) {
  glTranslatef(x, y, 0.0f);
}
void TrvGLDrawing::Scale(float sx, float sy) {
  glScalef(sx, sy, 1.0f);
}
void TrvGLDrawing::Rotate(float degrees) {
  glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void TrvGLDrawing::Line(float x0, float y0, float x1, float y1) {
  glBegin(GL_LINES);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glEnd();
}

void TrvGLDrawing::Lines(const TrvPoint* points, int count) {
  // Drops a last point without a partner: 5 points give 4, so two segments, and a single point
  // gives none.
  Vertices(GL_LINES, points, count - count % 2);
}

void TrvGLDrawing::LineStrip(const TrvPoint* points, int count, bool closed) {
  Vertices(closed ? GL_LINE_LOOP : GL_LINE_STRIP, points, count);
}

void TrvGLDrawing::FadingLineStrip(const TrvPoint* points, int count, float red, float green,
                                   float blue, float endLevel) {
  // Two points are the least that make a strip, and this also keeps count - 1 below from being
  // zero.
  if (points == nullptr || count < 2) return;
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < count; ++i) {
    // Falls linearly from 1 at the first point to endLevel at the last. With count = 5 and
    // endLevel = 0.2, point 2 gets 1 - 0.8 * 2 / 4 = 0.6. The last shade remains the current
    // colour, so set a colour before drawing anything else.
    const float level = 1.0f - (1.0f - endLevel) * static_cast<float>(i) / (count - 1);
    glColor3f(red * level, green * level, blue * level);
    glVertex2f(points[i].x, points[i].y);
  }
  glEnd();
}

void TrvGLDrawing::Triangle(const TrvPoint& a, const TrvPoint& b, const TrvPoint& c) {
  glBegin(GL_TRIANGLES);
  glVertex2f(a.x, a.y);
  glVertex2f(b.x, b.y);
  glVertex2f(c.x, c.y);
  glEnd();
}

void TrvGLDrawing::FilledPolygon(const TrvPoint* points, int count) {
  // OpenGL fills GL_POLYGON correctly only for convex outlines, so the points must form one, in
  // order around the edge.
  if (count >= 3) Vertices(GL_POLYGON, points, count);
}

void TrvGLDrawing::OutlinedPolygon(const TrvPoint* points, int count) {
  if (count >= 2) Vertices(GL_LINE_LOOP, points, count);
}

void TrvGLDrawing::FilledRectangle(float x0, float y0, float x1, float y1) {
  glRectf(x0, y0, x1, y1);
}

void TrvGLDrawing::OutlinedRectangle(float x0, float y0, float x1, float y1) {
  // Listed around the edge; another order would draw diagonals.
  const TrvPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Vertices(GL_LINE_LOOP, corners, 4);
}

void TrvGLDrawing::Text(float x, float y, const std::string& text, TrvFont font) {
  if (!textEnabled) return;
  // The position goes through the current transform, but the glyphs keep their pixel size whatever
  // the scale. The colour is also taken here, so a later SetColor doesn't affect this text. Each
  // glyph then moves the raster position on to the next.
  glRasterPos2f(x, y);
  void* glutFont = GlutFont(font);
  for (unsigned char c : text) glutBitmapCharacter(glutFont, c);
}

int TrvGLDrawing::TextWidth(const std::string& text, TrvFont font) const {
  if (!textEnabled) return 0;
  return glutBitmapLength(GlutFont(font), reinterpret_cast<const unsigned char*>(text.c_str()));
}

void TrvGLDrawing::EnableBlending() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TrvGLDrawing::SetPixelProjection(float width, float height) {
  glMatrixMode(GL_PROJECTION);
  // glOrtho multiplies into the current matrix, so without this reset each resize would compound
  // the previous projection.
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, 0.0, 1.0);
  // Translate, Scale, Rotate and the push and pop calls work on the current matrix, so model-view
  // must be selected again.
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

void TrvGLDrawing::ClearFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
}

void TrvGLDrawing::BeginFrame() {
  // Drops any transform left over from the previous frame.
  glLoadIdentity();
  glLineWidth(1.0f);
}

void TrvGLDrawing::EndFrame() {
  SDL_GL_SwapBuffers();
}
