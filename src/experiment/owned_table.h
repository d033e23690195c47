// Ownership of the tables the settings hold: every table slot owns its matrix, and a
// setter either stores the table it is handed or disposes of it.
#pragma once

#include <memory>

#include "numerics/matrix.h"

struct TrvMatrixDisposer {
  // Dispose leaves the shared error matrix alone, so a slot can never destroy it.
  void operator()(TrvMatrix* m) const { TrvMatrix::Dispose(m); }
};
using TrvOwnedTable = std::unique_ptr<TrvMatrix, TrvMatrixDisposer>;

// Stores table in slot when it is present and valid; otherwise disposes of it and keeps
// the slot as it was. Returns whether the table was stored.
bool TrvStoreValidTable(TrvOwnedTable& slot, TrvMatrix* table);

// A new copy of source, or none when source is missing.
TrvOwnedTable TrvCopyTable(const TrvMatrix* source);
