// The columns of a logged frame (one row per sample of a run) and of the stored raw data:
// simulation units, time in seconds. X is the horizontal axis, Y the vertical one.
#pragma once

namespace TrvFrameColumn {
enum Index : int {
  kTime = 0,  // elapsed run time
  kInputX = 1,
  kInputY = 2,
  kOutputX = 3,
  kOutputY = 4,
  kErrorX = 5,  // forcing - output; 0 - output in the disturbance task
  kErrorY = 6,
  kForcingX = 7,
  kForcingY = 8,
  kInputVelocityX = 9,
  kInputVelocityY = 10,
  kOutputVelocityX = 11,  // 0 when the controlled element's output has a single row
  kOutputVelocityY = 12,
};
constexpr int kCount = 13;
}  // namespace TrvFrameColumn
