/*
 * Turns the shaping, sine count, break frequency and seed kept for each axis into a sine table
 * with its frequency multiples, and converts all of these to and from section text. Regenerate and
 * RegenerateAll both end in StoreGenerated, which replaces or clears an axis's table and multiples
 * together, while RandomisePhases rewrites one column of a table that already exists. ToString and
 * FromString rely on the same item order, so a change to one needs the same change in the other.
 */
#include "experiment/forcing_function_settings.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "experiment/section_text.h"
#include "signals/fofu_generator.h"
#include "signals/function_sine_sum.h"
#include "signals/random_generator.h"
#include "signals/sine_column.h"

// StoreGenerated passes the stored type to GenerateFoFu as it is, so both sets of codes must have
// equal values.
static_assert(static_cast<int>(TrvFilter::kFirstOrderLowPass) ==
                      TrvFoFuGenerator::kFirstOrderLowPass &&
                  static_cast<int>(TrvFilter::kSecondOrderLowPass) ==
                      TrvFoFuGenerator::kSecondOrderLowPass &&
                  static_cast<int>(TrvFilter::kSquareSpectrum) == TrvFoFuGenerator::kSquareSpectrum,
              "the stored filter types are the generator's");

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A seed 0..6 drawn from a clock-seeded generator.
int ClockSeed() {
  std::unique_ptr<TrvRandomGenerator> clock(TrvRandomGenerator::CreateTimeSeeded());
  TrvArray u(1);
  clock->Generate(u);
  // The cast drops the fraction: a draw of 0.5 gives 3.14 and so seed 3.
  return static_cast<int>(u.Get(0) * kTwoPi);
}

// The positive integer multiples of one column of the stored multiples table, in row
// order; none when the column holds none. Values beyond int range count as unusable.
TrvArray* MultiplesFromColumn(const TrvMatrix& table, int col) {
  std::vector<int> values;
  for (int r = 0; r < table.Rows(); ++r) {
    double v = table.At(r, col);
    // The range is tested before the cast because converting a double too large for an int is
    // undefined. The test also drops the zeros that pad shorter columns, and NaN, which fails both
    // comparisons.
    if (v >= 1.0 && v <= static_cast<double>(INT_MAX)) values.push_back(static_cast<int>(v));
  }
  if (values.empty()) return nullptr;
  TrvArray* multiples = new TrvArray(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) multiples->At(static_cast<int>(i)) = values[i];
  return multiples;
}

}  // namespace

int TrvForcingFunctionSettings::DefaultSeed(int axis) {
  return 100 * (axis + 1);
}

TrvForcingFunctionSettings::TrvForcingFunctionSettings() {
  for (int a = 0; a < kAxes; ++a) {
    filterType[a] = kDefaultFilterType;
    sineCount[a] = kDefaultSineCount;
    breakFrequency[a] = kDefaultBreakFrequency;
    seed[a] = DefaultSeed(a);
  }
}

int TrvForcingFunctionSettings::GetFilterType(int axis) const {
  return ValidAxis(axis) ? filterType[axis] : kDefaultFilterType;
}
// Changes the setting alone, as do the setters for count, break frequency and seed: the existing
// sine table stays as it was until the axis is generated again.
void TrvForcingFunctionSettings::SetFilterType(int axis, int type) {
  if (ValidAxis(axis)) filterType[axis] = type;
}
int TrvForcingFunctionSettings::GetSineCount(int axis) const {
  return ValidAxis(axis) ? sineCount[axis] : kDefaultSineCount;
}
void TrvForcingFunctionSettings::SetSineCount(int axis, int count) {
  if (ValidAxis(axis)) sineCount[axis] = count;
}
double TrvForcingFunctionSettings::GetBreakFrequency(int axis) const {
  return ValidAxis(axis) ? breakFrequency[axis] : kDefaultBreakFrequency;
}
void TrvForcingFunctionSettings::SetBreakFrequency(int axis, double radPerSecond) {
  if (ValidAxis(axis)) breakFrequency[axis] = radPerSecond;
}
int TrvForcingFunctionSettings::GetSeed(int axis) const {
  return ValidAxis(axis) ? seed[axis] : 0;
}
void TrvForcingFunctionSettings::SetSeed(int axis, int value) {
  if (ValidAxis(axis)) seed[axis] = value;
}

TrvMatrix* TrvForcingFunctionSettings::GetSineTable(int axis) const {
  return ValidAxis(axis) ? sineTable[axis].get() : nullptr;
}
bool TrvForcingFunctionSettings::SetSineTable(int axis, TrvMatrix* table) {
  if (!ValidAxis(axis)) {
    // Takes ownership just to dispose of the table on return, since the caller has given it up
    // even when the axis is refused.
    TrvOwnedMatrix refused(table);
    return false;
  }
  return TrvStoreValidTable(sineTable[axis], table);
}
TrvArray* TrvForcingFunctionSettings::GetMultiples(int axis) const {
  return ValidAxis(axis) ? frequencyMultiples[axis].get() : nullptr;
}
void TrvForcingFunctionSettings::SetMultiples(int axis, TrvArray* multiples) {
  if (!ValidAxis(axis)) {
    delete multiples;
    return;
  }
  // Resetting a unique_ptr to the pointer it already holds would delete the array and leave the
  // axis pointing at freed memory.
  if (multiples != frequencyMultiples[axis].get()) frequencyMultiples[axis].reset(multiples);
}

