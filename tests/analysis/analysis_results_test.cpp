/*
 * Checks the object that stores the responses of one analysed axis and derives magnitudes, phases
 * and the crossover frequency from them. The tests pass in small hand-made lists and tables whose
 * derived values can be worked out on paper, then read them back through the getters, the pilot
 * model matrix or the text summary. The derived values are made when a list is set, so the order
 * of the calls matters: the sine table has to be there before the open-loop response.
 */
#include "analysis/analysis_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each pair is a real and an imaginary part. The list goes to a setter and is not deleted by the
// tests, as the results object holds on to the pointer it gets.
TrvList* ListOf(const std::vector<std::pair<double, double>>& values) {
  TrvList* list = new TrvList();
  for (const auto& v : values) list->Add(new TrvComplex(v.first, v.second));
  return list;
}

// Real positive values of the given magnitudes (phase 0).
TrvList* MagnitudesOf(const std::vector<double>& magnitudes) {
  TrvList* list = new TrvList();
  for (double m : magnitudes) list->Add(new TrvComplex(m, 0.0));
  return list;
}

// One row per sine, with the frequency in column 1, where the crossover and the pilot model matrix
// take it from. The row count matters as well: it has to match the length of the response lists.
TrvMatrix* SinesAt(const std::vector<double>& omegas) {
  TrvMatrix* table = new TrvMatrix(static_cast<int>(omegas.size()), 3);
  for (size_t i = 0; i < omegas.size(); ++i) {
    table->At(i, 0) = 1.0;
    table->At(i, 1) = omegas[i];
  }
  return table;
}

struct CrossoverCase {
  const char* name;
  std::vector<double> magnitudes;
  std::vector<double> omegas;
  double expected;  // log10 of the crossover frequency, or -1
};

class CrossoverTest : public ::testing::TestWithParam<CrossoverCase> {};

TEST_P(CrossoverTest, InterpolatesTheFirstCrossingOfUnitGainInLogLog) {
  const CrossoverCase& c = GetParam();
  TrvAnalysisResults results;
  // Set first, because storing the open-loop response computes the crossover from the frequencies
  // present at that moment.
  results.SetForcingSines(SinesAt(c.omegas));
  results.SetOpenLoopResponse(MagnitudesOf(c.magnitudes));
  EXPECT_NEAR(results.GetCrossoverFrequency(), c.expected, 1e-12);
}

// In the first case the gain falls from log10 0.301 to -0.301 while log10 of the frequency goes
// from 0 to 1, so it crosses 0 halfway, at 0.5. A crossing needs one neighbour strictly above 1
// and the other strictly below: in 2, 1, 0.5 neither pair qualifies, hence -1. A list whose length
// differs from the table gives -1 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossoverTest,
    ::testing::Values(
        CrossoverCase{"two_to_half", {2.0, 0.5}, {1.0, 10.0}, 0.5},
        CrossoverCase{"rising", {0.1, 10.0}, {1.0, 100.0}, 1.0},
        CrossoverCase{"first_crossing_wins",
                      {4.0, 2.0, 0.5, 2.0, 0.1},
                      {1, 2, 4, 8, 16},
                      std::log10(2.0) + 0.5 * std::log10(2.0)},
        CrossoverCase{"all_above", {3.0, 2.0, 1.5}, {1.0, 2.0, 3.0}, -1.0},
        CrossoverCase{"all_below", {0.3, 0.2, 0.5}, {1.0, 2.0, 3.0}, -1.0},
        CrossoverCase{"exactly_one_is_no_side", {2.0, 1.0, 0.5}, {1.0, 2.0, 3.0}, -1.0},
        CrossoverCase{"count_differs_from_table", {2.0, 0.5}, {1.0, 10.0, 100.0}, -1.0}),
    [](const auto& info) { return info.param.name; });

// A sine table that arrives later does not trigger the computation again, so the crossover stays
// at its "none" value, -1.
TEST(AnalysisResultsTest, OpenLoopStoredBeforeTheSineTableHasNoCrossover) {
  TrvAnalysisResults results;
  results.SetOpenLoopResponse(MagnitudesOf({2.0, 0.5}));
  results.SetForcingSines(SinesAt({1.0, 10.0}));
  EXPECT_EQ(results.GetCrossoverFrequency(), -1.0);
}

