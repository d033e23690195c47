/*
 * Checks the transfer-function estimator against runs whose answers are known in closed form. A
 * test fills a zeroed run with sines on exact DFT bins, writes the same bins into the experiment
 * as forcing multiples, lets the estimator work on one axis, and compares responses, spectra,
 * remnant ratios, bias and variances with values computed by hand. The fixture holds the
 * experiment, the estimator and the current run, so the run has to be made and filled before an
 * estimate is asked for. Later tests feed input that must be refused or contained: bad lengths,
 * axes, multiples and columns, and non-finite samples.
 */
#include "analysis/tf_estimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/support/sine_run.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

using sine_run::Sine;
using cplx = std::complex<double>;

// A power of two and at least 128, both of which the estimator demands. At 0.02 s per sample the
// run lasts 20.48 s, so neighbouring bins lie 2 pi / 20.48 = 0.307 rad/s apart.
constexpr int kSamples = 1024;

// The axis is counted from 1 as Estimate takes it, while SetForcing and GetMultiples count from 0,
// hence the `axis - 1` in the tests. The other fields are column indices into the logged run.
struct AxisColumns {
  int axis, forcing, output, input, error;
};
// Written as plain numbers and not through TrvFrameColumn, so a change of the frame layout has to
// be carried over here by hand.
constexpr AxisColumns kHorizontal{1, 7, 3, 1, 5};
constexpr AxisColumns kVertical{2, 8, 4, 2, 6};

// A null pointer or an object of another type is recorded as a failure and read as 0, so the test
// goes on to its other checks instead of crashing.
cplx Value(const TrvObject* object) {
  const auto* z = dynamic_cast<const TrvComplex*>(object);
  EXPECT_NE(z, nullptr);
  return z == nullptr ? cplx() : cplx(z->re, z->im);
}

// Only the element is checked for null; the list itself must exist, which is why callers assert on
// the results first.
cplx At(const TrvList* list, int i) {
  return Value(list->Get(i));
}

// gtest builds a new fixture for each test and each parameter, so settings changed in one test do
// not reach another. Within a test the experiment, estimator and run persist from one Estimate
// call to the next.
class EstimatorTest : public ::testing::Test {
 protected:
  // Controlled element 2 / (1 + s): a value at every frequency that differs from 1/s.
  // The element 2 / (s + 1) as the loop steps it: held for a sample, its output logged before
  // the step, so 2 (1 - a) / (z - a) with a = e^(-dt), not the continuous 2 / (1 + jw).
  cplx System(double omega) const {
    // Taken from the experiment, whereas sine_run::Omega works with kSampleTime; the two must
    // agree or the expected value belongs to another frequency.
    const double dt = experiment_.GetGeneralSettings()->GetSampleTime();
    const double a = std::exp(-dt);
    // With dt = 0.02, a is 0.9802; at omega = 0 the expression becomes 2 (1 - a) / (1 - a) = 2,
    // the static gain of the element.
    return 2.0 * (1.0 - a) / (std::polar(1.0, omega * dt) - a);
  }

  void SetUp() override {
    // The first row is the numerator and the second the denominator, in rising powers of s: 2 / (1
    // + s). Both axes get the same element, so System() serves whichever axis a test estimates.
    experiment_.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("2 0; 1 1;"));
    experiment_.GetSystemSettings()->SetVerticalSystem(new TrvMatrix("2 0; 1 1;"));
  }

  // Starts from zeros because AddSines adds to what a column already holds. A second call frees
  // the earlier run, so a pointer kept from before it must not be used again.
  TrvMatrix* NewRun(int samples = kSamples) {
    run_.reset(TrvMatrix::Zero(samples, TrvFrameColumn::kCount));
    return run_.get();
  }

  // Takes ownership of the returned object. Null is a legitimate answer, given for an axis that
  // does not exist, so callers test for it before reading anything.
  std::unique_ptr<TrvAnalysisResults> Estimate(int axis) {
    return std::unique_ptr<TrvAnalysisResults>(estimator_.Estimate(&experiment_, run_.get(), axis));
  }

  TrvExperimentSettings experiment_;
  TrvTFEstimator estimator_;
  std::unique_ptr<TrvMatrix> run_;
};

