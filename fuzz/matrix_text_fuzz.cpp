// Feeds arbitrary text to the matrix text parser, as typed into an editor field, and stores
// what it accepts the way an experiment file does: the byte form must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numerics/matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TrvMatrix matrix(text);
  if (!matrix.IsValid()) return 0;
  const std::string printed = matrix.ToString();
  (void)printed;
  int length = 0;
  char* bytes = matrix.ToBytes(length);
  if (bytes == nullptr) std::abort();
  TrvMatrix* stored = TrvMatrix::FromBytes(bytes, length);
  if (stored == nullptr || !stored->IsValid() || stored->Rows() != matrix.Rows() ||
      stored->Cols() != matrix.Cols() || stored->ToByteString() != matrix.ToByteString())
    std::abort();
  TrvMatrix::Dispose(stored);
  delete[] bytes;
  return 0;
}