void TrvForcingFunctionSettings::StoreGenerated(int axis, TrvFoFuGenerator& generator, double T) {
  std::unique_ptr<TrvFunctionSineSum> sum(
      generator.GenerateFoFu(T, sineCount[axis], seed[axis], filterType[axis]));
  TrvOwnedMatrix table(sum ? sum->ToMatrix() : nullptr);
  if (table && table->IsValid() && table->Rows() > 0) {
    sineTable[axis] = std::move(table);
    // Fetched after GenerateFoFu has run, so that the multiples belong to the table stored just
    // above; the axis owns the array from here on.
    frequencyMultiples[axis].reset(generator.GetFrequencyMultiples());
  } else {
    // A generation without sines leaves the axis without a table rather than an invalid
    // one, which every reader already treats as "not generated".
    sineTable[axis].reset();
    frequencyMultiples[axis].reset();
  }
}

void TrvForcingFunctionSettings::Regenerate(int axis, double T, int seedMode) {
  if (!ValidAxis(axis)) return;
  if (seedMode == kDefaultSeed) {
    seed[axis] = DefaultSeed(axis);
  } else if (seedMode == kRandomSeed) {
    seed[axis] = ClockSeed();
  } else if (seedMode != kStoredSeed) {
    // An unknown mode leaves the seed, table and multiples unchanged.
    return;
  }
  TrvFoFuGenerator generator(breakFrequency[axis]);
  StoreGenerated(axis, generator, T);
}

void TrvForcingFunctionSettings::RegenerateAll(double T) {
  TrvFoFuGenerator generator(breakFrequency[0]);
  for (int a = 0; a < kAxes; ++a) {
    // One generator serves all the axes, so each axis's own break frequency must be set before its
    // turn; the constructor's value only covers axis 0.
    generator.SetBreakFrequency(breakFrequency[a]);
    StoreGenerated(a, generator, T);
  }
}

void TrvForcingFunctionSettings::RandomisePhases(int axis) {
  if (!ValidAxis(axis)) return;
  TrvMatrix* table = sineTable[axis].get();
  // Checked before the seed is drawn, and it ensures that the phase column written below exists.
  if (table == nullptr || table->Cols() != TrvSineColumn::kCount) return;
  seed[axis] = ClockSeed();
  TrvRandomGenerator generator(seed[axis], seed[axis] / 2);
  TrvArray phases(table->Rows());
  generator.Generate(phases);
  // Scales each draw to radians: 0.25 becomes about 1.57.
  for (int r = 0; r < table->Rows(); ++r)
    table->At(r, TrvSineColumn::kPhase) = phases.Get(r) * kTwoPi;
}

std::string TrvForcingFunctionSettings::ToString() const {
  TrvSectionWriter w;
  for (int a = 0; a < kAxes; ++a) w.Double(breakFrequency[a]);
  for (int a = 0; a < kAxes; ++a) w.Int(filterType[a]);
  for (int a = 0; a < kAxes; ++a) w.Int(sineCount[a]);
  for (int a = 0; a < kAxes; ++a) w.Int(seed[a]);
  // A block is written even for an axis without a table, because FromString tells the blocks apart
  // only by their position.
  for (int a = 0; a < kAxes; ++a) w.Matrix(sineTable[a].get(), true);

  // Column a holds the axis's multiples from row 0 down, padded with zeros.
  int rows = 0;
  // The longest list sets the row count: lists of 10, 8 and 0 multiples give 10 rows.
  for (int a = 0; a < kAxes; ++a) {
    if (frequencyMultiples[a]) rows = std::max(rows, frequencyMultiples[a]->Count());
  }
  if (rows == 0) {
    // Keeps the fourth block in place when no axis has multiples.
    w.Matrix(nullptr);
  } else {
    TrvMatrix table(rows, kAxes);
    for (int a = 0; a < kAxes; ++a) {
      if (!frequencyMultiples[a]) continue;
      for (int i = 0; i < frequencyMultiples[a]->Count(); ++i) {
        table.At(i, a) = frequencyMultiples[a]->Get(i);
      }
    }
    w.Matrix(&table);
  }
  return w.Result();
}

void TrvForcingFunctionSettings::FromString(const std::string& sectionText) {
  *this = TrvForcingFunctionSettings();
  std::string plain = sectionText;
  std::string tables[kAxes];
  // Each cut takes the first block still in the text, so three cuts yield the axes in order and
  // the next one yields the multiples. The blocks must be gone before the plain items are read.
  for (int a = 0; a < kAxes; ++a) tables[a] = TrvCutBlock(plain, "<MAT>", "<NMAT>");
  std::string multiplesText = TrvCutBlock(plain, "<MAT>", "<NMAT>");

  TrvSectionReader r(plain);
  for (int a = 0; a < kAxes; ++a) r.Double(breakFrequency[a]);
  for (int a = 0; a < kAxes; ++a) r.Int(filterType[a]);
  for (int a = 0; a < kAxes; ++a) r.Int(sineCount[a]);
  for (int a = 0; a < kAxes; ++a) r.Int(seed[a]);

  // An axis saved without a table has an empty block; it stays without one.
  for (int a = 0; a < kAxes; ++a) {
    // A block that gives no valid table is refused by SetSineTable, and the axis stays without one
    // after the reset above.
    if (!TrvIsBlank(tables[a])) SetSineTable(a, TrvTableFromBlock(tables[a]));
  }
  if (!TrvIsBlank(multiplesText)) {
    TrvOwnedMatrix table(TrvTableFromBlock(multiplesText));
    if (table && table->IsValid()) {
      // A table with fewer columns than axes fills just the axes it covers.
      for (int a = 0; a < kAxes && a < table->Cols(); ++a) {
        // A column of nothing but padding gives a null list, which leaves the axis without
        // multiples, as it was when saved.
        SetMultiples(a, MultiplesFromColumn(*table, a));
      }
    }
  }
}