class EstimatorAxisTest : public EstimatorTest,
                          public ::testing::WithParamInterface<AxisColumns> {};

// The input is built as error times h at each bin, so the estimate U / E must give h back. Forcing
// and output are unrelated signals here, not a simulated closed loop, so they cannot supply the
// right answer by accident.
TEST_P(EstimatorAxisTest, RecoversKnownDescribingFunctionAndLoopsAtEveryBin) {
  const AxisColumns c = GetParam();
  const std::vector<Sine> error = {{3, 1.0, 0.3},  {7, 0.8, 1.1},  {13, 0.6, -2.0},
                                   {23, 0.4, 2.9}, {37, 0.3, 0.0}, {53, 0.2, -0.7}};
  // The phases stay between -pi and 0, so std::arg below returns them unwrapped; a phase under -pi
  // would come back 2 pi higher and no longer be the number written here.
  const std::vector<cplx> h = {std::polar(3.0, -0.2), std::polar(2.0, -0.6), std::polar(1.2, -1.0),
                               std::polar(0.8, -1.5), std::polar(0.5, -2.0), std::polar(0.2, -2.5)};
  // Amplitudes and phases differ from those of the error, so a spectrum read from the wrong column
  // fails the comparison.
  const std::vector<Sine> forcing = {{3, 0.5, 0.1},   {7, 0.25, 0.2},  {13, 0.1, 0.3},
                                     {23, 0.05, 0.4}, {37, 0.05, 0.5}, {53, 0.05, 0.6}};
  // Present at the first and last bin alone, which is why the output spectrum is checked only at
  // entries 0 and s - 1 after the loop.
  const std::vector<Sine> output = {{3, 0.2, 1.0}, {53, 0.7, -1.0}};
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, c.error, error);
  sine_run::AddSines(*run, c.input, sine_run::Through(error, h));
  sine_run::AddSines(*run, c.forcing, forcing);
  sine_run::AddSines(*run, c.output, output);
  sine_run::SetForcing(experiment_, c.axis - 1, forcing, kSamples);

  auto results = Estimate(c.axis);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(results->GetPilotResponse(), nullptr);
  const int s = static_cast<int>(error.size());
  for (TrvList* list :
       {results->GetPilotResponse(), results->GetSystemResponse(), results->GetOpenLoopResponse(),
        results->GetClosedLoopResponse(), results->GetPilotBias()}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), s);
  }
  for (int i = 0; i < s; ++i) {
    SCOPED_TRACE(i);
    const double omega = sine_run::Omega(error[i].bin, kSamples);
    const cplx hsys = System(omega);
    const cplx ho = hsys * h[i];
    const cplx hc = ho / (1.0 + ho);
    EXPECT_NEAR(std::abs(At(results->GetPilotResponse(), i) - h[i]), 0.0, 1e-9);
    // Checked at all six bins although the output column has a sine at just two of them, so this
    // response has to come from the element's settings and not from logged data. Without a DFT in
    // between, the tolerance can be tighter.
    EXPECT_NEAR(std::abs(At(results->GetSystemResponse(), i) - hsys), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(At(results->GetOpenLoopResponse(), i) - ho), 0.0, 1e-9);
    EXPECT_NEAR(std::abs(At(results->GetClosedLoopResponse(), i) - hc), 0.0, 1e-9);
    EXPECT_NEAR(results->GetPilotMagnitude()->Get(i), std::abs(h[i]), 1e-9);
    // The estimator reports degrees. The factor 57.3 turns an error of 1e-9 rad into about 6e-8
    // degrees, hence the wider tolerance.
    EXPECT_NEAR(results->GetPilotPhase()->Get(i), std::arg(h[i]) * 180.0 / sine_run::kPi, 1e-7);
    EXPECT_NEAR(results->GetClosedLoopMagnitude()->Get(i), std::abs(hc), 1e-9);
    // The spectra are read from the axis's own columns.
    EXPECT_NEAR(std::abs(At(results->GetForcingSpectrum()->GetAs<TrvList>(1), i) -
                         sine_run::BinValue(forcing[i], kSamples)),
                0.0, 1e-9);
    // Entry 1 of a spectrum pair holds one value per sine. For the first error sine, amplitude 1
    // and phase 0.3, that is 1024 / 2 = 512 in magnitude at an angle of 0.3 - pi/2.
    EXPECT_NEAR(std::abs(At(results->GetErrorSpectrum()->GetAs<TrvList>(1), i) -
                         sine_run::BinValue(error[i], kSamples)),
                0.0, 1e-9);
  }
  EXPECT_NEAR(std::abs(At(results->GetOutputSpectrum()->GetAs<TrvList>(1), 0) -
                       sine_run::BinValue(output[0], kSamples)),
              0.0, 1e-9);
  EXPECT_NEAR(std::abs(At(results->GetOutputSpectrum()->GetAs<TrvList>(1), s - 1) -
                       sine_run::BinValue(output[1], kSamples)),
              0.0, 1e-9);
  // Entry 0 of the pair is the full transform, with as many bins as samples and not just the lower
  // half.
  EXPECT_EQ(results->GetErrorSpectrum()->GetAs<TrvList>(0)->Count(), kSamples);
  ASSERT_NE(results->GetForcingSines(), nullptr);
  EXPECT_EQ(results->GetForcingSines()->Rows(), s);
  EXPECT_EQ(results->GetSignalToNoise()->Count(), s);
}

