/*
 * Checks the functions that choose tick steps and tick lists, then the linear, symmetric,
 * logarithmic and two-pane scalers built around them. A scaler takes a plot data set and an area,
 * stores tick values and tick pixels in the set, and overwrites the series values with pixels.
 * Tick pixels count up from the bottom edge, while converted y values are rows counted down from
 * the top, hence the "600 -" in the expected values. With an 800 by 600 area the plot spans 90 to
 * 650 across and 60 to 540 in height.
 */
#include "analysis/plot_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "numerics/array.h"

namespace {

std::vector<double> Values(const TrvArray& a) {
  std::vector<double> out;
  for (int i = 0; i < a.Count(); ++i) out.push_back(a.Get(i));
  return out;
}

// The tick functions return a heap array that the caller owns. It is freed here once its values
// are copied.
std::vector<double> Ticks(TrvArray* a) {
  std::unique_ptr<TrvArray> owned(a);
  return Values(*owned);
}

TrvArray* Array(const std::vector<double>& values) {
  TrvArray* a = new TrvArray(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) a->At(static_cast<int>(i)) = values[i];
  return a;
}

// The series receives freshly allocated arrays, which the tests do not delete. Different lengths
// for x and y are allowed, and one test depends on that.
TrvPlotSeries* Series(const std::vector<double>& x, const std::vector<double>& y, int pane = 0) {
  TrvPlotSeries* s = new TrvPlotSeries();
  s->SetXValues(Array(x));
  s->SetYValues(Array(y));
  s->SetPane(pane);
  return s;
}

// The margin keeps its default, and the expected pixels rest on it being 60: 1.5 margins give the
// left edge at 90 and one margin gives the bottom at 60.
TrvPlotArea Area(int width, int height) {
  TrvPlotArea area;
  area.width = width;
  area.height = height;
  return area;
}

struct NiceCase {
  double range;
  double length;
  double step;
};

// The raw step is the range divided by the number of 80 pixel intervals in the length. A range of
// 270 over 600 pixels has 7.5 intervals of 36, and 3.6 is nearer to 5 than to 2, so the step is
// 50.
TEST(PlotNiceStep, RoundsToOneTwoFiveTimesAPowerOfTen) {
  const NiceCase cases[] = {
      {10, 800, 1},     // ten intervals of 80 pixels
      {35, 800, 2},     // 3.5 lies as near to 2 as to 5: the smaller wins
      {7, 800, 0.5},    // 0.7 is nearest to 0.5
      {270, 600, 50},   // 36 per interval
      {0.9, 800, 0.1},  // 0.09 rounds up to the next power of ten's 1
      {20, 800, 2},
  };
  for (const NiceCase& c : cases) {
    EXPECT_DOUBLE_EQ(TrvNiceStep(c.range, c.length), c.step) << c.range << " over " << c.length;
  }
}

// Zero is the answer for a range that is empty, negative, infinite or not a number, so callers
// must be ready for a step of 0.
TEST(PlotNiceStep, RangesWithoutAStepGiveZero) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double range : {0.0, -5.0, inf, std::nan("")}) {
    EXPECT_EQ(TrvNiceStep(range, 800), 0.0) << range;
  }
}

TEST(PlotLinearTicks, CoverTheRangeInStepsThroughZero) {
  // The arguments are maximum, minimum and step. Both ends are rounded outwards to multiples of
  // the step: -3 goes down to -4 and 9.5 up to 10.
  EXPECT_EQ(Ticks(TrvLinearTicks(9.5, -3, 2)), (std::vector<double>{-4, -2, 0, 2, 4, 6, 8, 10}));
  // A minimum above zero is pulled down to 0, so the axis does not start at the first data value.
  EXPECT_EQ(Ticks(TrvLinearTicks(20, 0.02, 5)), (std::vector<double>{0, 5, 10, 15, 20}));
  // Entirely negative data: zero is still the top tick.
  EXPECT_EQ(Ticks(TrvLinearTicks(-3, -10, 5)), (std::vector<double>{-10, -5, 0}));
  EXPECT_EQ(Ticks(TrvLinearTicks(0, -1, 0.5)), (std::vector<double>{-1, -0.5, 0}));
}

TEST(PlotLinearTicks, EqualEndsStandForMinus180To90) {
  // Any equal pair is replaced by the same fixed range, whatever its value, so 5 and 0 give
  // identical ticks.
  EXPECT_EQ(Ticks(TrvLinearTicks(5, 5, 90)), Ticks(TrvLinearTicks(90, -180, 90)));
  EXPECT_EQ(Ticks(TrvLinearTicks(0, 0, 90)), (std::vector<double>{-180, -90, 0, 90}));
}

