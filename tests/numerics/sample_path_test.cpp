// The state-space step and the input delay line run once per simulation sample: the matrix
// operations they use must not touch the heap. This executable counts every allocation.
#include <gtest/gtest.h>

#include "common/counting_allocator.h"
#include "numerics/matrix.h"

namespace {

TEST(SamplePath, InPlaceProductAndRowRotationDoNotAllocate) {
  TrvMatrix a("0.9 0.1 0; 0 0.8 0.2; 0.1 0 0.7");
  const TrvMatrix step("1 0 0; 0 1 0; 0 0 1");
  TrvMatrix input("1 1 1");
  TrvMatrix delay(50, 2);

  const TrvAllocationCount count;
  for (int sample = 0; sample < 1000; ++sample) {
    a *= step;
    a *= a;
    a *= 0.5;
    a += input;
    a += 0.1;
    a -= input;
    delay.RotateRowsDown();
    delay.At(0, 0) = sample;
  }
  const long during = count.Since();
  EXPECT_EQ(during, 0);
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(delay.At(0, 0), 999.0);
  EXPECT_EQ(delay.At(49, 0), 950.0);
}

}  // namespace