// gtest ties tests to this by the suite's name, so the TEST_P bodies of EstimatorAxisTest further
// down also run for both axes.
INSTANTIATE_TEST_SUITE_P(BothAxes, EstimatorAxisTest, ::testing::Values(kHorizontal, kVertical),
                         [](const auto& info) { return info.param.axis == 1 ? "X" : "Y"; });

// Every bin of the four stored spectra, DC and Nyquist included, is the transform of its
// own column, whatever the neighbouring columns hold.
TEST_P(EstimatorAxisTest, StoredSpectraAreTheTransformsOfTheirOwnColumns) {
  const AxisColumns c = GetParam();
  TrvMatrix* run = NewRun(256);
  // A fixed seed makes the data the same on each run. Unsigned arithmetic wraps by definition, so
  // the generator cannot overflow.
  unsigned state = 7u;
  for (int r = 0; r < run->Rows(); ++r) {
    for (int column = 0; column < TrvFrameColumn::kCount; ++column) {
      state = state * 1664525u + 1013904223u;
      // Dropping 8 of 32 bits leaves 24, and dividing by 2^24 gives a value in [0, 1). Column c
      // thus lies in [c - 0.5, c + 0.5), so each column has its own mean and a mix-up shows at bin
      // 0 too.
      run->At(r, column) = (state >> 8) * (1.0 / 16777216.0) - 0.5 + column;
    }
  }
  sine_run::SetForcing(experiment_, c.axis - 1, {{5, 1.0, 0.0}, {9, 1.0, 0.0}}, 256);
  auto results = Estimate(c.axis);
  ASSERT_NE(results, nullptr);
  const std::pair<TrvList*, int> stored[] = {{results->GetForcingSpectrum(), c.forcing},
                                             {results->GetOutputSpectrum(), c.output},
                                             {results->GetInputSpectrum(), c.input},
                                             {results->GetErrorSpectrum(), c.error}};
  for (const auto& [pair, column] : stored) {
    SCOPED_TRACE(column);
    ASSERT_NE(pair, nullptr);
    // Transforms the column by itself as the reference for the spectrum that Estimate stored for
    // it.
    std::unique_ptr<TrvList> single(estimator_.ToFrequencyDomain(
        &experiment_, *run, column,
        *experiment_.GetForcingFunctionSettings()->GetMultiples(c.axis - 1), 8));
    ASSERT_NE(single, nullptr);
    const TrvList* full = pair->GetAs<TrvList>(0);
    ASSERT_EQ(full->Count(), 256);
    for (int k = 0; k < 256; ++k) {
      ASSERT_NEAR(std::abs(At(full, k) - At(single->GetAs<TrvList>(0), k)), 0.0, 1e-9) << k;
    }
    // The second multiple is 9, so the second per-sine value must equal bin 9 of the full spectrum
    // exactly, without a tolerance.
    EXPECT_EQ(At(pair->GetAs<TrvList>(1), 1), At(full, 9));
  }
}

