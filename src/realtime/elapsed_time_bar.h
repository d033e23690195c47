// Progress of the run: a bar filled in red in proportion to the elapsed run time, with the
// elapsed seconds (two decimals) written below it.
#pragma once

#include "realtime/display_item.h"

class TrvElapsedTimeBar : public TrvDisplayItem {
 public:
  TrvElapsedTimeBar();
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;
  int Init(TrvRuntimeState& state) override;
};
