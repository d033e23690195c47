// The display items of the tracking window, drawn in insertion order. Owns its items.
#pragma once

#include "numerics/list.h"

class TrvDisplayItem;
class TrvDrawing;
class TrvRuntimeState;

class TrvDisplayList : public TrvList {
 public:
  // Each item's Draw in order; stops at the first result other than 1 and returns it, 1
  // when every item drew. A failure while drawing is reported and gives -1.
  int DrawAll(TrvRuntimeState& state, TrvDrawing& drawing);
  // The same with each item's Init; a failure gives -1 without a message.
  int InitAll(TrvRuntimeState& state);

  TrvDisplayItem* Item(int index) const;
};