// Two columns share a transform; a NaN or an infinity in one must not spoil the spectrum of
// the other, which is still the transform of its own column.
TEST_P(EstimatorAxisTest, ANonFiniteValueSpoilsOnlyItsOwnColumnsSpectrum) {
  const AxisColumns c = GetParam();
  // The order matters: columns that share a transform stand next to each other, at 0 and 1 and at
  // 2 and 3.
  const int columns[4] = {c.forcing, c.output, c.input, c.error};
  const double bad[2] = {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()};
  for (int damaged = 0; damaged < 4; ++damaged) {
    // Flipping the lowest bit swaps 0 with 1 and 2 with 3, which gives the other column of the
    // pair.
    const int partner = damaged ^ 1;  // forcing with output, input with error
    SCOPED_TRACE(columns[damaged]);
    // A new run in each round removes the damage done in the round before.
    TrvMatrix* run = NewRun(256);
    for (int r = 0; r < run->Rows(); ++r) {
      for (int column = 1; column < 9; ++column) run->At(r, column) = std::sin(0.1 * r * column);
    }
    // Forcing and input (0 and 2) get the NaN, output and error (1 and 3) the infinity.
    run->At(17, columns[damaged]) = bad[damaged % 2];
    sine_run::SetForcing(experiment_, c.axis - 1, {{5, 1.0, 0.0}, {9, 1.0, 0.0}}, 256);
    auto results = Estimate(c.axis);
    ASSERT_NE(results, nullptr);
    const TrvList* stored[4] = {results->GetForcingSpectrum(), results->GetOutputSpectrum(),
                                results->GetInputSpectrum(), results->GetErrorSpectrum()};
    ASSERT_NE(stored[damaged], nullptr);
    ASSERT_NE(stored[partner], nullptr);
    // Each DFT bin sums over all samples, so one bad sample reaches the whole spectrum of its
    // column and looking at one bin is enough.
    EXPECT_FALSE(std::isfinite(std::abs(At(stored[damaged]->GetAs<TrvList>(1), 0))));
    std::unique_ptr<TrvList> own(estimator_.ToFrequencyDomain(
        &experiment_, *run, columns[partner],
        *experiment_.GetForcingFunctionSettings()->GetMultiples(c.axis - 1), 8));
    ASSERT_NE(own, nullptr);
    const TrvList* full = stored[partner]->GetAs<TrvList>(0);
    ASSERT_EQ(full->Count(), 256);
    for (int k = 0; k < 256; ++k) {
      ASSERT_NEAR(std::abs(At(full, k) - At(own->GetAs<TrvList>(0), k)), 0.0, 1e-9) << k;
    }
  }
}

