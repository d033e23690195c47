// Feeds arbitrary text to the matrix text parser, as typed into an editor field, and stores
// what it accepts the way an experiment file does: the byte form must read back unchanged.
// The same text as a transfer function is evaluated the way the editor previews it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numerics/complex.h"
#include "numerics/matrix.h"
#include "signals/function_tf.h"

namespace {

void PreviewAsTransferFunction(const std::string& text) {
  TrvFunctionTF tf;
  tf.SetFromString(text);
  TrvMatrix* coefficients = tf.getTransferFunction();
  (void)coefficients;
  for (double w : {0.0, 0.1, 1.0, 10.0, 1e6}) {
    delete tf.EvaluateAt(0.0, w);
    delete tf.EvaluateClosedLoopAt(0.0, w);
    (void)tf.Evaluate(w);
  }
  delete tf.Mult(tf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PreviewAsTransferFunction(text);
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
