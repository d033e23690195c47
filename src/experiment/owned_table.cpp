#include "experiment/owned_table.h"

bool TrvStoreValidTable(TrvOwnedTable& slot, TrvMatrix* table) {
  if (table == slot.get()) return table != nullptr;
  if (table == nullptr || !table->IsValid()) {
    TrvMatrix::Dispose(table);
    return false;
  }
  slot.reset(table);
  return true;
}

TrvOwnedTable TrvCopyTable(const TrvMatrix* source) {
  if (source == nullptr) return TrvOwnedTable();
  return TrvOwnedTable(new TrvMatrix(*source));
}
