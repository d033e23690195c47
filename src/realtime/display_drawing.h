// The drawing surface of a whole tracking frame: the primitives the task display and the
// display items use, plus what only the graphics engine does once per frame or per window
// (projection, clearing, presenting). The OpenGL window implements it; tests record it.
#pragma once

#include "simulation/drawing.h"

class TrvDisplayDrawing : public TrvDrawing {
 public:
  ~TrvDisplayDrawing() override;

  // Source-alpha blending for everything drawn afterwards.
  virtual void EnableBlending() = 0;
  // Pixel-exact orthographic view of a width x height window (pixels, truncated to
  // integers for the viewport): origin bottom-left, y up, near 0, far 1; model-view current.
  virtual void SetPixelProjection(float width, float height) = 0;
  // Clears the colour buffer to black: the first step of a frame, which may come well before
  // the rest of it (TrvGraphicsEngine::ClearNextFrame).
  virtual void ClearFrame() = 0;
  // Starts drawing a frame on the cleared buffer: identity model-view, line width 1.
  virtual void BeginFrame() = 0;
  // Ends a frame: presents the back buffer.
  virtual void EndFrame() = 0;
};
