// Construction, access, copying, the shared error matrix and arithmetic.
#include "numerics/matrix.h"

#include <climits>
#include <memory>
#include <new>
#include <thread>

#include "numerics/message_channel.h"

const long long TrvMatrix::kMaxElements = 16LL * 1024 * 1024;

namespace {
const char kInitFailed[] = "ERROR: Matrix Failed to Initialize";
}

// Construction does not throw when the size is refused or the element memory runs out: the failure
// is kept in valid_ and error_, so callers have to test the matrix afterwards.
TrvMatrix::TrvMatrix(int rows, int cols) {
  if (!Init(rows, cols)) {
    valid_ = false;
    error_ = kInitFailed;
  }
}

TrvMatrix::TrvMatrix(const std::string& text) {
  if (!FromString(text)) {
    valid_ = false;
    error_ = "ERROR: Matrix Failed to Initialize from string";
  }
}

TrvMatrix::TrvMatrix(const char* text) {
  if (text == nullptr || !FromString(text)) {
    valid_ = false;
    error_ = "ERROR: Matrix Failed to Initialize from char*";
  }
}

TrvMatrix::TrvMatrix(const TrvMatrix& other) : TrvObject(other) {
  if (!Init(other.rows_, other.cols_)) {
    valid_ = false;
    error_ = kInitFailed;
    return;
  }
  CopyElements(other);
  reservedValue_ = other.reservedValue_;
}

TrvMatrix& TrvMatrix::operator=(const TrvMatrix& other) {
  if (this == &other) return *this;
  // Matching storage is reused. An invalid target goes through Init even at the same size, because
  // Init is what sets valid_ again and clears the old error text.
  if (!SameSize(other) || !valid_) {
    if (!Init(other.rows_, other.cols_)) {
      valid_ = false;
      error_ = kInitFailed;
      return *this;
    }
  }
  CopyElements(other);
  reservedValue_ = other.reservedValue_;
  return *this;
}

TrvMatrix::~TrvMatrix() = default;

// Gives the matrix a new size with all elements 0.0. On false the caller sets valid_ and error_,
// since Init writes them only on success.
bool TrvMatrix::Init(int rows, int cols) {
  reservedValue_ = 9.99e99;
  if (rows <= 0 || cols <= 0) return false;
  // count is a 32-bit value, so a size whose product does not fit cannot be represented.
  if (static_cast<long long>(rows) * cols > INT_MAX) {
    TrvMessage() << "Initialisation Failed [in Init()]" << std::endl;
    return false;
  }
  // The dimensions change only once the new arrays exist, so a failed build leaves the old size
  // and the old storage in step with each other.
  if (!BuildArray(rows, cols)) return false;
  rows_ = rows;
  cols_ = cols;
  count_ = rows * cols;
  valid_ = true;
  error_.clear();
  return true;
}

namespace {
// An in-place product needs a second block of the matrix's size. The small matrices of the
// sample path get it at once, so the loop allocates nothing; logged tables (megabytes) are
// never multiplied, and making theirs on first use halves what each copy costs.
constexpr std::size_t kEagerScratchElements = 65536;

// Makes one contiguous zeroed block and a table of row starts into it: with 3 columns, row 2
// starts at element 6. Both are built in locals and swapped in at the end, so running out of
// memory leaves the caller's vectors untouched.
bool BuildRows(std::size_t rows, std::size_t cols, std::vector<double>& storage,
               std::vector<double*>& rowPtr) {
  try {
    std::vector<double> a(rows * cols, 0.0);
    std::vector<double*> rowA(rows);
    for (std::size_t r = 0; r < rows; ++r) rowA[r] = a.data() + r * cols;
    // Swapping vectors moves no elements, so the row pointers just computed stay valid for the
    // block now held by storage.
    storage.swap(a);
    rowPtr.swap(rowA);
  } catch (const std::exception&) {
    TrvMessage() << "Array Creation Failed! [in BuildArray()]" << std::endl;
    return false;
  }
  return true;
}
}  // namespace

// Builds the live block and, for small sizes, the scratch block: 256 x 256 = 65536 elements still
// gets one, 257 x 256 does not. The members are replaced only after every build has succeeded.
// Without scratch, rowB is empty and so clears scratchRowPtr_, which is how BuildScratch knows
// that the block has still to be made.
bool TrvMatrix::BuildArray(int rows, int cols) {
  const std::size_t r = static_cast<std::size_t>(rows);
  const std::size_t c = static_cast<std::size_t>(cols);
  std::vector<double> a, b;
  std::vector<double*> rowA, rowB;
  if (!BuildRows(r, c, a, rowA)) return false;
  if (r * c <= kEagerScratchElements && !BuildRows(r, c, b, rowB)) return false;
  storageA_.swap(a);
  storageB_.swap(b);
  rowPtr_.swap(rowA);
  scratchRowPtr_.swap(rowB);
  return true;
}