// Noise sines on the neighbour bins set a known remnant: snr = (A / a)^2 - 1.
TEST_F(EstimatorTest, NoiseFloorOnNeighbourBinsGivesRemnantSignalToNoiseBiasAndVariance) {
  const std::vector<Sine> error = {{10, 1.0, 0.4}, {30, 1.0, -1.2}};
  const std::vector<cplx> h = {std::polar(1.5, -0.5), std::polar(0.7, -1.7)};
  // The ratios are 1 / 0.25 - 1 = 3 and 1 / 0.0004 - 1 = 2499, one on each side of the switch at
  // 100.
  const double noise[2] = {0.5, 0.02};  // one ratio below 100, one above
  std::vector<Sine> floor;
  // Fills bins 8, 9, 11, 12 and 28, 29, 31, 32. The two groups do not overlap, and equal
  // amplitudes within a group make the mean remnant power the square of that amplitude.
  for (int i = 0; i < 2; ++i) {
    for (int offset : {-2, -1, 1, 2})
      floor.push_back({error[i].bin + offset, noise[i], 0.5 * offset});
  }
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, error);
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, floor);
  sine_run::AddSines(*run, TrvFrameColumn::kInputX, sine_run::Through(error, h));
  sine_run::SetForcing(experiment_, 0, error, kSamples);

  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(results->GetSignalToNoise(), nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The factor N / 2 of the bin values cancels in the ratio. One is subtracted because the power
    // at the excited bin is taken to contain the remnant as well.
    const double snr = std::pow(error[i].amplitude / noise[i], 2) - 1.0;
    EXPECT_NEAR(results->GetSignalToNoise()->Get(i), snr, 1e-9 * snr);
    const double omega = sine_run::Omega(error[i].bin, kSamples);
    // Bias and variance both scale with this sum, so the expected values below are built from it.
    const cplx d = h[i] + 1.0 / System(omega);
    EXPECT_NEAR(std::abs(At(results->GetPilotResponse(), i) - h[i]), 0.0, 1e-9);
    if (snr < 100.0) {
      // Below a signal-to-noise ratio of 100 the bias is -e^(-snr) (Hp + 1/Hsys).
      EXPECT_NEAR(std::abs(At(results->GetPilotBias(), i) + std::exp(-snr) * d), 0.0, 1e-9);
      EXPECT_GT(results->GetGainVariance()->Get(i), 0.0);
    } else {
      // From 100 on the bias vanishes and the variance factor is 1 / snr.
      const double gain = std::norm(d) / snr;
      EXPECT_NEAR(std::abs(At(results->GetPilotBias(), i)), 0.0, 1e-12);
      EXPECT_NEAR(results->GetGainVariance()->Get(i), gain, 1e-9 * gain);
      // The phase variance is the gain variance relative to |Hp|^2, turned from square radians to
      // square degrees; the conversion factor is therefore squared.
      const double phase = gain * std::pow(180.0 / sine_run::kPi, 2) / std::norm(h[i]);
      EXPECT_NEAR(results->GetPhaseVariance()->Get(i), phase, 1e-9 * phase);
    }
  }
}

// Which neighbour bins make up the remnant: bin 0 never, excited bins never.
struct NeighbourCase {
  const char* name;
  // The first sine is the one whose ratio is checked; further ones serve to occupy neighbouring
  // bins. The floor list must not be empty, since the test divides by its size.
  std::vector<Sine> excited;
  std::vector<Sine> floor;    // noise at the neighbours that must count, of unequal amplitudes
  std::vector<Sine> ignored;  // large sines on bins that must not count
};

class EstimatorNeighbourTest : public EstimatorTest,
                               public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(EstimatorNeighbourTest, RemnantUsesOnlyTheUnexcitedNeighbours) {
  const NeighbourCase& c = GetParam();
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, c.excited);
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, c.floor);
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, c.ignored);
  // An offset of 5 puts 5 N into bin 0, as much as a sine of amplitude 10. For bins 1 and 2, which
  // have bin 0 within their reach, counting it would push the ratio far below the expected one.
  for (int r = 0; r < run->Rows(); ++r)
    run->At(r, TrvFrameColumn::kErrorX) += 5.0;  // a DC offset on bin 0
  sine_run::AddSines(*run, TrvFrameColumn::kInputX, c.excited);
  sine_run::SetForcing(experiment_, 0, c.excited, kSamples);

  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(results->GetSignalToNoise(), nullptr);
  // The remnant is the mean power of exactly these neighbours; their amplitudes differ, so a
  // neighbour dropped or one too many changes the ratio.
  double power = 0.0;
  for (const Sine& f : c.floor) power += f.amplitude * f.amplitude;
  power /= static_cast<double>(c.floor.size());
  // For the case of bin 1 the power is (0.01 + 0.04) / 2 = 0.025, so the expected ratio is 1 /
  // 0.025 - 1 = 39.
  const double expected = c.excited[0].amplitude * c.excited[0].amplitude / power - 1.0;
  EXPECT_NEAR(results->GetSignalToNoise()->Get(0), expected, 1e-6 * expected);
}

