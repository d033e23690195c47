// Builds a transfer function from fuzzed coefficients (any values, any order up to 30), turns it
// into a discrete state-space system and steps it, as a run does with a typed-in element: once
// from the table directly and once through the transfer function, the way a run builds it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int columns = 1 + data[0] % 31;
  const int outputs = data[1] % 5;  // 0 is refused, larger counts are lowered
  const double dt = (1 + data[2]) * 0.001;
  data += 3;
  size -= 3;
  std::vector<double> values(size / sizeof(double));
  if (!values.empty()) std::memcpy(values.data(), data, values.size() * sizeof(double));

  TrvMatrix coefficients(2, columns);
  for (int i = 0; i < 2 * columns; ++i) {
    coefficients.At(i / columns, i % columns) = values.empty() ? 0.0 : values[i % values.size()];
  }
  TrvStateSpace direct(dt);
  direct.FromTFMatrix(coefficients, outputs);
  TrvFunctionTF tf;
  tf.SetFromMatrix(coefficients);
  TrvStateSpace throughTF(dt, tf, outputs);
  for (TrvStateSpace* system : {&direct, &throughTF}) {
    if (system->CheckTemps() != "ok") continue;
    TrvMatrix state(system->GetOrder(), 1);
    for (int step = 0; step < 300; ++step) system->Step(state, std::sin(0.1 * step));
  }
  return 0;
}
