// Replaces the global allocation functions of the test binary that includes it, so that a test
// can count the heap allocations a stretch of code makes (the real-time path must make none).
// Include it from exactly one file of a binary.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace trv_counting_allocator {
inline std::atomic<long> total{0};

inline void* Allocate(std::size_t size) {
  total.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace trv_counting_allocator

// The allocations made, by any thread, since it was constructed.
class TrvAllocationCount {
 public:
  TrvAllocationCount() : start_(trv_counting_allocator::total.load()) {}
  long Since() const { return trv_counting_allocator::total.load() - start_; }

 private:
  long start_;
};

void* operator new(std::size_t size) {
  return trv_counting_allocator::Allocate(size);
}
void* operator new[](std::size_t size) {
  return trv_counting_allocator::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  trv_counting_allocator::total.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  trv_counting_allocator::total.fetch_add(1, std::memory_order_relaxed);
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
