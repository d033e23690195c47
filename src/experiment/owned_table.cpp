/*
 * Moves raw matrix pointers into owning slots, or copies them.
 */
#include "experiment/owned_table.h"

bool TrvStoreValidTable(TrvOwnedMatrix& slot, TrvMatrix* table) {
  // Re-storing the slot's own table must not dispose of it.
  if (table == slot.get()) return table != nullptr;
  if (table == nullptr || !table->IsValid()) {
    TrvOwnedMatrix refused(table);
    return false;
  }
  slot.reset(table);
  return true;
}

TrvOwnedMatrix TrvCopyTable(const TrvMatrix* source) {
  if (source == nullptr) return TrvOwnedMatrix();
  return TrvOwnedMatrix(new TrvMatrix(*source));
}
