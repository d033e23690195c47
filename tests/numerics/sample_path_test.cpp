// The state-space step and the input delay line run once per simulation sample: the matrix
// operations they use must not touch the heap. This executable counts every allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "numerics/matrix.h"

namespace {
int allocations = 0;
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST(SamplePath, InPlaceProductAndRowRotationDoNotAllocate) {
  TrvMatrix a("0.9 0.1 0; 0 0.8 0.2; 0.1 0 0.7");
  const TrvMatrix step("1 0 0; 0 1 0; 0 0 1");
  TrvMatrix input("1 1 1");
  TrvMatrix delay(50, 2);

  const int before = allocations;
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
  const int during = allocations - before;
  EXPECT_EQ(during, 0);
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(delay.At(0, 0), 999.0);
  EXPECT_EQ(delay.At(49, 0), 950.0);
}

}  // namespace