// A neighbour lies at most two bins away. In the case with an excited neighbour, bin 6 is left out
// for bin 5 and bin 8 is too far off, leaving 3, 4 and 7. In the last case the sine sits in bin
// 1023, so bins 1024 and 1025 would lie past the end of the spectrum.
INSTANTIATE_TEST_SUITE_P(
    Bins, EstimatorNeighbourTest,
    ::testing::Values(
        NeighbourCase{"k1_uses_2_and_3", {{1, 1.0, 0.2}}, {{2, 0.1, 0.0}, {3, 0.2, 1.0}}, {}},
        NeighbourCase{"k2_uses_1_3_4",
                      {{2, 1.0, 0.2}},
                      {{1, 0.1, 0.0}, {3, 0.2, 1.0}, {4, 0.05, 2.0}},
                      {{5, 3.0, 0.0}}},
        NeighbourCase{"k9_uses_7_8_10_11",
                      {{9, 1.0, 0.2}},
                      {{7, 0.1, 0.0}, {8, 0.2, 1.0}, {10, 0.05, 2.0}, {11, 0.15, 0.5}},
                      {{6, 3.0, 0.0}, {12, 3.0, 0.0}}},
        NeighbourCase{"excited_neighbour_skipped",
                      {{5, 1.0, 0.2}, {6, 4.0, 0.0}},
                      {{3, 0.1, 0.0}, {4, 0.2, 1.0}, {7, 0.05, 2.0}},
                      {{8, 3.0, 0.0}}},
        NeighbourCase{"top_bin_reads_only_below",
                      {{kSamples - 1, 1.0, 0.2}},
                      {{kSamples - 3, 0.1, 0.0}, {kSamples - 2, 0.2, 1.0}},
                      {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(EstimatorTest, SineWithAllNeighboursExcitedGetsSentinelsOthersDoNot) {
  // Of these five adjacent bins just the middle one, bin 5, has all its neighbours (3, 4, 6, 7)
  // excited. Bin 4 still has bin 2, bin 6 has bin 8, and the outer two have two free neighbours
  // each.
  const std::vector<Sine> error = {
      {3, 1.0, 0.1}, {4, 1.0, 0.2}, {5, 1.0, 0.3}, {6, 1.0, 0.4}, {7, 1.0, 0.5}};
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, error);
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX,
                     {{1, 0.1, 0.0}, {2, 0.1, 0.0}, {8, 0.1, 0.0}, {9, 0.1, 0.0}});
  sine_run::AddSines(*run, TrvFrameColumn::kInputX, error);
  sine_run::SetForcing(experiment_, 0, error, kSamples);

  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(results->GetSignalToNoise(), nullptr);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Comparing each equality with this flag checks both directions: -1 appears for the middle
    // sine and for none of the others.
    const bool sentinel = i == 2;
    EXPECT_EQ(results->GetSignalToNoise()->Get(i) == -1.0, sentinel);
    EXPECT_EQ(results->GetGainVariance()->Get(i) == -1.0, sentinel);
    EXPECT_EQ(results->GetPhaseVariance()->Get(i) == -1.0, sentinel);
    EXPECT_EQ(At(results->GetPilotBias(), i) == cplx(-1.0, 0.0), sentinel);
    // Lacking a remnant does not affect the response itself: input equals error, so it is 1 for
    // the middle sine too.
    EXPECT_NEAR(std::abs(At(results->GetPilotResponse(), i) - 1.0), 0.0, 1e-9);
  }
}

TEST_F(EstimatorTest, SignalToNoiseSubtractsTheFloorOnlyAboveOne) {
  struct Case {
    double remnant, errorPower, snr;
  };
  // A power ratio of 1 or less is kept as it is, and above 1 it is lowered by 1: 4 / 4 gives 1, 8
  // / 4 also gives 1, 2 / 4 gives 0.5 and 16 / 4 gives 3. A remnant of -1, the mark for no usable
  // neighbours, is passed on as -1.
  const Case cases[] = {
      {4.0, 4.0, 1.0}, {4.0, 8.0, 1.0}, {4.0, 2.0, 0.5}, {4.0, 16.0, 3.0}, {-1.0, 9.0, -1.0}};
  const int n = sizeof(cases) / sizeof(cases[0]);
  TrvArray remnant(n);
  TrvList error;
  for (int i = 0; i < n; ++i) {
    remnant.At(i) = cases[i].remnant;
    // The squared magnitude gives the power back up to rounding, as sqrt(8) squared is not exactly
    // 8; the check below therefore allows a few units in the last place.
    error.Add(new TrvComplex(0.0, std::sqrt(cases[i].errorPower)));
  }
  TrvArray snr(n);
  estimator_.CalcSignalToNoise(remnant, error, snr);
  for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(snr.Get(i), cases[i].snr) << i;
}

// Data the estimator cannot use: an empty results object, or none at all for a bad axis.
struct UnsuitableCase {
  const char* name;
  int samples;
  int axis;
  // True where Estimate must return no object at all, false where it returns one whose lists are
  // unset.
  bool null;
};

class EstimatorUnsuitableTest : public EstimatorTest,
                                public ::testing::WithParamInterface<UnsuitableCase> {};

TEST_P(EstimatorUnsuitableTest, YieldsEmptyResultsOrNull) {
  const UnsuitableCase& c = GetParam();
  // Both axes get valid forcing, so a refusal comes from the run length or the axis number and not
  // from missing multiples.
  sine_run::SetForcing(experiment_, 0, {{3, 1.0, 0.0}, {7, 1.0, 0.0}}, c.samples);
  sine_run::SetForcing(experiment_, 1, {{3, 1.0, 0.0}, {7, 1.0, 0.0}}, c.samples);
  TrvMatrix* run = NewRun(c.samples);
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, {{3, 1.0, 0.0}, {7, 1.0, 0.0}});
  auto results = Estimate(c.axis);
  if (c.null) {
    EXPECT_EQ(results, nullptr);
    return;
  }
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->GetPilotResponse(), nullptr);
  EXPECT_EQ(results->GetForcingSpectrum(), nullptr);
  EXPECT_EQ(results->GetSignalToNoise(), nullptr);
}

