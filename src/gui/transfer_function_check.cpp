/*
 * Decides whether a coefficient table can be run as a transfer function, returning the first
 * problem it finds.
 */
#include "gui/transfer_function_check.h"

#include <cmath>

#include "numerics/matrix.h"

namespace {

// The state-space realisation refuses higher orders.
constexpr int kHighestOrder = 100;

// Highest power with a nonzero coefficient in row r; -1 when the row is all zero.
int RowOrder(const TrvMatrix& table, int r) {
  // Searches from the highest power down: a row 1 0 0 gives 0, and 0 0 1 gives 2.
  for (int c = table.Cols() - 1; c >= 0; --c) {
    if (table.At(r, c) != 0.0) return c;
  }
  return -1;
}

}  // namespace

std::string TrvTransferFunctionProblem(const TrvMatrix& table) {
  if (!table.IsValid() || table.Rows() != 2) {
    return "A transfer function needs a numerator row and a denominator row.";
  }
  // This must come before RowOrder, where a NaN would count as a nonzero coefficient.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < table.Cols(); ++c) {
      if (!std::isfinite(table.At(r, c))) return "Every coefficient must be a finite number.";
    }
  }
  const int numerator = RowOrder(table, 0);
  const int denominator = RowOrder(table, 1);
  if (denominator < 0) return "The denominator is zero.";
  // An all-zero numerator has order -1 and passes; order 2 over order 1 is refused.
  if (numerator > denominator) {
    return "The transfer function is improper: the numerator order " + std::to_string(numerator) +
           " is above the denominator order " + std::to_string(denominator) + ".";
  }
  if (denominator > kHighestOrder) {
    return "The transfer function has order " + std::to_string(denominator) +
           ", above the highest order " + std::to_string(kHighestOrder) + ".";
  }
  return "";
}
