// A ruler along one axis of the window showing the active input device's raw value (grey
// bar and white arrow marks) and the control input after filters and delay (diamond).
// A vertical ruler is the horizontal one turned a quarter turn counter-clockwise about its
// origin, so its length runs upward and its height extends to the left.
#pragma once

#include "realtime/display_item.h"

class TrvInputRuler : public TrvDisplayItem {
 public:
  TrvInputRuler();
  // Derives the tick spacing and the pixels per unit of the active device's range; 1.
  int Init(TrvRuntimeState& state) override;
  // Drawn when the state's dimension mask is this ruler's axis alone (1 horizontal,
  // 2 vertical) or both (3); 1 in every case.
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;

  // False turns the ruler vertical (and right-edge aligned).
  void SetHorizontal(bool horizontal);
  bool IsHorizontal() const { return horizontal_; }
  void SetShowBar(bool show) { showBar_ = show; }
  // Short ticks, half on each side of the centre line (8).
  void SetTickCount(int count) { tickCount_ = count; }
  int GetTickCount() const { return tickCount_; }

  float GetTickSpacing() const { return tickSpacing_; }      // pixels
  float GetPixelsPerUnit() const { return pixelsPerUnit_; }  // pixels per raw unit

 private:
  int Axis() const { return horizontal_ ? 0 : 1; }
  // The device the state's device mask selects, or -1.
  static int ActiveDevice(const TrvRuntimeState& state);

  bool horizontal_ = true;
  bool showBar_ = true;
  int tickCount_ = 8;
  float centre_ = 0.0f;
  float quarterHeight_ = 0.0f;
  float halfHeight_ = 0.0f;
  float tickSpacing_ = 0.0f;
  float markerHalfWidth_ = 3.0f;
  float markerHeight_ = 5.0f;
  float pixelsPerUnit_ = 0.0f;
};