// 1000 samples fail for not being a power of two, 64 for being too short although bins 3 and 7
// would fit. Axes 0 and 3 are the nearest numbers outside the valid 1 and 2.
INSTANTIATE_TEST_SUITE_P(Cases, EstimatorUnsuitableTest,
                         ::testing::Values(UnsuitableCase{"not_power_of_two", 1000, 1, false},
                                           UnsuitableCase{"power_of_two_below_128", 64, 1, false},
                                           UnsuitableCase{"axis_0", 1024, 0, true},
                                           UnsuitableCase{"axis_3", 1024, 3, true}),
                         [](const auto& info) { return info.param.name; });

// Multiples that name no bin of the spectrum are refused instead of read past its end.
class EstimatorMultipleTest : public EstimatorTest, public ::testing::WithParamInterface<double> {};

TEST_P(EstimatorMultipleTest, MultipleOutsideTheSpectrumGivesEmptyResults) {
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, {{3, 1.0, 0.0}, {7, 1.0, 0.0}});
  sine_run::AddSines(*run, TrvFrameColumn::kInputX, {{3, 1.0, 0.0}, {7, 1.0, 0.0}});
  sine_run::SetForcing(experiment_, 0, {{3, 1.0, 0.0}, {7, 1.0, 0.0}}, kSamples);
  // The first multiple stays valid, so this shows that one bad entry empties the whole result and
  // not just its own sine.
  experiment_.GetForcingFunctionSettings()->GetMultiples(0)->At(1) = GetParam();
  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->GetPilotResponse(), nullptr);
}

