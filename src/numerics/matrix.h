// Dense rows x cols matrix of doubles: settings tables, transfer-function coefficient rows,
// state-space matrices, logged run data and statistics all travel in it. A failing operation
// returns the shared error matrix (invalid, never deleted by callers) after writing its message
// to standard output; callers test IsValid() on every returned matrix.
#pragma once

#include <string>
#include <vector>

#include "numerics/object.h"

class TrvTextSink;

class TrvMatrix : public TrvObject {
 public:
  // Largest element count that the byte form and the text form accept: 16 Mi elements
  // (128 MiB), far above the largest logged table (a 1400 s run at 100 Hz is 131072 x 13),
  // so that a damaged file cannot make the program allocate without bound.
  static const long long kMaxElements;

  // A rows x cols zero matrix; invalid ("ERROR: Matrix Failed to Initialize") for a size of
  // zero or less.
  TrvMatrix(int rows, int cols);
  // Parses the text form ("1 0; 0 1;"); invalid on failure.
  explicit TrvMatrix(const std::string& text);
  explicit TrvMatrix(const char* text);
  // Same size, elements and reserved value; an invalid source gives a zero matrix of its size.
  TrvMatrix(const TrvMatrix& other);
  // Copies elements and reserved value; a source of another size first resizes this matrix.
  TrvMatrix& operator=(const TrvMatrix& other);
  ~TrvMatrix() override;

  // (Re)builds a rows x cols zero matrix; false, and the matrix left as it was, for a size of
  // zero or less or when storage cannot be built. Always resets the reserved value to 9.99e99.
  bool Init(int rows, int cols);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int Count() const { return count_; }
  bool IsValid() const { return valid_; }
  std::string GetError() const { return error_; }
  void SetError(const std::string& error) { error_ = error; }

  // No bounds test: callers stay inside the matrix.
  double& At(int r, int c) { return rowPtr_[static_cast<std::size_t>(r)][c]; }
  double At(int r, int c) const { return rowPtr_[static_cast<std::size_t>(r)][c]; }
  // Row r as cols contiguous doubles (rows themselves are separate blocks).
  double* RowData(int r) { return rowPtr_[static_cast<std::size_t>(r)]; }
  const double* RowData(int r) const { return rowPtr_[static_cast<std::size_t>(r)]; }

  // Extra attribute carried by copies and the byte form; 9.99e99 after Init.
  double GetReservedValue() const { return reservedValue_; }
  void SetReservedValue(double value) { reservedValue_ = value; }

  bool IsSquare() const { return rows_ == cols_; }
  bool SameSize(const TrvMatrix& m) const { return rows_ == m.rows_ && cols_ == m.cols_; }
  void SetZero();
  // Copies the overlapping top-left block of m; false (nothing copied) when m is invalid.
  bool CopyElements(const TrvMatrix& m);

  static TrvMatrix* Zero(int rows, int cols);
  static TrvMatrix* Ones(int rows, int cols);
  static TrvMatrix* Eye(int rows, int cols);
  static TrvMatrix* CopyFrom(const TrvMatrix& m);

  // Writes a line end, the message and a line end, and returns the one shared error matrix
  // (1 x 1, invalid) carrying the message until the next failure replaces it.
  static TrvMatrix* ErrorMatrix(const std::string& message);
  static bool IsErrorMatrix(const TrvMatrix* m);
  // Deletes m unless it is null or the shared error matrix.
  static void Dispose(TrvMatrix* m);

  // In place; each returns *this, or the error matrix on failure with this unchanged.
  // this (rows x cols) times m (cols x m.cols, m.cols <= cols): columns 0..m.cols-1 hold the
  // product, further columns keep their values. Allocates nothing for matrices of up to 65536
  // elements.
  TrvMatrix& operator*=(const TrvMatrix& m);
  TrvMatrix& operator*=(double s);
  // Adds m on the overlapping top-left block.
  TrvMatrix& operator+=(const TrvMatrix& m);
  TrvMatrix& operator+=(double s);
  // Subtracts m from the top-left block it covers; m must fit inside this.
  TrvMatrix& operator-=(const TrvMatrix& m);

  // New matrices owned by the caller (or the error matrix).
  TrvMatrix* operator*(const TrvMatrix& m) const;
  TrvMatrix* operator+(const TrvMatrix& m) const;
  TrvMatrix* operator-(const TrvMatrix& m) const;
  TrvMatrix* operator*(double s) const;
  TrvMatrix* operator+(double s) const;
  TrvMatrix* operator-(double s) const;
  // this^n by n-1 in-place products with a copy of the original; unchanged for n <= 1.
  void Power(int n);

