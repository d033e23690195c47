// Blocks, shape changes, row rotation, column statistics and the matrix exponential.
#include <algorithm>
#include <cmath>

#include "numerics/matrix.h"

TrvMatrix* TrvMatrix::SubMatrix(int row, int col, int nRows, int nCols) const {
  if (row < 0 || row >= rows_)
    return ErrorMatrix("Row position is outside matrix dimensions, cannot create submatrix");
  if (col < 0 || col >= cols_)
    return ErrorMatrix("Column position is outside matrix dimensions, cannot create submatrix");
  // Sums in 64 bits: a huge count must fail the check, not wrap around it.
  if (rows_ < static_cast<long long>(row) + nRows)
    return ErrorMatrix("Row count is too large, cannot create submatrix");
  if (cols_ < static_cast<long long>(col) + nCols)
    return ErrorMatrix("Column count is too large, cannot create submatrix");
  // A count of -1 passes the size checks above, since row - 1 is below rows_. From row 2 of 5 it
  // becomes 3 rows.
  if (nRows == -1) nRows = rows_ - row;
  if (nCols == -1) nCols = cols_ - col;
  TrvMatrix* result = Zero(nRows, nCols);
  // A count of zero, or a negative one other than -1, passes the checks above and is refused here,
  // as no valid matrix has that size.
  if (!result->IsValid()) {
    Dispose(result);
    return ErrorMatrix("ERROR: Could not create submatrix");
  }
  for (int r = 0; r < nRows; ++r)
    for (int c = 0; c < nCols; ++c) result->At(r, c) = At(row + r, col + c);
  return result;
}

// The source is clipped to the whole size of this matrix, not to the room left after (row, col). A
// 5 x 5 source fills a 4 x 4 matrix at (0, 0), but at (1, 0) 1 + 4 exceeds 4 and nothing is
// written.
bool TrvMatrix::SetSubMatrix(const TrvMatrix& source, int row, int col) {
  const int blockRows = std::min(source.rows_, rows_);
  const int blockCols = std::min(source.cols_, cols_);
  if (row < 0 || col < 0) return false;
  if (static_cast<long long>(row) + blockRows > rows_ ||
      static_cast<long long>(col) + blockCols > cols_)
    return false;
  for (int r = 0; r < blockRows; ++r)
    for (int c = 0; c < blockCols; ++c) At(row + r, col + c) = source.At(r, c);
  return true;
}

// The target's own size sets the block, without clipping; on false the target is left untouched.
bool TrvMatrix::GetSubMatrix(TrvMatrix& target, int row, int col) const {
  if (row < 0 || col < 0) return false;
  if (static_cast<long long>(row) + target.rows_ > rows_ ||
      static_cast<long long>(col) + target.cols_ > cols_)
    return false;
  for (int r = 0; r < target.rows_; ++r)
    for (int c = 0; c < target.cols_; ++c) target.At(r, c) = At(row + r, col + c);
  return true;
}

void TrvMatrix::Truncate(int newRows, int newCols) {
  if (newRows >= rows_ || newCols >= cols_) return;
  if (newRows < 0 && newCols < 0) return;
  if (newRows < 0) newRows = rows_;
  if (newCols < 0) newCols = cols_;
  // A valid matrix keeps at least one row and one column.
  if (newRows == 0 || newCols == 0) return;
  TrvMatrix kept(newRows, newCols);
  if (!kept.valid_) return;
  for (int r = 0; r < newRows; ++r)
    for (int c = 0; c < newCols; ++c) kept.At(r, c) = At(r, c);
  rows_ = newRows;
  cols_ = newCols;
  count_ = newRows * newCols;
  // Storage and row pointers must change hands together: swapping vectors keeps pointers to their
  // elements valid, and kept frees the old blocks on return. The reserved value stays as it was.
  storageA_.swap(kept.storageA_);
  storageB_.swap(kept.storageB_);
  rowPtr_.swap(kept.rowPtr_);
  scratchRowPtr_.swap(kept.scratchRowPtr_);
}

bool TrvMatrix::RotateRowsDown() {
  // Reverse iterators turn the left shift of std::rotate into a downward one: rows 0, 1, 2 become
  // 2, 0, 1. Storage order then differs from row order, so rows must be reached through rowPtr_.
  if (rowPtr_.size() > 1) std::rotate(rowPtr_.rbegin(), rowPtr_.rbegin() + 1, rowPtr_.rend());
  return true;
}

