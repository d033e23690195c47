/*
 * Expands the stored half spectrum into a list of two lists: all N values, rebuilt through At,
 * then the values at the excited bins. Smart pointers hold each part until the pair takes it, so a
 * failure on the way frees what was built and returns null.
 */
#include "analysis/real_spectrum.h"

#include <memory>
#include <new>

#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/spectral.h"

namespace {

TrvList* NewListOf(int count, const TrvRealSpectrum& spectrum, bool full) {
  std::unique_ptr<TrvList> list(TrvNewComplexList(count));
  if (!list) return nullptr;
  TrvComplex* values = list->BlockItems<TrvComplex>(count);
  // No excited bins is a valid case, so a null block counts as failure only when values were asked
  // for.
  if (values == nullptr && count > 0) return nullptr;
  for (int i = 0; i < count; ++i) {
    const std::complex<double> z =
        full ? spectrum.At(i) : spectrum.atBins[static_cast<std::size_t>(i)];
    values[i].re = z.real();
    values[i].im = z.imag();
  }
  return list.release();
}

}  // namespace

TrvList* TrvRealSpectrum::NewPair() const {
  if (Empty()) return nullptr;
  std::unique_ptr<TrvList> full(NewListOf(samples, *this, true));
  std::unique_ptr<TrvList> bins(NewListOf(static_cast<int>(atBins.size()), *this, false));
  std::unique_ptr<TrvList> pair(new (std::nothrow) TrvList(2));
  if (!full || !bins || !pair) return nullptr;
  pair->Add(full.release());
  pair->Add(bins.release());
  return pair.release();
}
