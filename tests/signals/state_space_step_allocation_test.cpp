// Step runs once per sample on the real-time path, so it must never touch the heap. This binary
// replaces the global allocation functions to count every allocation made while stepping.
#include <gtest/gtest.h>

#include <vector>

#include "common/counting_allocator.h"
#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {
volatile double sink = 0.0;

long AllocationsDuring(TrvStateSpace& ss, TrvMatrix& x, int steps) {
  double sum = 0.0;
  const TrvAllocationCount count;
  for (int k = 0; k < steps; ++k) sum += ss.Step(x, (k % 7) * 0.1 - 0.3)->At(0, 0);
  const long during = count.Since();
  sink = sum;  // keeps the outputs in use so the loop is not optimised away
  return during;
}

TEST(StepAllocation, CounterSeesHeapAllocations) {
  const TrvAllocationCount count;
  std::vector<double>* v = new std::vector<double>(16);
  delete v;
  EXPECT_GE(count.Since(), 2);
}

TEST(StepAllocation, SteppingAllocatesNothing) {
  struct Case {
    const char* tf;
    int outputs;
  } cases[] = {
      {"1 0 0 0; 6 11 6 1", 3},  // third order, three outputs
      {"40 0; 40 1", 2},         // input filter
      {"2 ; 1", 1},              // static gain
      {"1 0; 0 1", 2},           // integrator
  };
  for (const Case& c : cases) {
    TrvFunctionTF tf;
    tf.SetFromString(c.tf);
    TrvStateSpace ss(0.01, tf, c.outputs);
    TrvMatrix x(*ss.GetState());
    EXPECT_EQ(AllocationsDuring(ss, x, 20000), 0) << c.tf;
  }
  TrvStateSpace fresh;
  TrvMatrix x(1, 1);
  x.SetZero();
  EXPECT_EQ(AllocationsDuring(fresh, x, 1000), 0);
}

}  // namespace