TEST(AnalysisResultsTest, PhasesAreUnwrappedDegreesAndZeroHasFlooredMagnitude) {
  TrvAnalysisResults results;
  const double a = 170.0 * kPi / 180.0;
  // The raw phases are 170, -170, 0 and about 53.13 degrees. The step from 170 to -170 is -340, so
  // a turn is added and gives 190. From 190 down to 0 is -190 degrees, or 3.32 rad, just over the
  // limit of pi + 0.1, which gives 360; the last value becomes 413.13 in the same way.
  results.SetPilotResponse(
      ListOf({{std::cos(a), std::sin(a)}, {std::cos(-a), std::sin(-a)}, {0.0, 0.0}, {3, 4}}));
  const TrvArray* phase = results.GetPilotPhase();
  const TrvArray* magnitude = results.GetPilotMagnitude();
  ASSERT_NE(phase, nullptr);
  ASSERT_NE(magnitude, nullptr);
  ASSERT_EQ(phase->Count(), 4);
  EXPECT_NEAR(phase->Get(0), 170.0, 1e-9);
  EXPECT_NEAR(phase->Get(1), 190.0, 1e-9);
  // Each later step back towards 0 exceeds pi + 0.1 and is lifted by one turn.
  EXPECT_NEAR(phase->Get(2), 360.0, 1e-9);
  EXPECT_NEAR(phase->Get(3), std::atan2(4.0, 3.0) * 180.0 / kPi + 360.0, 1e-9);
  // A zero response gets a tiny magnitude instead of 0, so its log10 is -15 and not minus
  // infinity.
  EXPECT_EQ(magnitude->Get(2), 1e-15);
  EXPECT_DOUBLE_EQ(magnitude->Get(3), 5.0);
}

TEST(AnalysisResultsTest, EveryListRebuildsItsOwnDerivedArrays) {
  TrvAnalysisResults results;
  results.SetSystemResponse(ListOf({{0.0, -2.0}}));
  results.SetClosedLoopResponse(ListOf({{-3.0, 0.0}}));
  results.SetPilotBias(ListOf({{0.0, 0.5}}));
  EXPECT_DOUBLE_EQ(results.GetSystemMagnitude()->Get(0), 2.0);
  EXPECT_DOUBLE_EQ(results.GetSystemPhase()->Get(0), -90.0);
  EXPECT_DOUBLE_EQ(results.GetClosedLoopMagnitude()->Get(0), 3.0);
  EXPECT_DOUBLE_EQ(results.GetClosedLoopPhase()->Get(0), 180.0);
  EXPECT_DOUBLE_EQ(results.GetBiasMagnitude()->Get(0), 0.5);
  EXPECT_DOUBLE_EQ(results.GetBiasPhase()->Get(0), 90.0);
  // No pilot response was set, and the other three setters must not create its arrays.
  EXPECT_EQ(results.GetPilotMagnitude(), nullptr);
}

TEST(AnalysisResultsTest, NullAndInvalidArgumentsKeepThePreviousValue) {
  TrvAnalysisResults results;
  TrvList* pilot = ListOf({{1.0, 1.0}});
  results.SetPilotResponse(pilot);
  // Null is ignored: the stored list and the arrays derived from it both stay.
  results.SetPilotResponse(nullptr);
  EXPECT_EQ(results.GetPilotResponse(), pilot);
  EXPECT_EQ(results.GetPilotMagnitude()->Count(), 1);
  TrvMatrix* table = SinesAt({1.0});
  results.SetForcingSines(table);
  // The shared error matrix marks a failed computation and must not displace a usable table.
  results.SetForcingSines(TrvMatrix::ErrorMatrix("test"));
  EXPECT_EQ(results.GetForcingSines(), table);
}