bool TrvMatrix::BuildScratch() {
  if (scratchRowPtr_.size() == static_cast<std::size_t>(rows_)) return true;
  // Without scratch rows no product has swapped the storages yet: the rows live in A.
  return BuildRows(static_cast<std::size_t>(rows_), static_cast<std::size_t>(cols_), storageB_,
                   scratchRowPtr_);
}

void TrvMatrix::SetZero() {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) At(r, c) = 0.0;
}

// Copies the upper-left part that both matrices have and leaves the rest alone: a 3 x 2 source
// fills only the first 2 x 2 elements of a 2 x 3 target. An invalid source changes nothing and
// gives false.
bool TrvMatrix::CopyElements(const TrvMatrix& m) {
  if (!m.valid_) return false;
  const int rows = rows_ < m.rows_ ? rows_ : m.rows_;
  const int cols = cols_ < m.cols_ ? cols_ : m.cols_;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) At(r, c) = m.At(r, c);
  return true;
}

// The nothrow new covers just the matrix object. If its elements cannot be allocated, the
// constructor has marked the object invalid and that object is returned, which is why the
// operators below test valid_ on what they get from here.
TrvMatrix* TrvMatrix::Zero(int rows, int cols) {
  TrvMatrix* m = new (std::nothrow) TrvMatrix(rows, cols);
  if (m == nullptr) return ErrorMatrix("Matrix could not be created [in Zero()]");
  return m;
}

TrvMatrix* TrvMatrix::Ones(int rows, int cols) {
  TrvMatrix* m = new (std::nothrow) TrvMatrix(rows, cols);
  if (m == nullptr) return ErrorMatrix("Matrix could not be created [in TrvMatrix::Ones()]");
  for (int r = 0; r < m->rows_; ++r)
    for (int c = 0; c < m->cols_; ++c) m->At(r, c) = 1.0;
  return m;
}

TrvMatrix* TrvMatrix::Eye(int rows, int cols) {
  TrvMatrix* m = new (std::nothrow) TrvMatrix(rows, cols);
  if (m == nullptr) return ErrorMatrix("Matrix could not be created [in Eye()]");
  // Stops at the shorter side, so a 2 x 3 matrix gets ones at (0, 0) and (1, 1).
  for (int r = 0; r < m->rows_ && r < m->cols_; ++r) m->At(r, r) = 1.0;
  return m;
}

// Has two failure results: null when the object itself cannot be allocated, and the shared error
// matrix when a valid source could not be given its elements.
TrvMatrix* TrvMatrix::CopyFrom(const TrvMatrix& m) {
  TrvMatrix* copy = new (std::nothrow) TrvMatrix(m);
  if (copy == nullptr) return nullptr;
  if (m.valid_ && !copy->valid_) {
    delete copy;
    return ErrorMatrix("Matrix could not be copied [in CopyFrom()]");
  }
  return copy;
}

namespace {
// Static initialisation runs on the program's main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

// The main thread's is held for the whole process, never deleted, so that no caller can be
// left with a dangling one (objects released during static destruction may still report).
// Other threads (files analysed in parallel) get their own, so a failure on one thread never
// rewrites the message another is reading.
TrvMatrix* SharedErrorMatrix() {
  static TrvMatrix* const shared = new TrvMatrix(1, 1);
  if (std::this_thread::get_id() == kMainThread) return shared;
  thread_local const std::unique_ptr<TrvMatrix> own(new TrvMatrix(1, 1));
  return own.get();
}
}  // namespace

// The result is not a new object: the next failure on the same thread replaces the message seen
// through every pointer returned there earlier. Release results through Dispose, which leaves the
// shared matrix alone.
TrvMatrix* TrvMatrix::ErrorMatrix(const std::string& message) {
  TrvMessage() << "\n" << message << std::endl;
  TrvMatrix* m = SharedErrorMatrix();
  m->valid_ = false;
  m->error_ = message;
  return m;
}

// Compares with the calling thread's own error matrix, so a result has to be tested and disposed
// of on the thread that received it.
bool TrvMatrix::IsErrorMatrix(const TrvMatrix* m) {
  return m != nullptr && m == SharedErrorMatrix();
}

void TrvMatrix::Dispose(TrvMatrix* m) {
  if (m != nullptr && !IsErrorMatrix(m)) delete m;
}

