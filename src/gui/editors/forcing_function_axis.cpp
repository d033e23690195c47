/*
 * Copies one axis's settings between two objects without sharing tables, and finds by trial how
 * many sines fit under the sampling limit.
 */
#include "gui/editors/forcing_function_axis.h"

#include <memory>

#include "experiment/experiment_settings.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "signals/fofu_generator.h"

namespace {

// The highest prime multiple that count sines of the axis's shaping would use over T.
double HighestMultiple(const TrvForcingFunctionSettings& forcing, int axis, double T, int count) {
  // A trial generation with the axis's own settings: the sum itself is dropped and only the
  // multiples it used are examined. Without multiples the result is 0.
  TrvFoFuGenerator generator(forcing.GetBreakFrequency(axis));
  std::unique_ptr<TrvFunctionSineSum> sum(
      generator.GenerateFoFu(T, count, forcing.GetSeed(axis), forcing.GetFilterType(axis)));
  std::unique_ptr<TrvArray> multiples(generator.GetFrequencyMultiples());
  double highest = 0.0;
  for (int i = 0; multiples != nullptr && i < multiples->Count(); ++i) {
    if (multiples->Get(i) > highest) highest = multiples->Get(i);
  }
  return highest;
}

}  // namespace

void TrvCopyForcingAxis(const TrvForcingFunctionSettings& from, TrvForcingFunctionSettings& to,
                        int axis) {
  to.SetFilterType(axis, from.GetFilterType(axis));
  to.SetSineCount(axis, from.GetSineCount(axis));
  to.SetBreakFrequency(axis, from.GetBreakFrequency(axis));
  to.SetSeed(axis, from.GetSeed(axis));
  const TrvMatrix* table = from.GetSineTable(axis);
  // A missing or invalid table leaves the target's table in place, whereas missing multiples are
  // passed on as null.
  if (table != nullptr && table->IsValid()) to.SetSineTable(axis, TrvMatrix::CopyFrom(*table));
  const TrvArray* multiples = from.GetMultiples(axis);
  to.SetMultiples(axis, multiples == nullptr ? nullptr : multiples->Copy());
}

// Drops one sine at a time and generates again. With 100 samples the limit is 50: a highest
// multiple of 53 or 50 is refused, 47 is accepted. The result is 0 when not even one sine fits.
int TrvFittingSineCount(const TrvForcingFunctionSettings& forcing, int axis, double T, int samples,
                        int count) {
  while (count > 0 && HighestMultiple(forcing, axis, T, count) >= samples / 2.0) --count;
  return count;
}
