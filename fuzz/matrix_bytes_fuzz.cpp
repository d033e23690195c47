// Feeds arbitrary bytes to the matrix byte-form reader, as read from a .tf file, and writes
// back what it accepts: the written form must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

// Accepted tables of millions of elements only spend the run on zeroing memory; sizes above
// the reader's limit are still fed to it, so its refusal stays covered.
bool LargeButAccepted(const char* data, size_t size) {
  std::istringstream header(std::string(data, size));
  std::string rows, cols;
  header >> rows >> cols;
  const long long r = TrvParseInteger(rows), c = TrvParseInteger(cols);
  if (r <= 0 || c <= 0 || r > TrvMatrix::kMaxElements || c > TrvMatrix::kMaxElements) return false;
  return r * c > (1 << 16) && r * c <= TrvMatrix::kMaxElements;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (LargeButAccepted(reinterpret_cast<const char*>(data), size)) return 0;
  TrvMatrix* matrix =
      TrvMatrix::FromBytes(reinterpret_cast<const char*>(data), static_cast<long long>(size));
  if (matrix != nullptr && matrix->IsValid()) {
    int length = 0;
    char* bytes = matrix->ToBytes(length);
    if (bytes == nullptr) std::abort();
    TrvMatrix* again = TrvMatrix::FromBytes(bytes, length);
    if (again == nullptr || !again->IsValid() || again->Rows() != matrix->Rows() ||
        again->Cols() != matrix->Cols() || again->ToByteString() != matrix->ToByteString())
      std::abort();
    TrvMatrix::Dispose(again);
    delete[] bytes;
  }
  TrvMatrix::Dispose(matrix);
  return 0;
}