// A spectrum kept as arrays reads as the full list (the upper half the conjugates of the
// lower) and its excited bins, the same list on every call; whichever form is set last wins.
TEST(AnalysisResultsTest, SpectrumArraysReadAsTheListFormAndEitherFormReplacesTheOther) {
  using Spectrum = TrvAnalysisResults::Spectrum;
  TrvAnalysisResults results;
  TrvRealSpectrum spectrum;
  spectrum.samples = 4;
  // Four real samples need bins 0 to 2, that is samples / 2 + 1 values. Bin 3 is the conjugate of
  // bin 1, so the full list ends with (1, 2); bins 0 and 2 have no mirrored partner and appear
  // once.
  spectrum.half = {{4.0, 0.0}, {1.0, -2.0}, {-3.0, 0.0}};
  spectrum.atBins = {{1.0, -2.0}};
  results.SetSpectrum(Spectrum::kOutput, spectrum);
  TrvList* pair = results.GetOutputSpectrum();
  ASSERT_NE(pair, nullptr);
  // The second read must give the same object, so a caller may keep the pointer until the spectrum
  // is replaced.
  EXPECT_EQ(results.GetOutputSpectrum(), pair);
  EXPECT_EQ(results.GetForcingSpectrum(), nullptr);
  const TrvList* full = pair->GetAs<TrvList>(0);
  ASSERT_EQ(full->Count(), 4);
  const double expected[4][2] = {{4.0, 0.0}, {1.0, -2.0}, {-3.0, 0.0}, {1.0, 2.0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(full->GetAs<TrvComplex>(k)->re, expected[k][0]) << k;
    EXPECT_EQ(full->GetAs<TrvComplex>(k)->im, expected[k][1]) << k;
  }
  ASSERT_EQ(pair->GetAs<TrvList>(1)->Count(), 1);
  EXPECT_EQ(pair->GetAs<TrvList>(1)->GetAs<TrvComplex>(0)->im, -2.0);

  // The list form is a pair: the full spectrum first, then the values at the excited bins, which
  // may be empty.
  TrvList* byHand = new TrvList();
  byHand->Add(ListOf({{1.0, 0.0}}));
  byHand->Add(ListOf({}));
  results.SetOutputSpectrum(byHand);
  EXPECT_EQ(results.GetOutputSpectrum(), byHand);
  // The array form has to go when a list is set, or the two getters would describe different
  // spectra.
  EXPECT_TRUE(results.GetRealSpectrum(Spectrum::kOutput).Empty());
  results.SetSpectrum(Spectrum::kOutput, TrvRealSpectrum());  // empty: ignored
  EXPECT_EQ(results.GetOutputSpectrum(), byHand);
  // Back to the array form. The getter must now build a list from the arrays and not return the
  // one set by hand.
  results.SetSpectrum(Spectrum::kOutput, spectrum);
  ASSERT_NE(results.GetOutputSpectrum(), nullptr);
  EXPECT_EQ(results.GetOutputSpectrum()->GetAs<TrvList>(0)->Count(), 4);
}

TEST(AnalysisResultsTest, PilotModelMatrixHoldsOneRowPerSine) {
  TrvAnalysisResults results;
  results.SetForcingSines(SinesAt({1.0, 10.0}));
  results.SetPilotResponse(ListOf({{0.0, 2.0}, {-1.0, 0.0}}));
  results.SetOpenLoopResponse(ListOf({{2.0, 0.0}, {0.0, -0.5}}));
  results.SetClosedLoopResponse(ListOf({{0.5, 0.0}, {0.0, 0.25}}));
  TrvMatrix* table = results.getEstPilotModelMatrix();
  ASSERT_FALSE(TrvMatrix::IsErrorMatrix(table));
  ASSERT_EQ(table->Rows(), 2);
  ASSERT_EQ(table->Cols(), 7);
  // The columns are frequency, then magnitude and phase in degrees of the pilot, open-loop and
  // closed-loop response. In the second row the pilot value -1 reads as 1 at 180, the open loop
  // -0.5i as 0.5 at -90 and the closed loop 0.25i as 0.25 at 90.
  const double expected[2][7] = {{1.0, 2.0, 90.0, 2.0, 0.0, 0.5, 0.0},
                                 {10.0, 1.0, 180.0, 0.5, -90.0, 0.25, 90.0}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 7; ++c) EXPECT_NEAR(table->At(r, c), expected[r][c], 1e-12) << r << c;
  }
  // The matrix is made for the caller, who has to dispose of it.
  TrvMatrix::Dispose(table);
}

TEST(AnalysisResultsTest, PilotModelMatrixNeedsEveryArrayAtTheTableLength) {
  TrvAnalysisResults empty;
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(empty.getEstPilotModelMatrix()));

  TrvAnalysisResults shorter;
  shorter.SetForcingSines(SinesAt({1.0, 10.0}));
  shorter.SetPilotResponse(ListOf({{1.0, 0.0}, {1.0, 0.0}}));
  shorter.SetOpenLoopResponse(ListOf({{1.0, 0.0}, {1.0, 0.0}}));
  // One value against two sines. A short list must refuse the whole table, as its second row would
  // have no closed-loop entry.
  shorter.SetClosedLoopResponse(ListOf({{1.0, 0.0}}));
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(shorter.getEstPilotModelMatrix()));
}

TEST(AnalysisResultsTest, SummaryOfAnEmptyObjectKeepsItsFrame) {
  TrvAnalysisResults results;
  const std::string text = results.ToString();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this header.
  EXPECT_EQ(text.rfind("\n------------- Analysis Results Summary -------------\n\n\n"
                       "Forcing Function Frequency points:\n\nPilot model\n\n",
                       0),
            0u);
  const std::string end = "---------- End of Analysis Results Summary ---------\n";
  // Checked before the substr below, where the unsigned difference of the sizes would wrap around
  // for a shorter text.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  // The heading is written even without a value, directly followed by the line break.
  EXPECT_NE(text.find("Pilot Transfer Function Gain Variance: \n"), std::string::npos);
}

TEST(AnalysisResultsTest, SummaryWritesTheListsAndArraysInTheirTextForms) {
  TrvAnalysisResults results;
  TrvList* pilot = ListOf({{1.0, 0.0}});
  results.SetPilotResponse(pilot);
  TrvArray* snr = new TrvArray(1);
  snr->At(0) = 42.0;
  results.SetSignalToNoise(snr);
  const std::string text = results.ToString();
  // The expected text is built with the ToString() of the stored arrays, so the test fixes the
  // headings and their order but not the number format.
  EXPECT_NE(text.find("Pilot Transfer Function Coefficients: \nMag:\n" +
                      results.GetPilotMagnitude()->ToString() + "\n\nPhase Angle:\n"),
            std::string::npos);
  EXPECT_NE(text.find("Signal to Noise ratio:\n" + snr->ToString() + "\n\nSystem Response:\n"),
            std::string::npos);
}

}  // namespace
