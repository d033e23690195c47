// Ownership of a matrix handed out by an operation: it is either a new matrix, which the
// holder deletes, or the shared error matrix, which it leaves alone.
#pragma once

#include <memory>

#include "numerics/matrix.h"

struct TrvMatrixDisposer {
  void operator()(TrvMatrix* m) const { TrvMatrix::Dispose(m); }
};
using TrvOwnedMatrix = std::unique_ptr<TrvMatrix, TrvMatrixDisposer>;