// 0 is the DC bin and 0.5 would truncate to it; 1024 is the first index past the last bin, 1023.
// 1e12 does not fit a 32-bit int, and converting it, a NaN or an infinity to one is undefined, so
// the check has to precede the conversion.
INSTANTIATE_TEST_SUITE_P(Bins, EstimatorMultipleTest,
                         ::testing::Values(0.0, 0.5, -1.0, kSamples, 2.0 * kSamples, 1e12,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()));

TEST_F(EstimatorTest, MoreMultiplesThanSineRowsGivesEmptyResults) {
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, {{3, 1.0, 0.0}, {7, 1.0, 0.0}});
  sine_run::SetForcing(experiment_, 0, {{3, 1.0, 0.0}, {7, 1.0, 0.0}}, kSamples);
  TrvArray* three = new TrvArray(3);
  three->At(0) = 3;
  three->At(1) = 7;
  // Bin 11 would be a valid multiple in itself; what is refused is three multiples against a sine
  // table of two rows.
  three->At(2) = 11;
  experiment_.GetForcingFunctionSettings()->SetMultiples(0, three);
  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->GetPilotResponse(), nullptr);
}

TEST_F(EstimatorTest, NonFiniteSamplesStillGiveAResultPerSineAndSpoilOnlyTheirOwnColumn) {
  const std::vector<Sine> error = {{3, 1.0, 0.1}, {11, 1.0, 0.2}};
  TrvMatrix* run = NewRun();
  sine_run::AddSines(*run, TrvFrameColumn::kErrorX, error);
  sine_run::AddSines(*run, TrvFrameColumn::kInputX, error);
  sine_run::AddSines(*run, TrvFrameColumn::kOutputX, error);
  // The NaN shares a transform with the error column, and the infinity below shares one with the
  // output. Both partners must still come out exact.
  run->At(17, TrvFrameColumn::kInputX) = std::numeric_limits<double>::quiet_NaN();
  run->At(41, TrvFrameColumn::kForcingX) = -std::numeric_limits<double>::infinity();
  sine_run::SetForcing(experiment_, 0, error, kSamples);
  auto results = Estimate(1);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(results->GetPilotResponse(), nullptr);
  EXPECT_EQ(results->GetPilotResponse()->Count(), 2);
  // The response divides by a sound error spectrum, but its numerator comes from the damaged
  // input, so the NaN must show in the result and not be hidden.
  EXPECT_TRUE(std::isnan(At(results->GetPilotResponse(), 0).real()));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(std::abs(At(results->GetErrorSpectrum()->GetAs<TrvList>(1), i) -
                         sine_run::BinValue(error[i], kSamples)),
                0.0, 1e-9);
    EXPECT_NEAR(std::abs(At(results->GetOutputSpectrum()->GetAs<TrvList>(1), i) -
                         sine_run::BinValue(error[i], kSamples)),
                0.0, 1e-9);
    EXPECT_TRUE(std::isfinite(results->GetSignalToNoise()->Get(i)));
  }
  // Writing the results as text has to cope with the NaN values as well.
  EXPECT_FALSE(results->ToString().empty());
}

TEST_F(EstimatorTest, ColumnOutsideTheRunGivesNoSpectrum) {
  TrvMatrix* run = NewRun();
  TrvArray multiples(1);
  multiples.At(0) = 3;
  // The nearest invalid index on either side: one before the first column and one past the last.
  for (int column : {-1, TrvFrameColumn::kCount}) {
    EXPECT_EQ(estimator_.ToFrequencyDomain(&experiment_, *run, column, multiples, 10), nullptr);
  }
  // A column inside the run, with the same multiples, does give the pair of full spectrum and
  // per-sine values, so the refusals above are due to the column index alone.
  std::unique_ptr<TrvList> pair(
      estimator_.ToFrequencyDomain(&experiment_, *run, 12, multiples, 10));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Count(), 2);
}

}  // namespace