TrvMatrix* TrvMatrix::FlipLR() const {
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->IsValid()) return result;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) result->At(r, cols_ - 1 - c) = At(r, c);
  return result;
}

double TrvMatrix::ColumnSum(int c) const {
  if (c < 0 || c >= cols_) return 0.0;
  double sum = 0.0;
  for (int r = 0; r < rows_; ++r) sum += At(r, c);
  return sum;
}

double TrvMatrix::ColumnMean(int c) const {
  if (c < 0 || c >= cols_) return 0.0;
  return ColumnSum(c) / rows_;
}

namespace {
double SumOfSquares(const TrvMatrix& m, int c) {
  double sum = 0.0;
  for (int r = 0; r < m.Rows(); ++r) sum += m.At(r, c) * m.At(r, c);
  return sum;
}

// The sum and the sum of squares of a column in one pass over the rows: a logged table is
// megabytes, and each sum is still added up in the same order as on its own.
void Sums(const TrvMatrix& m, int c, double& sum, double& squares) {
  sum = 0.0;
  squares = 0.0;
  for (int r = 0; r < m.Rows(); ++r) {
    const double v = m.At(r, c);
    sum += v;
    squares += v * v;
  }
}

double VarianceOf(double sum, double squares, int rows) {
  const double n = rows;
  const double mean = sum / rows;
  // For the column 1, 2, 3 the sum is 6, squares 14 and mean 2, giving 3 * (14 / 3 - 4) / 2 = 1.
  return n * (squares / n - mean * mean) / (n - 1);
}

// The variance of a constant column comes out a rounding below zero.
double StdOf(double variance) {
  return variance < 0.0 ? 0.0 : std::sqrt(variance);
}
}  // namespace

double TrvMatrix::ColumnVariance(int c) const {
  if (c < 0 || c >= cols_) return 0.0;
  double sum = 0.0, squares = 0.0;
  Sums(*this, c, sum, squares);
  return VarianceOf(sum, squares, rows_);
}

double TrvMatrix::ColumnStd(int c) const {
  // A single row would make VarianceOf divide by n - 1 = 0.
  if (c < 0 || c >= cols_ || rows_ < 2) return 0.0;
  return StdOf(ColumnVariance(c));
}

double TrvMatrix::ColumnRms(int c) const {
  if (c < 0 || c >= cols_) return 0.0;
  return std::sqrt(SumOfSquares(*this, c) / rows_);
}

void TrvMatrix::ColumnFigures(int c, double& mean, double& std, double& rms) const {
  // Zeroed first, so a column outside the matrix gives three zeros and a single row a std of 0.0.
  mean = std = rms = 0.0;
  if (c < 0 || c >= cols_) return;
  double sum = 0.0, squares = 0.0;
  Sums(*this, c, sum, squares);
  mean = sum / rows_;
  if (rows_ >= 2) std = StdOf(VarianceOf(sum, squares, rows_));
  rms = std::sqrt(squares / rows_);
}

double TrvMatrix::MaxAbs() const {
  double best = -1.0;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (std::fabs(At(r, c)) > best) best = std::fabs(At(r, c));
  return best;
}

TrvMatrix* TrvMatrix::ExpSeries(double tol) const {
  if (!valid_ || !IsSquare())
    return ErrorMatrix("Matrix is not square, cannot compute its exponential [in ExpSeries()]");
  const int n = rows_;
  // Holds the undivided power of this matrix; the division by i! goes into scratch, so that the
  // next product starts from a plain power.
  TrvMatrix term(*this);
  TrvMatrix* eye = Eye(n, n);
  TrvMatrix* sum = *eye + *this;
  Dispose(eye);
  if (!sum->IsValid()) return sum;
  TrvMatrix scratch(n, n);
  for (int i = 2; i <= 49; ++i) {
    term *= *this;
    const double factorial = Factorial(i);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) scratch.At(r, c) = term.At(r, c) / factorial;
    // The term that meets tol is not added. For the 1 x 1 matrix 1 and tol 0.01, 1/2, 1/6 and 1/24
    // are added to 2, and 1/120 ends the loop at about 2.7083.
    if (!(scratch.MaxAbs() > tol)) break;
    *sum += scratch;
  }
  return sum;
}

double TrvMatrix::Factorial(int k) {
  double result = 1.0;
  // Multiplying in double avoids integer overflow: 13! is already past a 32-bit int, while 49!,
  // the largest ExpSeries needs, fits a double.
  for (int i = 2; i <= k; ++i) result *= i;
  return result;
}
