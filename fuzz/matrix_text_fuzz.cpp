// Feeds arbitrary text to the matrix text parser, as typed into an editor field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "numerics/matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TrvMatrix matrix(text);
  if (matrix.IsValid()) {
    // A parsed matrix must survive its own text forms.
    const std::string printed = matrix.ToString();
    const std::string bytes = matrix.ToByteString();
    (void)printed;
    (void)bytes;
  }
  return 0;
}
