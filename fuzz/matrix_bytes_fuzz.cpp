// Feeds arbitrary bytes to the matrix byte-form reader, as read from a .tf file.
#include <cstddef>
#include <cstdint>

#include "numerics/matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TrvMatrix* matrix =
      TrvMatrix::FromBytes(reinterpret_cast<const char*>(data), static_cast<long long>(size));
  if (matrix != nullptr && matrix->IsValid()) {
    int length = 0;
    char* bytes = matrix->ToBytes(length);
    delete[] bytes;
  }
  TrvMatrix::Dispose(matrix);
  return 0;
}