// Multiplies in place and keeps the size, so m needs cols_ rows and at most cols_ columns. Columns
// that m does not reach keep their old values: a row (1, 2, 3) times a 3 x 1 matrix of ones
// becomes (6, 2, 3). On failure this matrix is unchanged and the returned reference is the shared
// error matrix, not this one.
TrvMatrix& TrvMatrix::operator*=(const TrvMatrix& m) {
  if (m.rows_ != cols_)
    return *ErrorMatrix(
        "Wrong matrix dimensions for multiplication: 'this' has to many columns. [in "
        "TrvMatrix::operator *= ()]");
  if (cols_ < m.cols_)
    return *ErrorMatrix(
        "Wrong matrix dimensions for multiplication: 'this' has to little columns. [in "
        "TrvMatrix::operator *= ()]");
  if (!BuildScratch())
    return *ErrorMatrix("Matrix could not be multiplied [in TrvMatrix::operator *= ()]");
  // The product goes to the scratch rows (m may be this matrix), then the roles swap.
  for (int i = 0; i < rows_; ++i) {
    const double* a = rowPtr_[static_cast<std::size_t>(i)];
    double* out = scratchRowPtr_[static_cast<std::size_t>(i)];
    for (int j = 0; j < m.cols_; ++j) {
      double sum = 0.0;
      for (int k = 0; k < cols_; ++k) sum += a[k] * m.At(k, j);
      out[j] = sum;
    }
    for (int j = m.cols_; j < cols_; ++j) out[j] = a[j];
  }
  // Only the row tables trade places, not the storages: after one product the live rows lie in
  // storageB_, after a second in storageA_ again. Elements must therefore be reached through
  // rowPtr_.
  rowPtr_.swap(scratchRowPtr_);
  return *this;
}

TrvMatrix& TrvMatrix::operator*=(double s) {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) At(r, c) *= s;
  return *this;
}

// Adds over the common upper-left part and ignores whatever lies outside it, whereas operator-=
// refuses an m that is larger in either direction.
TrvMatrix& TrvMatrix::operator+=(const TrvMatrix& m) {
  const int rows = rows_ < m.rows_ ? rows_ : m.rows_;
  const int cols = cols_ < m.cols_ ? cols_ : m.cols_;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) At(r, c) += m.At(r, c);
  return *this;
}

TrvMatrix& TrvMatrix::operator+=(double s) {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) At(r, c) += s;
  return *this;
}

TrvMatrix& TrvMatrix::operator-=(const TrvMatrix& m) {
  if (rows_ < m.rows_ || cols_ < m.cols_)
    return *ErrorMatrix("Wrong matrix dimensions for substraction. [in TrvMatrix::operator -= ()]");
  for (int r = 0; r < m.rows_; ++r)
    for (int c = 0; c < m.cols_; ++c) At(r, c) -= m.At(r, c);
  return *this;
}

// Unlike the in-place product, the result takes its width from m: 2 x 3 times 3 x 4 gives a new 2
// x 4 matrix.
TrvMatrix* TrvMatrix::operator*(const TrvMatrix& m) const {
  if (m.rows_ != cols_)
    return ErrorMatrix(
        "Matrix 'm' could not be multiplied with 'this', it has the wrong dimensions [in "
        "operator * ()]");
  TrvMatrix* result = Zero(rows_, m.cols_);
  if (!result->valid_) return result;
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < m.cols_; ++j) {
      double sum = 0.0;
      for (int k = 0; k < cols_; ++k) sum += At(i, k) * m.At(k, j);
      result->At(i, j) = sum;
    }
  return result;
}

// m may be smaller than this matrix: it is added to the upper-left part, and the other elements
// are plain copies. The result has this matrix's size.
TrvMatrix* TrvMatrix::operator+(const TrvMatrix& m) const {
  if (rows_ < m.rows_ || cols_ < m.cols_)
    return ErrorMatrix(
        "Matrix 'm' could not be added with 'this', it has the wrong dimensions [in operator +]");
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->valid_) return result;
  result->CopyElements(*this);
  for (int r = 0; r < m.rows_; ++r)
    for (int c = 0; c < m.cols_; ++c) result->At(r, c) += m.At(r, c);
  return result;
}

TrvMatrix* TrvMatrix::operator-(const TrvMatrix& m) const {
  if (rows_ < m.rows_ || cols_ < m.cols_)
    return ErrorMatrix(
        "Matrix 'm' could not be subtracted from 'this', it has the wrong dimensions [in "
        "operator -]");
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->valid_) return result;
  result->CopyElements(*this);
  for (int r = 0; r < m.rows_; ++r)
    for (int c = 0; c < m.cols_; ++c) result->At(r, c) -= m.At(r, c);
  return result;
}

TrvMatrix* TrvMatrix::operator*(double s) const {
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->valid_) return result;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) result->At(r, c) = At(r, c) * s;
  return result;
}

TrvMatrix* TrvMatrix::operator+(double s) const {
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->valid_) return result;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) result->At(r, c) = s + At(r, c);
  return result;
}

TrvMatrix* TrvMatrix::operator-(double s) const {
  TrvMatrix* result = Zero(rows_, cols_);
  if (!result->valid_) return result;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) result->At(r, c) = At(r, c) - s;
  return result;
}

// Multiplies n - 1 times by the starting value, so n = 3 makes two products and n of 1 or less
// changes nothing. The matrix must be square; otherwise operator*= refuses every product, reports
// each one and leaves the elements as they were.
void TrvMatrix::Power(int n) {
  if (n <= 1) return;
  // A separate copy is needed because *this already holds a higher power after the first round.
  const TrvMatrix original(*this);
  for (int i = 1; i < n; ++i) *this *= original;
}