TEST(PlotLinearTicks, UnusableStepsStillEndInAShortList) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double max, min, step;
  } cases[] = {
      {0, 0, 0},      // constant zero data: no step from the range
      {10, -10, 0},   // a range without a step
      {10, -10, -1},  // negative step
      {10, -10, std::nan("")},
      {1000.001, 1000, 1e-4},  // tiny spread far from zero: millions of steps through 0
      {inf, 0, 1},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = Ticks(TrvLinearTicks(c.max, c.min, c.step));
    // Stops the test before front and back are used on an empty vector, which would be undefined.
    ASSERT_FALSE(ticks.empty());
    EXPECT_LE(ticks.size(), 600u) << c.max << " " << c.min << " " << c.step;
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 0.0), ticks.end());
    // Equal ends are replaced by a fixed range and an infinite maximum cannot be reached, so only
    // the other cases have to cover their data.
    if (std::isfinite(c.max) && c.max != c.min) {
      EXPECT_GE(ticks.back(), c.max);
      EXPECT_LE(ticks.front(), std::min(c.min, 0.0));
    }
  }
}

TEST(PlotDecadeTicks, DecadesWithMinorTicks) {
  const std::vector<double> ticks = Ticks(TrvDecadeTicks(20, 0.05, true));
  // The ends round out to decades -2 and 2. Each of the four decades has nine ticks, at 1 to 9
  // times its power of ten, and one last tick closes the axis, making 37.
  ASSERT_EQ(ticks.size(), 4u * 9u + 1u);
  EXPECT_EQ(ticks.front(), -2);
  EXPECT_DOUBLE_EQ(ticks[1], std::log10(0.02));
  EXPECT_DOUBLE_EQ(ticks[8], std::log10(0.09));
  EXPECT_EQ(ticks[9], -1);
  EXPECT_EQ(ticks[27], 1);
  // Ticks are stored as logarithms. Index 28 is 3 * 9 + 1, the second tick of the decade starting
  // at 10, which is 20.
  EXPECT_DOUBLE_EQ(ticks[28], std::log10(20.0));
  EXPECT_DOUBLE_EQ(ticks[35], std::log10(90.0));
  EXPECT_EQ(ticks.back(), 2);
}

// The range widens by 0.2 decades below and 0.25 above before it is rounded out to decades,
// so data whose log10 lies within those margins of a decade gets one decade more.
TEST(PlotDecadeTicks, DataWithinTheMarginsOfADecadeGetsTheNextDecade) {
  struct Case {
    double lowLog, highLog;  // log10 of the data's smallest and largest value
    int first, last;         // decades expected
  };
  // In the last row -1.15 - 0.2 = -1.35 rounds down to -2, and -0.80 + 0.25 = -0.55 rounds up to
  // 0.
  const Case cases[] = {
      {0.10, 1.50, -1, 2},  // 0.1 - 0.2 falls below 0
      {0.22, 1.50, 0, 2},   // 0.02 stays above 0 (a 0.25 margin would not)
      {0.30, 1.77, 0, 3},   // 2.02 passes 2 (a 0.2 margin would not)
      {0.30, 1.70, 0, 2},   // 1.95 stays below 2
      {-1.15, -0.80, -2, 0},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks =
        Ticks(TrvDecadeTicks(std::pow(10.0, c.highLog), std::pow(10.0, c.lowLog), false));
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), c.first) << c.lowLog << " .. " << c.highLog;
    EXPECT_EQ(ticks.back(), c.last) << c.lowLog << " .. " << c.highLog;
    // Without minor ticks there is one tick per decade boundary, both ends included, so -1 to 2
    // gives four.
    EXPECT_EQ(ticks.size(), static_cast<std::size_t>(c.last - c.first + 1));
  }
}

TEST(PlotDecadeTicks, TinyAndMissingValuesUseTheFloors) {
  // Zero data: the minimum counts as 1e-32, the maximum as 1.
  std::vector<double> expected;
  // The floors pass through the same margins: -32 - 0.2 rounds down to -33 and 0 + 0.25 rounds up
  // to 1.
  for (int k = -33; k <= 1; ++k) expected.push_back(k);
  EXPECT_EQ(Ticks(TrvDecadeTicks(0, 0, false)), expected);
  // Data that ends exactly on decades still gains one at each end, because 0 - 0.2 and 2 + 0.25
  // both pass the boundary.
  EXPECT_EQ(Ticks(TrvDecadeTicks(100, 1, false)), (std::vector<double>{-1, 0, 1, 2, 3}));
  // Infinite data must not make an endless list.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_LT(Ticks(TrvDecadeTicks(inf, 1, true)).size(), 5000u);
}

