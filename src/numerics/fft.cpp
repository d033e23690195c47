// The FFT, computed by FFTW: lists of heap complex values are gathered into one contiguous
// buffer, transformed there and written back; callers holding their values in one array
// transform them in place. FFTW's plans are made once per length and direction and kept for
// the life of the process.
#include <fftw3.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <typeinfo>
#include <utility>

#include "numerics/complex.h"
#include "numerics/spectral.h"

namespace {

// FFTW's planner is not thread-safe, executing a finished plan on other arrays is: one lock
// around the cache, and the plans are only ever used through fftw_execute_dft.
std::mutex planLock;

fftw_plan PlanFor(int n, bool inverse) {
  // Files analysed on many threads ask for the same plan again and again: each thread keeps
  // the last one it was given, so the lock is taken once per length, not once per transform.
  thread_local int lastLength = 0;
  thread_local bool lastInverse = false;
  thread_local fftw_plan last = nullptr;
  if (last != nullptr && lastLength == n && lastInverse == inverse) return last;
  // Kept for the whole process and never destroyed, so a plan stays usable to the end.
  static auto* const plans = new std::map<std::pair<int, bool>, fftw_plan>();
  const std::lock_guard<std::mutex> hold(planLock);
  auto found = plans->find({n, inverse});
  fftw_plan plan = found != plans->end() ? found->second : nullptr;
  if (plan == nullptr) {
    // FFTW_ESTIMATE leaves the scratch array untouched and chooses the same plan on every
    // run, so results do not depend on timing measurements.
    fftw_complex* scratch = fftw_alloc_complex(static_cast<std::size_t>(n));
    if (scratch == nullptr) return nullptr;
    plan = fftw_plan_dft_1d(n, scratch, scratch, inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                            FFTW_ESTIMATE);
    fftw_free(scratch);
    if (plan == nullptr) return nullptr;
    (*plans)[{n, inverse}] = plan;
  }
  lastLength = n;
  lastInverse = inverse;
  last = plan;
  return plan;
}

// A buffer allocated by FFTW, so it has the alignment the plans were made for.
class Buffer {
 public:
  ~Buffer() { fftw_free(data_); }
  std::complex<double>* Get(int n) {
    if (n > size_) {
      fftw_free(data_);
      data_ =
          reinterpret_cast<std::complex<double>*>(fftw_alloc_complex(static_cast<std::size_t>(n)));
      size_ = data_ == nullptr ? 0 : n;
    }
    return data_;
  }

 private:
  std::complex<double>* data_ = nullptr;
  int size_ = 0;
};

// The exact-type test is much cheaper than dynamic_cast on every element of a long spectrum.
TrvComplex* AsComplex(TrvObject* object) {
  if (object != nullptr && typeid(*object) == typeid(TrvComplex))
    return static_cast<TrvComplex*>(object);
  return dynamic_cast<TrvComplex*>(object);
}

fftw_complex* AsFftw(std::complex<double>* values) {
  return reinterpret_cast<fftw_complex*>(values);
}

}  // namespace

std::complex<double>* FFTWorkArray(int n) {
  thread_local Buffer work;
  return work.Get(n);
}

TrvList* TrvNewComplexList(int n) {
  std::unique_ptr<TrvList> list(new (std::nothrow) TrvList(n));
  if (!list) return nullptr;
  if (n <= 0) return list.release();
  std::unique_ptr<TrvComplex[]> values(new (std::nothrow) TrvComplex[static_cast<std::size_t>(n)]);
  if (!values || !list->AddBlock(std::move(values), n)) return nullptr;
  return list.release();
}

void FFTArray(std::complex<double>* values, int m, bool inverse) {
  if (values == nullptr || m < 0 || m > 30) return;
  const int n = 1 << m;
  const fftw_plan plan = PlanFor(n, inverse);
  if (plan == nullptr) return;
  // A plan made for aligned arrays may use vector instructions that need that alignment.
  const double* raw = reinterpret_cast<const double*>(values);
  thread_local Buffer aligned;
  std::complex<double>* data = values;
  if (fftw_alignment_of(const_cast<double*>(raw)) != 0) {
    data = aligned.Get(n);
    if (data == nullptr) return;
    for (int i = 0; i < n; ++i) data[i] = values[i];
  }
  fftw_execute_dft(plan, AsFftw(data), AsFftw(data));
  // n is a power of two, so multiplying by 1/n gives exactly the quotient.
  const double scale = inverse ? 1.0 / n : 1.0;
  if (data != values || inverse) {
    for (int i = 0; i < n; ++i) values[i] = data[i] * scale;
  }
}

void FFT(TrvList& X, int m, bool inverse) {
  if (m < 0 || m > 30 || X.Count() != (1 << m)) return;
  const int n = 1 << m;
  std::complex<double>* data = FFTWorkArray(n);
  if (data == nullptr) return;
  // The values live in separate heap objects: fetch a few ahead, the addresses are known.
  const int kAhead = 16;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(X.Get(i + kAhead));
    const TrvComplex* value = AsComplex(X.Get(i));
    if (value == nullptr) return;  // nothing is written back before every value is read
    data[i] = {value->re, value->im};
  }
  FFTArray(data, m, inverse);
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(X.Get(i + kAhead), 1);
    TrvComplex* out = static_cast<TrvComplex*>(X.Get(i));
    out->re = data[i].real();
    out->im = data[i].imag();
  }
}
