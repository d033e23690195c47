#include "signals/transfer_function_check.h"

#include <cmath>

#include "numerics/matrix.h"
#include "signals/state_space.h"

namespace {

// Highest power with a non-zero coefficient in a row; -1 when the row is all zero.
int RowOrder(const TrvMatrix& table, int row) {
  int order = table.Cols() - 1;
  while (order >= 0 && table.At(row, order) == 0.0) --order;
  return order;
}

}  // namespace

std::string TrvTransferFunctionProblem(const TrvMatrix* table) {
  if (table == nullptr || !table->IsValid() || table->Rows() != 2 || table->Cols() < 1) {
    return "the transfer function is empty";
  }
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < table->Cols(); ++c) {
      if (!std::isfinite(table->At(r, c))) return "a coefficient is not a finite number";
    }
  }
  const int numerator = RowOrder(*table, 0);
  const int denominator = RowOrder(*table, 1);
  // The realisation divides every coefficient by the leading one of the denominator.
  if (denominator < 0) return "the denominator is zero";
  // An empty numerator has no order, and the realisation then asks a static gain for more
  // outputs than it has.
  if (numerator < 0) return "the numerator is zero";
  if (numerator > denominator) {
    return "the transfer function is improper: its numerator has a higher order than its "
           "denominator";
  }
  if (denominator > TrvStateSpace::kMaxOrder) {
    return "the transfer function has order " + std::to_string(denominator) +
           ", above the highest order " + std::to_string(TrvStateSpace::kMaxOrder) +
           " that can be simulated";
  }
  return "";
}