  // Text forms, numbers with 6 significant digits.
  // Rows of "a, b" each ended by a line end, then one more line end.
  std::string ToString() const override;
  void Print() const override;
  // "[\n", rows of "a \tb" each ended by a line end, "];\n".
  std::string ToMatlabString() const;
  // Replaces this matrix by the parsed text ("1 0; 0 1;", "3 4", "5"); false, matrix left as
  // it was, when a row holds no space-separated number or the size exceeds kMaxElements.
  // A later row with fewer numbers than the first leaves the missing elements 0.0.
  bool FromString(const std::string& text);

  // Byte form: lines rows, cols, count, reserved value, then the elements row by row.
  // ToBytes returns a new[] buffer (caller delete[]s) of max(count * 10 + 28, text + 1)
  // bytes, the text followed by zero bytes; null on failure.
  char* ToBytes(int& length) const;
  std::string ToByteString() const;
  // Appends the same text to `text`, without a copy of a long table.
  void AppendByteString(std::string& text) const;
  // Writes the same text to out, which may hand it to a file as it goes.
  void WriteByteString(TrvTextSink& out) const;
  // Reads at most `length` bytes, up to the first zero byte. Error matrix for buffers of 20
  // bytes or less, negative sizes and sizes above kMaxElements.
  static TrvMatrix* FromBytes(const char* data, long long length);
  // Replaces the file at path only once the whole byte form is written (a missing folder is
  // made). 1 on success; -1 after a message line naming the system's reason, which also goes
  // to reason when not null; the old file is then left as it was.
  int ToFile(const std::string& path, std::string* reason = nullptr) const;
  static TrvMatrix* FromFile(const std::string& path);

  // Algorithms.
  // New nRows x nCols copy from (row, col); -1 stands for "to the last row/column".
  TrvMatrix* SubMatrix(int row, int col, int nRows, int nCols) const;
  // Copies source's top-left block (clipped to this size) to (row, col); false if it overflows.
  bool SetSubMatrix(const TrvMatrix& source, int row, int col);
  // Fills all of target from this starting at (row, col); false if that leaves this matrix.
  bool GetSubMatrix(TrvMatrix& target, int row, int col) const;
  // Keeps the top-left block; a negative value keeps that dimension; nothing happens when
  // either value is not smaller than the current size, or when both are negative.
  void Truncate(int newRows, int newCols);
  // Last row to the top, the others one down; moves row blocks, copies no elements.
  bool RotateRowsDown();
  // New matrix with the column order reversed.
  TrvMatrix* FlipLR() const;
  // Column statistics over all rows; 0.0 for a column outside the matrix.
  double ColumnSum(int c) const;
  double ColumnMean(int c) const;
  // Unbiased sample variance, n * (S2 / n - mean^2) / (n - 1).
  double ColumnVariance(int c) const;
  double ColumnStd(int c) const;
  double ColumnRms(int c) const;
  // ColumnMean, ColumnStd and ColumnRms of one column in a single pass, with the same values.
  void ColumnFigures(int c, double& mean, double& std, double& rms) const;
  // Largest absolute element, -1.0 for a matrix without elements.
  double MaxAbs() const;
  // e^this by its Taylor series (powers 0..49), stopping at the first term whose largest
  // absolute entry is tol or less. New matrix; error matrix when this is not square.
  TrvMatrix* ExpSeries(double tol) const;
  // k! as a double; 1.0 for k <= 1.
  static double Factorial(int k);

 private:
  bool BuildArray(int rows, int cols);
  // Makes the scratch rows of a large matrix on its first in-place product.
  bool BuildScratch();

  bool valid_ = false;
  int rows_ = 0;
  int cols_ = 0;
  int count_ = 0;
  double reservedValue_ = 9.99e99;
  std::string error_;
  // Element and scratch storage, each rows * cols doubles (the scratch of a large matrix only
  // once it is multiplied in place); the row pointers say which block
  // of which storage is row r, so rows rotate and the two storages swap roles by pointer.
  std::vector<double> storageA_;
  std::vector<double> storageB_;
  std::vector<double*> rowPtr_;
  std::vector<double*> scratchRowPtr_;
};
