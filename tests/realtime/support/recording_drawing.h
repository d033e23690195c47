// The recording drawing for whole tracking frames: what the graphics engine does once per
// frame or per window (projection, blending, frame start and end) is counted beside the shapes.
#pragma once

#include "common/recording_drawing.h"
#include "realtime/display_drawing.h"

class RecordingDrawing : public TrvRecordingDrawingOn<TrvDisplayDrawing> {
 public:
  void EnableBlending() override { ++blendingEnabled; }
  void SetPixelProjection(float width, float height) override {
    projectionWidth = width;
    projectionHeight = height;
  }
  void ClearFrame() override { ++framesCleared; }
  // A frame starts with no shapes and the identity transformation.
  void BeginFrame() override {
    Reset();
    ++framesBegun;
  }
  void EndFrame() override { ++framesEnded; }

  int framesCleared = 0;
  int framesBegun = 0;
  int framesEnded = 0;
  int blendingEnabled = 0;
  float projectionWidth = 0;
  float projectionHeight = 0;
};
