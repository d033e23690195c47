// Something drawn on every frame of the tracking window besides the task display: the
// elapsed-time bar, the count-down and the input rulers. Items sit at a pixel position
// (origin bottom-left, y up) and are re-placed by their alignment when the window resizes.
#pragma once

#include <string>

#include "numerics/object.h"

class TrvDrawing;
class TrvRuntimeState;

class TrvDisplayItem : public TrvObject {
 public:
  // How TrvGraphicsEngine::Resize re-places the item.
  enum Alignment {
    kCentred = 0,       // centred horizontally
    kRightCentred = 1,  // at the right edge, centred vertically (the vertical ruler)
    kRightAligned = 2,  // 10 pixels from the right edge
  };

  ~TrvDisplayItem() override;

  // Draws the item for the current state; 1 when drawn. The base draws nothing, returns 0.
  virtual int Draw(TrvRuntimeState& state, TrvDrawing& drawing);
  // Prepares the item for a run (once per window); 1 when ready. The base returns 0.
  virtual int Init(TrvRuntimeState& state);

  // Position of the item's origin (bottom-left), pixels.
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  // Size, pixels (10 x 10).
  void SetSize(float width, float height) {
    width_ = width;
    height_ = height;
  }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  // Uniform scale about the origin (1).
  void SetScale(float scale) { scale_ = scale; }
  float GetScale() const { return scale_; }
  void SetAlignment(int alignment) { alignment_ = alignment; }
  int GetAlignment() const { return alignment_; }

  // ⌊k·v⌋/k (toward zero) in the six-digit number text: how items show numbers.
  static std::string NumberText(double value, double resolution);

 protected:
  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 10.0f;
  float height_ = 10.0f;
  float scale_ = 1.0f;
  int alignment_ = kCentred;
};
