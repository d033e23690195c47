// The count-down before a run: a caption and the whole seconds left, both fading frame by
// frame; the number lights up again each time a new second begins.
#pragma once

#include "realtime/display_item.h"

class TrvCountDownDisplay : public TrvDisplayItem {
 public:
  // Fading per drawn frame.
  static constexpr float kFade = 0.95f;

  TrvCountDownDisplay();
  // Draws nothing (and restores full brightness) once the count-down is over.
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;
  int Init(TrvRuntimeState& state) override;

  float GetCaptionLevel() const { return captionLevel_; }     // grey level 0..1
  float GetNumberBrightness() const { return numberLevel_; }  // grey level 0..1
  int GetLastWholeSecond() const { return lastWholeSecond_; }

 private:
  float captionLevel_ = 0.8f;
  float numberLevel_ = 1.0f;
  int lastWholeSecond_ = 10;
};
