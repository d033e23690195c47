// The FFT, computed by FFTW: lists of heap complex values are gathered into one contiguous
// buffer, transformed there and written back; callers holding their values in one array
// transform them in place, and real signals go through the real-input transform. FFTW's plans
// are made once per length and kind of transform and kept for the life of the process.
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
// around the cache, and the plans are only ever used through the new-array execute calls.
std::mutex planLock;

// The transforms a plan is made for: complex in place, either direction, and real input to
// the half spectrum, out of place.
enum class Kind { kForward, kInverse, kReal };

fftw_plan MakePlan(int n, Kind kind) {
  // FFTW_ESTIMATE leaves the scratch arrays untouched and chooses the same plan on every
  // run, so results do not depend on timing measurements.
  fftw_complex* scratch = fftw_alloc_complex(static_cast<std::size_t>(n));
  if (scratch == nullptr) return nullptr;
  fftw_plan plan = nullptr;
  if (kind == Kind::kReal) {
    double* input = fftw_alloc_real(static_cast<std::size_t>(n));
    if (input != nullptr) plan = fftw_plan_dft_r2c_1d(n, input, scratch, FFTW_ESTIMATE);
    fftw_free(input);
  } else {
    plan = fftw_plan_dft_1d(n, scratch, scratch,
                            kind == Kind::kInverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_ESTIMATE);
  }
  fftw_free(scratch);
  return plan;
}

fftw_plan PlanFor(int n, Kind kind) {
  // Files analysed on many threads ask for the same plan again and again: each thread keeps
  // the last one of each kind it was given, so the lock is taken once per length, not once
  // per transform.
  struct Last {
    int length = 0;
    fftw_plan plan = nullptr;
  };
  thread_local Last last[3];
  Last& mine = last[static_cast<int>(kind)];
  if (mine.plan != nullptr && mine.length == n) return mine.plan;
  // Kept for the whole process and never destroyed, so a plan stays usable to the end.
  static auto* const plans = new std::map<std::pair<int, Kind>, fftw_plan>();
  const std::lock_guard<std::mutex> hold(planLock);
  auto found = plans->find({n, kind});
  fftw_plan plan = found != plans->end() ? found->second : nullptr;
  if (plan == nullptr) {
    plan = MakePlan(n, kind);
    if (plan == nullptr) return nullptr;
    (*plans)[{n, kind}] = plan;
  }
  mine.length = n;
  mine.plan = plan;
  return plan;
}

fftw_plan PlanFor(int n, bool inverse) {
  return PlanFor(n, inverse ? Kind::kInverse : Kind::kForward);
}

// A buffer of n values of T (double or std::complex<double>) allocated by FFTW, so it has
// the alignment the plans were made for.
template <class T>
class Buffer {
 public:
  ~Buffer() { fftw_free(data_); }
  T* Get(int n) {
    if (n > size_) {
      fftw_free(data_);
      data_ = static_cast<T*>(fftw_malloc(sizeof(T) * static_cast<std::size_t>(n)));
      size_ = data_ == nullptr ? 0 : n;
    }
    return data_;
  }

 private:
  T* data_ = nullptr;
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
  thread_local Buffer<std::complex<double>> work;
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
  thread_local Buffer<std::complex<double>> aligned;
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

bool FFTReal(const double* x, int m, std::complex<double>* X) {
  if (x == nullptr || X == nullptr || m < 1 || m > 30) return false;
  const int n = 1 << m;
  const int half = n / 2 + 1;
  const fftw_plan plan = PlanFor(n, Kind::kReal);
  if (plan == nullptr) return false;
  // The plan was made for aligned arrays; other arrays go through aligned copies.
  thread_local Buffer<double> alignedIn;
  thread_local Buffer<std::complex<double>> alignedOut;
  double* in = const_cast<double*>(x);  // read only: the real-input transform keeps its input
  if (fftw_alignment_of(in) != 0) {
    in = alignedIn.Get(n);
    if (in == nullptr) return false;
    for (int i = 0; i < n; ++i) in[i] = x[i];
  }
  std::complex<double>* out = X;
  if (fftw_alignment_of(reinterpret_cast<double*>(X)) != 0) {
    out = alignedOut.Get(half);
    if (out == nullptr) return false;
  }
  fftw_execute_dft_r2c(plan, in, AsFftw(out));
  if (out != X) {
    for (int i = 0; i < half; ++i) X[i] = out[i];
  }
  return true;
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