// A time axis from 0.02 s to 20 s: ticks start at 0 and the tick values map onto the plot
// area 1.5 margins in from the left and 1 margin up from the bottom.
TEST(PlotLinearScaling, TimeAxisStartsAtZeroAndMapsOntoThePlotArea) {
  TrvPlotDataSet plot;
  plot.AddSeries(Series({0.02, 10, 20}, {-1, 0.5, 1}));
  TrvScaleLinear(plot, Area(800, 600));
  const std::vector<double> xt = Values(*plot.GetXTicks());
  EXPECT_EQ(xt.front(), 0);
  EXPECT_GE(xt.back(), 20);
  const std::vector<double> xp = Values(*plot.GetXTickPixels());
  EXPECT_DOUBLE_EQ(xp.front(), 90);
  EXPECT_DOUBLE_EQ(xp.back(), 90 + 560);
  const std::vector<double> yp = Values(*plot.GetYTickPixels());
  EXPECT_DOUBLE_EQ(yp.front(), 60);
  EXPECT_DOUBLE_EQ(yp.back(), 60 + 480);
  // Values are now pixels: y rows grow downwards.
  const TrvPlotSeries& s = *plot.GetSeriesAt(0);
  // The last tick is read from the plot, so the expected pixel holds whichever step was chosen.
  // With the axis starting at 0, a value's share of the width is simply value / x1.
  const double x1 = xt.back();
  EXPECT_DOUBLE_EQ(s.GetXValues()->Get(2), 20 / x1 * 560 + 90);
  EXPECT_LT(s.GetYValues()->Get(2), s.GetYValues()->Get(0));
}

// A constant curve has no spread, and scaling by it would divide by zero. The axis must instead
// reach at least from minus to plus the value's size, and for 0 it must still have two different
// ends.
TEST(PlotLinearScaling, ConstantCurvesGetARangeAboutZero) {
  for (double value : {0.0, 2.0, -2.0}) {
    TrvPlotDataSet plot;
    plot.AddSeries(Series({0, 1, 2}, {value, value, value}));
    TrvScaleLinear(plot, Area(800, 600));
    const std::vector<double> yt = Values(*plot.GetYTicks());
    EXPECT_LT(yt.front(), yt.back()) << value;
    EXPECT_LE(yt.front(), -std::fabs(value)) << value;
    EXPECT_GE(yt.back(), std::fabs(value)) << value;
    const double y = plot.GetSeriesAt(0)->GetYValues()->Get(0);
    EXPECT_TRUE(std::isfinite(y)) << value;
    // Rows 60 and 540 are the top and bottom edges of the plot area, so the flat line has to stay
    // visible inside it.
    EXPECT_GE(y, 60) << value;
    EXPECT_LE(y, 540) << value;
  }
}

