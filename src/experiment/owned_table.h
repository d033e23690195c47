// Ownership of the tables the settings hold: every table slot owns its matrix, and a
// setter either stores the table it is handed or disposes of it.
#pragma once

#include "numerics/owned_matrix.h"

// Stores table in slot when it is present and valid; otherwise disposes of it and keeps
// the slot as it was. Returns whether the table was stored.
bool TrvStoreValidTable(TrvOwnedMatrix& slot, TrvMatrix* table);

// A new copy of source, or none when source is missing.
TrvOwnedMatrix TrvCopyTable(const TrvMatrix* source);
