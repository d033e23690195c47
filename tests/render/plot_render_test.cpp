/*
 * Draws plot pages into cairo images in memory and checks single pixels of the result. Most
 * positions come from a data set built for the same page and size as the drawing, so the tests
 * follow the layout instead of repeating it. Tick pixels count upwards from the bottom edge while
 * image rows count downwards, hence the many subtractions from kHeight. The page tests share one
 * simulated run, so a test that changes its settings has to put them back. The tests of the
 * renderer alone work on small data sets made by hand.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "render/plot_page.h"
#include "render/plot_renderer.h"
#include "render/support/simulated_run.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// An RGB image the size of a drawing area, pre-filled with a colour no plot uses.
struct Image {
  Image(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(surface);
    // This comes out as kOrange, which lets a test tell an untouched image from a page painted
    // white.
    cairo_set_source_rgb(cr, 1.0, 0.5, 0.0);
    cairo_paint(cr);
  }
  ~Image() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  uint32_t Pixel(int x, int y) {
    // Cairo may hold back drawing, so the surface is flushed before its memory is read. Each RGB24
    // pixel is a 32-bit word whose upper 8 bits are unused, and the mask removes them. The stride
    // is in bytes, and x and y are not checked against the image size.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF;
  }
  int width;
  int height;
  cairo_surface_t* surface;
  cairo_t* cr;
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kOrange = 0xFF8000;
constexpr uint32_t kBlue = 0x0000FF;
// 50000 / 65535 * 255 is about 194.6, which rounds to 195 or 0xC3.
constexpr uint32_t kGreyPixel = 0xC3C3C3;  // 50000 of 65535 in each component

// Red, or red smoothed into the white or a neighbouring line by the line's antialiasing.
bool Reddish(uint32_t pixel) {
  // Red has to exceed both other components by more than 64. Half-covered red on white, 0xFF8080,
  // passes (255 > 192); a faint 0xFFC0C0 fails (255 > 256 is false), and so does any grey.
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > g + 0x40 && r > b + 0x40;
}

// The caller owns the result, which can be null, so tests assert on it before use. The size has to
// equal that of the image, or the pixel positions would not match the drawing.
std::unique_ptr<TrvPlotDataSet> Build(const SimulatedRun& run, const TrvPlotPage& page) {
  return std::unique_ptr<TrvPlotDataSet>(TrvBuildPlotPage(run.plotter, page, kWidth, kHeight));
}

// The first value is the starting point, so the array must hold at least one; the same goes for
// MaxOf.
double MinOf(const TrvArray& a) {
  double v = a.Get(0);
  for (int i = 1; i < a.Count(); ++i) v = std::min(v, a.Get(i));
  return v;
}
double MaxOf(const TrvArray& a) {
  double v = a.Get(0);
  for (int i = 1; i < a.Count(); ++i) v = std::max(v, a.Get(i));
  return v;
}

// The run is created before the first test of the suite and deleted after the last, so whatever
// one test leaves changed in it is seen by the next.
class PlotRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new SimulatedRun(3); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static SimulatedRun* run_;
};
SimulatedRun* PlotRenderTest::run_ = nullptr;

TEST_F(PlotRenderTest, EveryPageOfASimulatedRunHasDataAndDraws) {
  // The task type is restored after the loop. The checks in between are EXPECTs, because a failing
  // ASSERT would return early and leave the step task set for the other tests.
  run_->experiment.GetGeneralSettings()->SetTaskType(TrvTask::kStep);
  // The prefix of a name mostly follows the results axis, 1 for Hor and 2 for Vert. Pages 9 and 10
  // follow the forcing axis instead, where 3 gives Hor_Vert, and page 11 has no prefix.
  struct Case {
    int page, resultsAxis, forcingAxis;
    const char* name;
  } cases[] = {
      {0, 1, 1, "Hor_TimeHist1"},
      {0, 2, 1, "Vert_TimeHist1"},
      {1, 1, 1, "Hor_TimeHist2"},
      {2, 2, 1, "Vert_FoFu"},
      {3, 1, 1, "Hor_FoFuPSD"},
      {4, 2, 1, "Vert_OutputPSD"},
      {5, 1, 1, "Hor_InputPSD"},
      {6, 2, 1, "Vert_ErrorPSD"},
      {7, 1, 1, "Hor_PilotTF"},
      {8, 2, 1, "Vert_System"},
      {9, 1, 2, "TmpVert_FoFu"},
      {10, 2, 1, "Pre_Run_Hor_FoFu"},
      {10, 1, 3, "Pre_Run_Hor_Vert_FoFu"},
      {11, 2, 1, "Tmp_HOL"},
      {12, 1, 1, "Hor_StepTimeHist"},
      {13, 2, 2, "Vert_StepPhase"},
      {14, 1, 1, "Hor_StepDifficulty"},
  };
  for (const Case& c : cases) {
    Image image(kWidth, kHeight);
    std::string name;
    const TrvPlotPage page{c.page, c.resultsAxis, c.forcingAxis};
    EXPECT_TRUE(TrvDrawPlotPage(image.cr, run_->plotter, page, kWidth, kHeight, &name)) << c.name;
    EXPECT_EQ(name, c.name);
    // White background, and something drawn inside the plot area.
    EXPECT_EQ(image.Pixel(2, 2), kWhite) << c.name;
    // Every third pixel in each direction is sampled, 160 rows by 187 columns, which is enough to
    // hit thin curves many times.
    int coloured = 0;
    for (int y = 60; y < 540; y += 3) {
      for (int x = 90; x < 650; x += 3) coloured += image.Pixel(x, y) != kWhite;
    }
    EXPECT_GT(coloured, 20) << c.name;
  }
  run_->experiment.GetGeneralSettings()->SetTaskType(TrvTask::kCompensatory);
}

TEST_F(PlotRenderTest, FrameTickAndLegendBoxLieWhereTheDataSetPutsThem) {
  const TrvPlotPage page{0, 1, 1};
  std::unique_ptr<TrvPlotDataSet> plot = Build(*run_, page);
  ASSERT_NE(plot, nullptr);
  Image image(kWidth, kHeight);
  ASSERT_TRUE(TrvDrawPlotPage(image.cr, run_->plotter, page, kWidth, kHeight, nullptr));

  const TrvArray& xp = *plot->GetXTickPixels();
  const TrvArray& yp = *plot->GetYTickPixels();
  const int left = static_cast<int>(MinOf(xp));
  const int right = static_cast<int>(MaxOf(xp));
  // The lowest tick lies 60 pixels above the bottom edge, so its image row is 600 - 60 = 540.
  const int bottom = static_cast<int>(kHeight - MinOf(yp));
  const int top = static_cast<int>(kHeight - MaxOf(yp));
  EXPECT_EQ(left, 90);
  EXPECT_EQ(right, 650);
  EXPECT_EQ(bottom, 540);
  EXPECT_EQ(top, 60);
  // Frame lines, sampled along their length.
  for (int x = left; x <= right; x += 37) {
    EXPECT_EQ(image.Pixel(x, bottom), kBlack) << x;
    EXPECT_EQ(image.Pixel(x, top), kBlack) << x;
  }
  for (int y = top; y <= bottom; y += 41) {
    EXPECT_EQ(image.Pixel(left, y), kBlack) << y;
    EXPECT_EQ(image.Pixel(right, y), kBlack) << y;
  }
  // A tick hangs 5 pixels down from the top line; halfway to the next tick there is none.
  const int tick = static_cast<int>(xp.Get(1));
  const int between = static_cast<int>((xp.Get(1) + xp.Get(2)) / 2);
  // Three rows below the top line is clear of that line and still within the 5-pixel tick.
  EXPECT_EQ(image.Pixel(tick, top + 3), kBlack);
  EXPECT_NE(image.Pixel(between, top + 3), kBlack);
  // Legend: three entries ending at mid-height, the box from x0 - 35 to width - 5.
  const int x0 = kWidth - 96;
  const int first = kHeight / 2 - 3 * TrvPlotRenderer::kLegendPitch;
  EXPECT_EQ(image.Pixel(x0 - 35, kHeight / 2), kBlack);
  EXPECT_EQ(image.Pixel(kWidth - 5, kHeight / 2), kBlack);
  EXPECT_EQ(image.Pixel(x0, kHeight / 2 + 5), kBlack);
  EXPECT_EQ(image.Pixel(x0, first - 5), kBlack);
  EXPECT_EQ(image.Pixel(x0 - 18, first + 6), kBlue);  // first entry: the forcing function
}

TEST_F(PlotRenderTest, SystemResponseDrawsTheGreyReferenceLinesAndTheCrossover) {
  const TrvPlotPage page{8, 1, 1};
  std::unique_ptr<TrvPlotDataSet> plot = Build(*run_, page);
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->GetMarkerPixels(), nullptr) << "2/w crosses 1 at 2 rad/s";
  Image image(kWidth, kHeight);
  ASSERT_TRUE(TrvDrawPlotPage(image.cr, run_->plotter, page, kWidth, kHeight, nullptr));

  const TrvArray& xp = *plot->GetXTickPixels();
  const int right = static_cast<int>(MaxOf(xp));
  const TrvArray& lt = *plot->GetLowerTicks();
  const TrvArray& lp = *plot->GetLowerTickPixels();
  // The -1 remains if no lower tick is exactly -180, and the assertion below then stops the test
  // before a pixel is read at a bad row.
  int minus180 = -1;
  for (int i = 0; i < lt.Count(); ++i) {
    if (lt.Get(i) == -180) minus180 = static_cast<int>(kHeight - lp.Get(i));
  }
  ASSERT_GE(minus180, 0);
  EXPECT_EQ(image.Pixel(right - 10, minus180), kGreyPixel);

  // The crossover line runs through both panes; curves may cross it here and there.
  const int marker = static_cast<int>(plot->GetMarkerPixels()->Get(0));
  const int top = static_cast<int>(kHeight - MaxOf(*plot->GetYTickPixels()));
  const int bottom = static_cast<int>(kHeight - MinOf(lp));
  int grey = 0;
  // Starting 6 rows below the top line leaves out the line and its 5-pixel ticks. More than half
  // of the height has to be grey, which leaves room for curves drawn over the marker.
  for (int y = top + 6; y < bottom - 6; ++y) grey += image.Pixel(marker, y) == kGreyPixel;
  EXPECT_GT(grey, (bottom - top) / 2);
}

TEST_F(PlotRenderTest, AreasBelowThreeByTwoMarginsDrawNothing) {
  {
    // The limit is 3 * 60 = 180 wide and 2 * 60 = 120 high. A width of 170 falls short although
    // the height is ample. The call still returns true, but neither the image nor the name is
    // touched.
    Image image(170, 500);
    std::string name = "unchanged";
    EXPECT_TRUE(TrvDrawPlotPage(image.cr, run_->plotter, {0, 1, 1}, 170, 500, &name));
    EXPECT_EQ(image.Pixel(85, 250), kOrange);
    EXPECT_EQ(name, "unchanged");
  }
  {
    // Exactly at the limit the page is drawn, so the corner is no longer orange.
    Image image(180, 120);
    EXPECT_TRUE(TrvDrawPlotPage(image.cr, run_->plotter, {0, 1, 1}, 180, 120, nullptr));
    EXPECT_NE(image.Pixel(2, 2), kOrange);
  }
}

TEST_F(PlotRenderTest, APageWithoutDataIsLeftWhiteAndReportsFalse) {
  // Unlike an area that is too small, a page without data returns false, yet it is named and its
  // background painted.
  TrvPlotter empty;
  empty.SetExperiment(&run_->experiment);  // no results on either axis
  Image image(kWidth, kHeight);
  std::string name;
  EXPECT_FALSE(TrvDrawPlotPage(image.cr, empty, {7, 2, 1}, kWidth, kHeight, &name));
  EXPECT_EQ(name, "Vert_PilotTF");
  EXPECT_EQ(image.Pixel(400, 300), kWhite);
}

// With the flag set, the value is already a base-10 logarithm. Whole numbers are decades and get a
// label, with a plus sign only above zero; log10(3), about 0.477, lies between decades and gets an
// empty one.
TEST(PlotTickLabels, LogarithmicAxesLabelOnlyDecadesAsSignedExponents) {
  struct Case {
    double value;
    const char* label;
  } cases[] = {{-2, "-2"}, {-1, "-1"}, {0, "0"}, {1, "+1"}, {2, "+2"}, {std::log10(3.0), ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(TrvPlotRenderer::TickLabel(c.value, true), c.label) << c.value;
  }
  EXPECT_EQ(TrvPlotRenderer::TickLabel(0.02, false), "0.02");
  EXPECT_EQ(TrvPlotRenderer::TickLabel(-180, false), "-180");
  EXPECT_EQ(TrvPlotRenderer::TickLabel(1e-5, false), "1e-05");
}

// Many spectrum points share one pixel column; the staircase must still cover their whole
// vertical extent there and step on to the next column at the last value.
TEST(PlotStaircase, PointsInOnePixelColumnCoverTheirWholeExtent) {
  TrvPlotDataSet plot;
  TrvPlotSeries* series = new TrvPlotSeries();
  // The first four points truncate to column 100 and the last to column 140. Series y values are
  // image rows as they stand, unlike tick pixels, so column 100 must be filled from row 150 to
  // 450.
  const double xs[] = {100.1, 100.4, 100.6, 100.9, 140.2};
  const double ys[] = {300, 150, 450, 320, 320};
  TrvArray* x = new TrvArray(5);
  TrvArray* y = new TrvArray(5);
  for (int i = 0; i < 5; ++i) {
    x->At(i) = xs[i];
    y->At(i) = ys[i];
  }
  series->SetXValues(x);
  series->SetYValues(y);
  plot.AddSeries(series);
  Image image(kWidth, kHeight);
  TrvPlotRenderer(kWidth, kHeight, 60).Draw(image.cr, plot, TrvPlotStyle::kStaircase);
  for (int row = 150; row <= 450; row += 10) EXPECT_EQ(image.Pixel(100, row), kBlue) << row;
  EXPECT_NE(image.Pixel(100, 140), kBlue);
  EXPECT_NE(image.Pixel(100, 460), kBlue);
  // The step leaves column 100 at the last value there, 320, and not at the first, 300.
  for (int column = 101; column < 140; column += 5) {
    EXPECT_EQ(image.Pixel(column, 320), kBlue) << column;
    EXPECT_NE(image.Pixel(column, 300), kBlue) << column;
  }
}

// Drawing styles must survive series whose values are no pixels at all.
TEST(PlotRendererRobustness, NonFiniteAndUnconvertedPointsDoNotBreakDrawing) {
  const double inf = std::numeric_limits<double>::infinity();
  for (TrvPlotStyle style : {TrvPlotStyle::kLines, TrvPlotStyle::kMarkers, TrvPlotStyle::kStaircase,
                             TrvPlotStyle::kTwoPane}) {
    TrvPlotDataSet plot;
    TrvPlotSeries* series = new TrvPlotSeries();
    TrvArray* x = new TrvArray(4);
    TrvArray* y = new TrvArray(4);
    // Only the first point can be drawn. The others pair an infinite x, a NaN y, and finite values
    // far too large for an int.
    const double xs[] = {100, inf, 300, 1e300};
    const double ys[] = {100, 200, std::nan(""), -1e300};
    for (int i = 0; i < 4; ++i) {
      x->At(i) = xs[i];
      y->At(i) = ys[i];
    }
    series->SetXValues(x);
    series->SetYValues(y);
    series->SetErrorValues(new TrvArray(4));
    plot.AddSeries(series);
    Image image(kWidth, kHeight);
    TrvPlotRenderer(kWidth, kHeight, 60).Draw(image.cr, plot, style);
    // A cairo context keeps its first error, so one check at the end covers all drawing calls
    // before it.
    EXPECT_EQ(cairo_status(image.cr), CAIRO_STATUS_SUCCESS);
  }
}

}  // namespace

// The fitted model is a curve of many points over the measured ones: drawn as a thin red line
// in both panes, without the two-pane style's point marks, which would smear it into a band.
TEST_F(PlotRenderTest, PilotResponseDrawsTheFittedCurveAsAThinRedLineInBothPanes) {
  const TrvPlotPage page{7, 1, 1};
  // The switch has to be on for both the data set and the drawing. It goes off again before the
  // first ASSERT, since a failure there would return and leave the shared run changed.
  run_->plotter.SetShowSubjectFit(true);
  std::unique_ptr<TrvPlotDataSet> plot = Build(*run_, page);
  Image image(kWidth, kHeight);
  const bool drawn = TrvDrawPlotPage(image.cr, run_->plotter, page, kWidth, kHeight, nullptr);
  run_->plotter.SetShowSubjectFit(false);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->SeriesCount(), 4);
  ASSERT_TRUE(drawn);
  const int upperTop = static_cast<int>(kHeight - MaxOf(*plot->GetYTickPixels()));
  const int upperBottom = static_cast<int>(kHeight - MinOf(*plot->GetYTickPixels()));
  const int lowerBottom = static_cast<int>(kHeight - MinOf(*plot->GetLowerTickPixels()));
  for (int pane = 0; pane < 2; ++pane) {
    SCOPED_TRACE(pane == 0 ? "magnitude" : "phase");
    // The fitted curves are series 2 and 3, one for each pane, after the two measured ones.
    const TrvArray& x = *plot->GetSeriesAt(2 + pane)->GetXValues();
    const int from = pane == 0 ? upperTop : upperBottom;
    const int to = pane == 0 ? upperBottom : lowerBottom;
    int columnsWithRed = 0;
    int thickest = 0;
    // Two columns at each end of the curve are skipped, and the rows exclude the frame lines that
    // bound the pane.
    for (int column = static_cast<int>(x.Get(0)) + 2; column < x.Get(x.Count() - 1) - 2; ++column) {
      int red = 0;
      for (int row = from + 1; row < to; ++row) red += Reddish(image.Pixel(column, row));
      columnsWithRed += red > 0;
      if (pane == 0) thickest = std::max(thickest, red);
    }
    // Measured points may hide parts of the curve, so red is required in just over half of its
    // columns: a curve 500 pixels wide needs more than 250.
    EXPECT_GT(columnsWithRed, (x.Get(x.Count() - 1) - x.Get(0)) / 2);
    // The magnitude curve is nearly flat: a line covers a pixel or two per column.
    EXPECT_LE(thickest, 3);
  }
}