// Three x values against two y values cannot be paired, so that series keeps its data. It does not
// stop the next one, whose x of 0 lands on the left edge at 90.
TEST(PlotLinearScaling, SeriesOfUnequalLengthsStayUnconverted) {
  TrvPlotDataSet plot;
  plot.AddSeries(Series({0, 1, 2}, {0, 1}));
  plot.AddSeries(Series({0, 1}, {0, 1}));
  TrvScaleLinear(plot, Area(800, 600));
  EXPECT_EQ(Values(*plot.GetSeriesAt(0)->GetXValues()), (std::vector<double>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(plot.GetSeriesAt(1)->GetXValues()->Get(0), 90);
}

// The end further from zero decides the range on both sides: 0.7 for x and 3 for y. The smaller
// ends, -0.2 and -1, have no effect on it.
TEST(PlotSymmetricScaling, BothAxesAreSymmetricAboutZero) {
  TrvPlotDataSet plot;
  plot.AddSeries(Series({-0.2, 0.7}, {3, -1}));
  ASSERT_TRUE(TrvScaleSymmetric(plot, Area(800, 600), true));
  const std::vector<double> xt = Values(*plot.GetXTicks());
  const std::vector<double> yt = Values(*plot.GetYTicks());
  EXPECT_LE(xt.front(), -0.7);
  EXPECT_GE(xt.back(), 0.7);
  EXPECT_LE(yt.front(), -3);
  EXPECT_GE(yt.back(), 3);
}

TEST(PlotSymmetricScaling, PositiveXRangeStartsAtZeroAndSingleXWidens) {
  TrvPlotDataSet positive;
  positive.AddSeries(Series({3, 5}, {1, 2}));
  ASSERT_TRUE(TrvScaleSymmetric(positive, Area(800, 600), false));
  EXPECT_EQ(positive.GetXTicks()->Get(0), 0);
  EXPECT_GE(positive.GetXTicks()->Get(positive.GetXTicks()->Count() - 1), 5);

  // One x value spans no range. The axis must then reach at least 5, one past the value, while
  // still starting at 0.
  TrvPlotDataSet single;
  single.AddSeries(Series({4}, {1}));
  ASSERT_TRUE(TrvScaleSymmetric(single, Area(800, 600), false));
  EXPECT_EQ(single.GetXTicks()->Get(0), 0);
  EXPECT_GE(single.GetXTicks()->Get(single.GetXTicks()->Count() - 1), 5);
}

// Unlike linear scaling, which invents a range for zero data, this returns false and changes
// nothing: no ticks are stored and the x value is still 2. Callers have to check the result before
// using the ticks.
TEST(PlotSymmetricScaling, AllZeroYIsAnEmptyRangeAndStaysUnscaled) {
  TrvPlotDataSet plot;
  plot.AddSeries(Series({1, 2}, {0, 0}));
  EXPECT_FALSE(TrvScaleSymmetric(plot, Area(800, 600), false));
  EXPECT_EQ(plot.GetXTicks(), nullptr);
  EXPECT_EQ(plot.GetSeriesAt(0)->GetXValues()->Get(1), 2);
}

TEST(PlotLogarithmicScaling, DecadeTicksAndLogarithmsOfTheData) {
  TrvPlotDataSet plot;
  plot.AddSeries(Series({0.1, 1, 10}, {100, 1, 0.01}));
  TrvScaleLogarithmic(plot, Area(800, 600));
  const std::vector<double> yt = Values(*plot.GetYTicks());
  // The data spans logs -2 to 2, and the margins push each end out by one decade. Exactly seven
  // values also shows that the y axis has no minor ticks.
  EXPECT_EQ(yt, (std::vector<double>{-3, -2, -1, 0, 1, 2, 3}));
  const std::vector<double> xt = Values(*plot.GetXTicks());
  EXPECT_EQ(xt.front(), -2);
  EXPECT_EQ(xt.back(), 2);
  // x = 1 (log 0) sits in the middle of -2..2, y = 1 (log 0) in the middle of -3..3.
  const TrvPlotSeries& s = *plot.GetSeriesAt(0);
  EXPECT_DOUBLE_EQ(s.GetXValues()->Get(1), 90 + 280);
  EXPECT_DOUBLE_EQ(s.GetYValues()->Get(1), 600 - (60 + 240));
}

TEST(PlotLogarithmicScaling, LeadingZerosAreDroppedAndAllZeroLiesAtMinus16) {
  TrvPlotDataSet leading;
  leading.AddSeries(Series({1, 2, 3, 4}, {0, 0, 1, 10}));
  TrvScaleLogarithmic(leading, Area(800, 600));
  const TrvPlotSeries& kept = *leading.GetSeriesAt(0);
  // Zero has no logarithm, so the two leading points go. Their x values are removed with them,
  // which keeps both arrays the same length.
  ASSERT_EQ(kept.GetXValues()->Count(), 2);
  ASSERT_EQ(kept.GetYValues()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    // The margins widen the axis beyond the data, so the remaining points fall strictly between
    // the plot edges.
    EXPECT_GT(kept.GetXValues()->Get(i), 90);
    EXPECT_LT(kept.GetXValues()->Get(i), 650);
  }

  TrvPlotDataSet zero;
  zero.AddSeries(Series({1, 2, 3}, {0, 0, 0}));
  TrvScaleLogarithmic(zero, Area(800, 600));
  const std::vector<double> yt = Values(*zero.GetYTicks());
  ASSERT_EQ(yt.front(), -33);
  ASSERT_EQ(yt.back(), 1);
  // The axis covers 34 decades in 480 pixels. Level -16 is 17 decades above -33, half the height,
  // so the row is 600 - (240 + 60) = 300.
  const double row = 600 - ((-16 - -33) * 480.0 / 34 + 60);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(zero.GetSeriesAt(0)->GetYValues()->Get(i), row);
}

TEST(PlotTwoPaneScaling, PanesShareTheFrequencyAxisAndScaleTheirErrors) {
  TrvPlotDataSet plot;
  TrvPlotSeries* upper = Series({1, 10, 100}, {0, -1, -2}, 0);  // log10 magnitudes
  upper->SetErrorValues(Array({1, 1, 1}));
  TrvPlotSeries* lower = Series({1, 10, 100}, {-10, -100, -170}, 1);  // degrees
  lower->SetErrorValues(Array({2, 2, 2}));
  // The test goes on reading upper and lower after adding them, so the plot must hold these same
  // objects and convert them in place.
  plot.AddSeries(upper);
  plot.AddSeries(lower);
  // The marker goes in as a logarithm, whereas the series x values are plain frequencies. Scaling
  // replaces it with a pixel position.
  plot.SetMarkerPixels(Array({1.0}));  // log10 of 10 rad/s
  TrvScaleTwoPane(plot, Area(800, 600));

  // Pane height (600 - 120) / 2 = 240: lower pane 60..300, upper pane 300..540 from the bottom.
  const std::vector<double> ut = Values(*plot.GetYTicks());
  const std::vector<double> up = Values(*plot.GetYTickPixels());
  EXPECT_DOUBLE_EQ(up.front(), 300);
  EXPECT_DOUBLE_EQ(up.back(), 540);
  const std::vector<double> lt = Values(*plot.GetLowerTicks());
  EXPECT_EQ(lt, (std::vector<double>{-180, -90, 0}));
  const std::vector<double> lp = Values(*plot.GetLowerTickPixels());
  EXPECT_DOUBLE_EQ(lp.front(), 60);
  EXPECT_DOUBLE_EQ(lp.back(), 300);

  const std::vector<double> xt = Values(*plot.GetXTicks());
  const double fx = 560 / (xt.back() - xt.front());
  EXPECT_DOUBLE_EQ(upper->GetXValues()->Get(1), (1 - xt.front()) * fx + 90);
  // The marker and the second point both stand for 10 rad/s, so they must land on the same pixel.
  EXPECT_DOUBLE_EQ(plot.GetMarkerPixels()->Get(0), (1 - xt.front()) * fx + 90);
  const double fu = 240 / (ut.back() - ut.front());
  EXPECT_DOUBLE_EQ(upper->GetYValues()->Get(0), 600 - ((0 - ut.front()) * fu + 300));
  // An error is a length, not a position, so it is multiplied by the pane's scale without an
  // offset or a flip. An error of 1 becomes fu pixels.
  EXPECT_DOUBLE_EQ(upper->GetErrorValues()->Get(0), fu);
  // The value -170 lies 10 degrees above the pane's lowest tick. At 240 pixels for 180 degrees
  // that is about 13.3 pixels, giving a row near 526.7.
  EXPECT_DOUBLE_EQ(lower->GetYValues()->Get(2), 600 - ((-170 + 180) * 240.0 / 180 + 60));
  EXPECT_DOUBLE_EQ(lower->GetErrorValues()->Get(0), 2 * 240.0 / 180);
}

TEST(PlotDataSetExtremes, ReportValueAndSeriesAndStartValuesWhenEmpty) {
  TrvPlotDataSet empty;
  // Starting at 7 proves that the -1 for an empty set is written by the call. The pointer may also
  // be left out, as the next query does.
  int where = 7;
  EXPECT_EQ(empty.LargestX(&where), -1e100);
  EXPECT_EQ(where, -1);
  EXPECT_EQ(empty.SmallestY(), 1e100);

  TrvPlotDataSet plot;
  // The index reported is that of the series, not of the point: 5 is the second point of the first
  // series, and the expected answer is 0.
  plot.AddSeries(Series({1, 5}, {0, -3}));
  plot.AddSeries(Series({-2, 3}, {8, 1}));
  EXPECT_EQ(plot.LargestX(&where), 5);
  EXPECT_EQ(where, 0);
  EXPECT_EQ(plot.SmallestX(&where), -2);
  EXPECT_EQ(where, 1);
  EXPECT_EQ(plot.LargestY(&where), 8);
  EXPECT_EQ(where, 1);
  EXPECT_EQ(plot.SmallestY(&where), -3);
  EXPECT_EQ(where, 0);
}

}  // namespace
