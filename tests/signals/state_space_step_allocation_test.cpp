// Step runs once per sample on the real-time path, so it must never touch the heap. This binary
// replaces the global allocation functions to count every allocation made while stepping.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {
std::atomic<long> allocations{0};
volatile double sink = 0.0;

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

long AllocationsDuring(TrvStateSpace& ss, TrvMatrix& x, int steps) {
  double sum = 0.0;
  const long before = allocations.load();
  for (int k = 0; k < steps; ++k) sum += ss.Step(x, (k % 7) * 0.1 - 0.3)->At(0, 0);
  const long after = allocations.load();
  sink = sum;  // keeps the outputs in use so the loop is not optimised away
  return after - before;
}

TEST(StepAllocation, CounterSeesHeapAllocations) {
  const long before = allocations.load();
  std::vector<double>* v = new std::vector<double>(16);
  delete v;
  EXPECT_GE(allocations.load() - before, 2);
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
