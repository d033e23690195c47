// The FFT of lists of heap complex values, computed by FFTW: the values are gathered into one
// contiguous buffer, transformed there and written back. FFTW's plans are made once per length
// and direction and kept for the life of the process.
#include <fftw3.h>

#include <map>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "numerics/complex.h"
#include "numerics/spectral.h"

namespace {

// FFTW's planner is not thread-safe, executing a finished plan on other arrays is: one lock
// around the cache, and the plans are only ever used through fftw_execute_dft.
std::mutex planLock;

fftw_plan PlanFor(int n, bool inverse) {
  // Kept for the whole process and never destroyed, so a plan stays usable to the end.
  static auto* const plans = new std::map<std::pair<int, bool>, fftw_plan>();
  const std::lock_guard<std::mutex> hold(planLock);
  auto found = plans->find({n, inverse});
  if (found != plans->end()) return found->second;
  // FFTW_ESTIMATE leaves the scratch array untouched and chooses the same plan on every run,
  // so results do not depend on timing measurements.
  fftw_complex* scratch = fftw_alloc_complex(static_cast<std::size_t>(n));
  if (scratch == nullptr) return nullptr;
  fftw_plan plan =
      fftw_plan_dft_1d(n, scratch, scratch, inverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_free(scratch);
  if (plan != nullptr) (*plans)[{n, inverse}] = plan;
  return plan;
}

// One buffer per thread, allocated by FFTW so it has the alignment the plans were made for.
class Buffer {
 public:
  ~Buffer() { fftw_free(data_); }
  fftw_complex* Get(int n) {
    if (n > size_) {
      fftw_free(data_);
      data_ = fftw_alloc_complex(static_cast<std::size_t>(n));
      size_ = data_ == nullptr ? 0 : n;
    }
    return data_;
  }

 private:
  fftw_complex* data_ = nullptr;
  int size_ = 0;
};

// The exact-type test is much cheaper than dynamic_cast on every element of a long spectrum.
TrvComplex* AsComplex(TrvObject* object) {
  if (object != nullptr && typeid(*object) == typeid(TrvComplex))
    return static_cast<TrvComplex*>(object);
  return dynamic_cast<TrvComplex*>(object);
}

}  // namespace

void FFT(TrvList& X, int m, bool inverse) {
  if (m < 0 || m > 30 || X.Count() != (1 << m)) return;
  const int n = 1 << m;
  thread_local Buffer buffer;
  fftw_complex* data = buffer.Get(n);
  const fftw_plan plan = PlanFor(n, inverse);
  if (data == nullptr || plan == nullptr) return;
  // The values live in separate heap objects: fetch a few ahead, the addresses are known.
  const int kAhead = 16;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(X.Get(i + kAhead));
    const TrvComplex* value = AsComplex(X.Get(i));
    if (value == nullptr) return;  // nothing is written back before every value is read
    data[i][0] = value->re;
    data[i][1] = value->im;
  }
  fftw_execute_dft(plan, data, data);
  // n is a power of two, so multiplying by 1/n gives exactly the quotient.
  const double scale = inverse ? 1.0 / n : 1.0;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(X.Get(i + kAhead), 1);
    TrvComplex* out = static_cast<TrvComplex*>(X.Get(i));
    out->re = data[i][0] * scale;
    out->im = data[i][1] * scale;
  }
}
