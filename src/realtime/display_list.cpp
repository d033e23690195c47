/*
 * Walks the items from index 0 upward with the shared run state; only a result of 1 lets the walk
 * go on.
 */
#include "realtime/display_list.h"

#include "numerics/message_channel.h"
#include "realtime/display_item.h"

TrvDisplayItem* TrvDisplayList::Item(int index) const {
  return GetAs<TrvDisplayItem>(index);
}

int TrvDisplayList::DrawAll(TrvRuntimeState& state, TrvDrawing& drawing) {
  try {
    for (int i = 0; i < Count(); ++i) {
      TrvDisplayItem* item = Item(i);
      // A null entry is passed over and does not count as a failure.
      if (item == nullptr) continue;
      const int result = item->Draw(state, drawing);
      if (result != 1) return result;
    }
    return 1;
  } catch (...) {
    TrvMessage() << "Error while drawing Graphics List" << std::endl;
    return -1;
  }
}

int TrvDisplayList::InitAll(TrvRuntimeState& state) {
  try {
    for (int i = 0; i < Count(); ++i) {
      TrvDisplayItem* item = Item(i);
      if (item == nullptr) continue;
      const int result = item->Init(state);
      // The base class's Init returns 0, so an item that does not override it leaves the items
      // after it unprepared.
      if (result != 1) return result;
    }
    return 1;
  } catch (...) {
    return -1;
  }
}
