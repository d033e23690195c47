// Which bins are trusted, reliable, unreliable or unmeasurable, at the edges of each class, and
// what the results report for each.
#include "analysis/bin_reliability.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis_results.h"
#include "numerics/array.h"
#include "numerics/matrix.h"

namespace {

TEST(BinReliability, EachBinGetsTheClassOfItsSignalToNoiseRatioAndFrequency) {
  const double dt = 0.02;  // Nyquist frequency 157.08 rad/s
  using S = TrvBinStatus;
  struct Case {
    double snr, omega;
    S status;
    bool reliable, trusted;
  };
  const Case cases[] = {
      {-1.0, 1.0, S::kUnreliable, false, false},  // no remnant estimate
      {0.999, 1.0, S::kUnreliable, false, false},
      {kTrvReliableSignalToNoise, 1.0, S::kReliable, true, false},
      {std::nextafter(kTrvTrustedSignalToNoise, 0.0), 1.0, S::kReliable, true, false},
      {kTrvTrustedSignalToNoise, 1.0, S::kTrusted, true, true},
      {1e6, 1.0, S::kTrusted, true, true},
      {1e6, M_PI / dt, S::kUnmeasurable, false, false},  // aliases, whatever its ratio
  };
  const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
  TrvArray snr(n);
  TrvMatrix sines(n, 3);
  for (int i = 0; i < n; ++i) {
    snr.At(i) = cases[i].snr;
    sines.At(i, 0) = 0.1;
    sines.At(i, 1) = cases[i].omega;
  }
  const std::vector<TrvBinStatus> status = TrvClassifyBins(snr, sines, n, dt);
  ASSERT_EQ(static_cast<int>(status.size()), n);
  TrvAnalysisResults results;
  results.SetBinStatus(status);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(status[i], cases[i].status);
    EXPECT_EQ(results.IsReliable(i), cases[i].reliable);
    EXPECT_EQ(results.IsTrusted(i), cases[i].trusted);
  }
  // Results made without a status (by hand) count every bin as trusted.
  const TrvAnalysisResults byHand;
  EXPECT_TRUE(byHand.IsReliable(0));
  EXPECT_TRUE(byHand.IsTrusted(0));
}

}  // namespace
