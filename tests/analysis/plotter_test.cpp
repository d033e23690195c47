#include "analysis/plotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/loop_chain.h"
#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "analysis/subject_fit.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_result.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

using Plot = std::unique_ptr<TrvPlotDataSet>;

// Logged data whose time column is row * 0.01 s and whose other columns hold the row index.
void SetRawData(TrvExperimentSettings& experiment, int rows, int cols = 13) {
  TrvMatrix raw(rows, cols);
  for (int r = 0; r < rows; ++r) {
    raw.At(r, 0) = r * 0.01;
    for (int c = 1; c < cols; ++c) raw.At(r, c) = r;
  }
  // Tables of the usual 13 columns go in by address of the local matrix. Any other width takes the
  // adopting call, which receives a heap copy that nothing here deletes.
  if (cols == 13) {
    experiment.GetOutputSettings()->SetRawData(&raw);
  } else {
    experiment.GetOutputSettings()->AdoptRawData(new TrvMatrix(raw));
  }
}

// Data value of a pixel x, from the two ends of the x ticks and their pixels.
double DataX(const TrvPlotDataSet& plot, double pixel) {
  // Linear through the first and last tick, so pixels beyond the ticks are extrapolated. With
  // ticks 0 to 5 at pixels 120 to 680, pixel 400 gives 0 + 280 * 5 / 560 = 2.5. The plot needs at
  // least two ticks at different pixels, or the division is by zero.
  const TrvArray& t = *plot.GetXTicks();
  const TrvArray& p = *plot.GetXTickPixels();
  const double t0 = t.Get(0), t1 = t.Get(t.Count() - 1);
  const double p0 = p.Get(0), p1 = p.Get(p.Count() - 1);
  return t0 + (pixel - p0) * (t1 - t0) / (p1 - p0);
}

// A magnitude of 2 becomes 0 - 2i. The list and its elements are heap objects that this helper
// does not free; callers pass the list straight to a results setter.
TrvList* ComplexList(const std::vector<double>& magnitudes) {
  TrvList* list = new TrvList();
  for (double m : magnitudes) list->Add(new TrvComplex(0, -m));  // phase -90 degrees
  return list;
}

// Heap allocated like ComplexList, for the setters that take an array pointer.
TrvArray* Array(const std::vector<double>& values) {
  TrvArray* a = new TrvArray(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) a->At(static_cast<int>(i)) = values[i];
  return a;
}

// Results holding what the pilot-response plot reads: Hp(omega_i, i) at the frequencies w,
// gain variance 0.01 and phase variance 4 at every bin.
std::unique_ptr<TrvAnalysisResults> PilotResults(
    const std::vector<double>& w, const std::function<std::complex<double>(double, int)>& hp) {
  const int n = static_cast<int>(w.size());
  std::unique_ptr<TrvAnalysisResults> results(new TrvAnalysisResults());
  TrvMatrix* sines = new TrvMatrix(n, 3);
  TrvList* values = new TrvList();
  for (int i = 0; i < n; ++i) {
    // Column 1 is the frequency column, the only one this helper writes.
    sines->At(i, 1) = w[i];
    // The callback also gets the bin index, so a test can shape the response by position instead
    // of by frequency.
    const std::complex<double> h = hp(w[i], i);
    values->Add(new TrvComplex(h.real(), h.imag()));
  }
  results->SetForcingSines(sines);
  results->SetPilotResponse(values);
  results->SetGainVariance(Array(std::vector<double>(w.size(), 0.01)));
  results->SetPhaseVariance(Array(std::vector<double>(w.size(), 4)));
  return results;
}

// Results of a two-sine analysis at frequencies w with open-loop magnitudes ho.
std::unique_ptr<TrvAnalysisResults> Responses(const std::vector<double>& w,
                                              const std::vector<double>& ho) {
  // The system, closed-loop and variance entries below are fixed at two values, so w and ho must
  // hold exactly two as well. The pilot and open-loop responses get separate lists with the same
  // values, so neither shares elements with the other.
  std::unique_ptr<TrvAnalysisResults> results(new TrvAnalysisResults());
  TrvMatrix* sines = new TrvMatrix(static_cast<int>(w.size()), 3);
  for (std::size_t i = 0; i < w.size(); ++i) sines->At(static_cast<int>(i), 1) = w[i];
  results->SetForcingSines(sines);
  results->SetSystemResponse(ComplexList({1, 1}));
  results->SetPilotResponse(ComplexList(ho));
  results->SetOpenLoopResponse(ComplexList(ho));
  results->SetClosedLoopResponse(ComplexList({0.5, 0.5}));
  results->SetGainVariance(Array({0.01, 0.02}));
  results->SetPhaseVariance(Array({4, 9}));
  return results;
}

// The plotter is declared last and so destroyed first, while the objects whose addresses it was
// given still exist.
class PlotterTest : public ::testing::Test {
 protected:
  PlotterTest() {
    plotter.SetExperiment(&experiment);
    plotter.SetHorizontalResults(&horizontal);
    plotter.SetVerticalResults(&vertical);
  }
  // A lead-lag subject (K 2, TL 0.3 s, TI 0.1 s) of the given delay (s).
  static TrvSubjectFit LeadLag(double delay) {
    // Only these four parameters are set. A test that passes the subject off as a finished fit
    // must set its ok flag itself.
    TrvSubjectFit subject;
    subject.gain = 2.0;
    subject.lead = 0.3;
    subject.lag = 0.1;
    subject.delay = delay;
    return subject;
  }
  // Exact Hp of the subject through the experiment's loop chain at the frequencies w.
  std::unique_ptr<TrvAnalysisResults> ExactResults(const TrvSubjectFit& subject,
                                                   const std::vector<double>& w) {
    TrvLoopChain chain;
    std::string problem;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(TrvMakeLoopChain(experiment, chain, problem)) << problem;
    return PilotResults(w, [&](double omega, int) { return subject.At(omega) * chain.At(omega); });
  }

  TrvExperimentSettings experiment;
  TrvAnalysisResults horizontal;
  TrvAnalysisResults vertical;
  TrvPlotter plotter;
};

TEST_F(PlotterTest, TimeHistoriesTakeEveryStepThRowAndRepeatTheLastOne) {
  // Expected sampling of one call. Points from firstRepeat onwards show the last logged row again,
  // because the stepped row index has run past the end of the table.
  struct Case {
    int rows, width;
    bool first;  // Time histories 1 (else 2)
    int axis, points, firstRepeat;
  } cases[] = {
      {5000, 600, false, 1, 600, 536},  // step 5000/600 + 1
      {5000, 600, true, 2, 600, 536},
      {300, 600, true, 1, 300, 150},  // axis 1 draws at most one point per row: step 2
      {300, 600, true, 2, 600, 200},  // step 1.5
      {300, 600, false, 2, 600, 200},
      {1, 600, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SetRawData(experiment, c.rows);
    Plot plot(c.first ? plotter.TimeHistories1(c.axis, 0, 0, c.width, 400)
                      : plotter.TimeHistories2(c.axis, 0, 0, c.width, 400));
    ASSERT_NE(plot, nullptr) << c.rows;
    ASSERT_EQ(plot->SeriesCount(), c.first ? 3 : 2);
    const TrvArray& x = *plot->GetSeriesAt(0)->GetXValues();
    ASSERT_EQ(x.Count(), c.points) << c.rows << " rows, " << c.width << " px";
    // The division is in floating point and one is added, so the step is larger than rows / points
    // and the rows run out before the points do. For 5000 rows and 600 points it is 9.33: point
    // 535 reads row 4993, while point 536 would need row 5002 and so repeats row 4999.
    const double step = static_cast<double>(c.rows) / c.points + 1;
    for (int i = 0; i < c.points; ++i) {
      const int row = i < c.firstRepeat ? static_cast<int>(i * step) : c.rows - 1;
      ASSERT_NEAR(DataX(*plot, x.Get(i)), row * 0.01, 1e-9) << "point " << i;
    }
    // Every series takes its values from the same rows.
    for (int s = 1; s < plot->SeriesCount(); ++s) {
      ASSERT_EQ(plot->GetSeriesAt(s)->GetXValues()->Count(), c.points);
      EXPECT_EQ(plot->GetSeriesAt(s)->GetXValues()->Get(c.points - 1), x.Get(c.points - 1));
    }
  }
}

// Data value of a series' pixel row on an area `height` pixels high, from the two ends of
// the y ticks and their pixels (measured up from the bottom edge).
double DataY(const TrvPlotDataSet& plot, double row, int height) {
  // Pixel rows count downwards from the top but tick pixels upwards from the bottom, hence height
  // - row. On a height of 600 with ticks 0 to 10 at 60 to 540, row 300 gives (300 - 60) * 10 / 480
  // = 5. The height must be the one the plot was built with.
  const TrvArray& t = *plot.GetYTicks();
  const TrvArray& p = *plot.GetYTickPixels();
  const double t0 = t.Get(0), t1 = t.Get(t.Count() - 1);
  const double p0 = p.Get(0), p1 = p.Get(p.Count() - 1);
  return t0 + (height - row - p0) * (t1 - t0) / (p1 - p0);
}

// Every series must show its own logged column: with one value per column and row, a plot
// that read error for output (or input velocity for output velocity) shows other numbers.
TEST_F(PlotterTest, TimePlotsReadTheirOwnLoggedColumns) {
  // At most 100 rows, so that r stays below 100 and the value ranges of neighbouring columns
  // cannot overlap: 742 can only be column 7, row 42.
  const int rows = 100;
  TrvMatrix raw(rows, 13);
  for (int r = 0; r < rows; ++r) {
    raw.At(r, 0) = r * 0.01;
    for (int c = 1; c < 13; ++c) raw.At(r, c) = 100.0 * c + r;
  }
  experiment.GetOutputSettings()->SetRawData(&raw);
  struct Case {
    const char* plot;
    int axis;
    // In drawing order. For axis 2 of time histories 1 that is forcing function, error, output;
    // the axis 1 columns are each one lower.
    std::vector<int> columns;  // y column of each series
    int xColumn;               // 0: time
  };
  const Case cases[] = {
      {"time histories 1", 1, {7, 5, 3}, 0},
      {"time histories 1", 2, {8, 6, 4}, 0},
      {"time histories 2", 1, {5, 1}, 0},
      {"time histories 2", 2, {6, 2}, 0},
      {"step phase", 1, {11}, 3},
      {"step phase", 2, {12}, 4},
  };
  for (const Case& c : cases) {
    const std::string plotName = c.plot;
    Plot plot(plotName == "time histories 1"   ? plotter.TimeHistories1(c.axis, 0, 0, 800, 600)
              : plotName == "time histories 2" ? plotter.TimeHistories2(c.axis, 0, 0, 800, 600)
                                               : plotter.StepPhase(c.axis, 0, 0, 800, 600));
    ASSERT_NE(plot, nullptr) << c.plot;
    ASSERT_EQ(plot->SeriesCount(), static_cast<int>(c.columns.size())) << c.plot;
    for (int s = 0; s < plot->SeriesCount(); ++s) {
      const TrvArray& x = *plot->GetSeriesAt(s)->GetXValues();
      const TrvArray& y = *plot->GetSeriesAt(s)->GetYValues();
      ASSERT_GT(x.Count(), 10) << c.plot;
      // Time histories 1 of axis 2 moves only its last x to the end of the run.
      for (int i = 0; i + 1 < x.Count(); ++i) {
        const double xData = DataX(*plot, x.Get(i));
        // Recovers the logged row from x alone: a time of 0.42 s gives row 42, and so does 342
        // read from column 3.
        const double row = c.xColumn == 0 ? xData / 0.01 : xData - 100.0 * c.xColumn;
        // A row must come out whole, since the plots show logged samples and not values between
        // them. Only then can the rounded row predict y in the next check.
        ASSERT_NEAR(row, std::round(row), 1e-6) << c.plot << " axis " << c.axis << " x " << i;
        ASSERT_NEAR(DataY(*plot, y.Get(i), 600), 100.0 * c.columns[s] + std::round(row), 1e-6)
            << c.plot << " axis " << c.axis << " series " << s << " point " << i;
      }
    }
  }
}

TEST_F(PlotterTest, SeriesNamesColoursAndTitlesFollowTheAxis) {
  SetRawData(experiment, 100);
  Plot first(plotter.TimeHistories1(2, 0, 0, 800, 600));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTitle(), "Vertical Time Histories FoFu/Error/Output");
  EXPECT_EQ(first->GetXLabel(), "time [s]");
  EXPECT_EQ(first->GetYLabel(), "magnitude");
  const char* names[] = {"Forcing Function", "Error", "Output"};
  // Colour channels run up to 65535. Error is pure red and output pure green in these two
  // channels; blue is not compared.
  const int reds[] = {0, 65535, 0};
  const int greens[] = {0, 0, 65535};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(first->GetSeriesAt(s)->GetName(), names[s]);
    EXPECT_EQ(first->GetSeriesAt(s)->GetRed(), reds[s]);
    EXPECT_EQ(first->GetSeriesAt(s)->GetGreen(), greens[s]);
  }
  Plot step(plotter.StepTimeHistories(1, 0, 0, 800, 600));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->GetTitle(), "Horizontal Step Response vs Time");
  EXPECT_EQ(step->GetYLabel(), "amplitude");

  // Must precede the StepPhase call, whose title carries the current step as the run number. Left
  // unset, it reads "run 0", as the step difficulty test expects.
  experiment.GetSystemSettings()->SetCurrentStep(2);
  Plot phase(plotter.StepPhase(2, 0, 0, 800, 600));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetTitle(), "Vertical Step Response: Output vs Output Velocity [run 2 of 3]");
  EXPECT_EQ(phase->GetXLabel(), "Vertical Output");
  EXPECT_EQ(phase->GetYLabel(), "Vertical Velocity Output");
}

TEST_F(PlotterTest, BuildersWithoutTheirInputsReturnNone) {
  // Complete results, used at the end with a plotter that has no experiment, so that the
  // experiment is the one thing lacking there.
  std::unique_ptr<TrvAnalysisResults> responses = Responses({1, 10}, {2, 0.5});
  // The calls are wrapped in lambdas so that each runs inside the loop, where a plot returned by
  // mistake is owned and freed by the temporary Plot.
  std::vector<std::pair<const char*, std::function<TrvPlotDataSet*()>>> cases = {
      {"time histories without raw data",
       [&] { return plotter.TimeHistories1(1, 0, 0, 800, 600); }},
      {"step phase without raw data", [&] { return plotter.StepPhase(1, 0, 0, 800, 600); }},
      {"step difficulty without raw data",
       [&] { return plotter.StepDifficulty(1, 0, 0, 800, 600); }},
      {"PSD of empty results", [&] { return plotter.InputPsd(1, 0, 0, 800, 600); }},
      {"pilot response of empty results", [&] { return plotter.PilotResponse(1, 0, 0, 800, 600); }},
      {"system response of empty results",
       [&] { return plotter.SystemResponse(2, 0, 0, 800, 600); }},
      {"preview without preview data", [&] { return plotter.OpenLoopPreview(0, 0, 800, 600); }},
      {"axis 3", [&] { return plotter.ForcingFunction(3, 0, 0, 800, 600); }},
  };
  for (auto& c : cases) EXPECT_EQ(Plot(c.second()), nullptr) << c.first;

  // With data now logged, the null results pointer must be enough to make the builder give up.
  SetRawData(experiment, 100);
  plotter.SetHorizontalResults(nullptr);
  EXPECT_EQ(Plot(plotter.TimeHistories2(1, 0, 0, 800, 600)), nullptr) << "no results";
  EXPECT_EQ(Plot(plotter.StepDifficulty(1, 0, 0, 800, 600)), nullptr) << "no step results";
  // Logged data loaded from a file may have any width; too few columns must not be read.
  SetRawData(experiment, 100, 5);
  // The results are back, which leaves the table width as the reason for null. Five columns end at
  // index 4, while these plots read columns up to 7 and 11.
  plotter.SetHorizontalResults(&horizontal);
  EXPECT_EQ(Plot(plotter.TimeHistories1(1, 0, 0, 800, 600)), nullptr) << "5 columns";
  EXPECT_EQ(Plot(plotter.StepPhase(1, 0, 0, 800, 600)), nullptr) << "5 columns";

  TrvPlotter bare;
  EXPECT_EQ(Plot(bare.ForcingFunction(1, 0, 0, 800, 600)), nullptr) << "no experiment";
  bare.SetHorizontalResults(responses.get());
  EXPECT_EQ(Plot(bare.PilotResponse(1, 0, 0, 800, 600)), nullptr) << "no experiment";
}

TEST_F(PlotterTest, CrossoverMarkerOnlyAbove1RadPerSecond) {
  struct Case {
    std::vector<double> w, ho;
    bool marker;
  } cases[] = {
      {{1, 10}, {2, 0.5}, true},    // log10 wc = 0.5
      {{0.1, 1}, {2, 0.5}, false},  // crossover at 0.3 rad/s
      {{1, 10}, {4, 2}, false},     // no crossover: -1
  };
  // The magnitudes 2 and 0.5 lie equally far either side of 1 on a log scale, so the crossover
  // falls midway between the log frequencies: about 3.16 rad/s for 1 and 10, about 0.32 for 0.1
  // and 1. With 4 and 2 the magnitude never comes down to 1.
  for (const Case& c : cases) {
    std::unique_ptr<TrvAnalysisResults> results = Responses(c.w, c.ho);
    plotter.SetHorizontalResults(results.get());
    Plot plot(plotter.SystemResponse(1, 0, 0, 800, 600));
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->SeriesCount(), 6);
    EXPECT_EQ(plot->GetMarkerPixels() != nullptr, c.marker) << c.w[0] << " " << c.ho[0];
    if (c.marker) {
      // The marker lies between the pixels of the two sine frequencies.
      const TrvArray& x = *plot->GetSeriesAt(0)->GetXValues();
      EXPECT_GT(plot->GetMarkerPixels()->Get(0), x.Get(0));
      EXPECT_LT(plot->GetMarkerPixels()->Get(0), x.Get(1));
    }
  }
  // The results of the last pass are already destroyed here, so the plotter must not keep their
  // address.
  plotter.SetHorizontalResults(&horizontal);
}

TEST_F(PlotterTest, PilotResponseHasTwoPanesWithErrorValues) {
  std::unique_ptr<TrvAnalysisResults> results = Responses({1, 10}, {2, 0.5});
  plotter.SetVerticalResults(results.get());
  Plot plot(plotter.PilotResponse(2, 0, 0, 800, 600));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetTitle(), "Vertical Pilot Response");
  EXPECT_EQ(plot->GetUpperLabel(), "magnitude");
  EXPECT_EQ(plot->GetLowerLabel(), "phase [deg]");
  ASSERT_EQ(plot->SeriesCount(), 2);
  EXPECT_EQ(plot->GetSeriesAt(0)->GetName(), "Pilot");
  EXPECT_EQ(plot->GetSeriesAt(0)->GetPane(), 0);
  EXPECT_EQ(plot->GetSeriesAt(1)->GetPane(), 1);
  for (int s = 0; s < 2; ++s) {
    // One error value per sine frequency, in the magnitude pane and the phase pane alike.
    ASSERT_NE(plot->GetSeriesAt(s)->GetErrorValues(), nullptr);
    EXPECT_EQ(plot->GetSeriesAt(s)->GetErrorValues()->Count(), 2);
  }
  // Phase -90 degrees lies in the lower pane (rows 300..540 of 600).
  const double row = plot->GetSeriesAt(1)->GetYValues()->Get(0);
  EXPECT_GT(row, 300);
  EXPECT_LT(row, 540);
  plotter.SetVerticalResults(&vertical);
}

// Pixel y of a polyline (x ascending) at pixel x, by linear interpolation.
double CurveAt(const TrvPlotSeries& curve, double pixelX) {
  // Takes the first segment that ends at or after pixelX. Between (100, 200) and (110, 220), pixel
  // 104 gives f = 0.4 and y = 208. Left of the curve the first segment is extended; right of it
  // the last y is returned.
  const TrvArray& x = *curve.GetXValues();
  const TrvArray& y = *curve.GetYValues();
  for (int i = 1; i < x.Count(); ++i) {
    if (pixelX <= x.Get(i)) {
      const double f = (pixelX - x.Get(i - 1)) / (x.Get(i) - x.Get(i - 1));
      return y.Get(i - 1) + f * (y.Get(i) - y.Get(i - 1));
    }
  }
  return y.Get(y.Count() - 1);
}

TEST_F(PlotterTest, PilotResponseFitRunsThroughEveryMeasuredPointOnItsPhaseBranch) {
  // Exact data of a lead-lag subject through the experiment's loop chain; with a 0.5 s delay
  // the phase runs past -360 degrees, so the curve must take the measured phase's branch.
  TrvSubjectFit subject = LeadLag(0.5);
  const std::vector<double> w = {0.6, 1.2, 2.5, 4, 6, 8, 10, 12, 14};
  const int n = static_cast<int>(w.size());
  std::unique_ptr<TrvAnalysisResults> results = ExactResults(subject, w);
  // Guards the premise of the test: the delay alone turns the phase by 14 * 0.5 = 7 rad, about 401
  // degrees, at the last frequency. Without a phase beyond one turn, a curve on the wrong branch
  // could go unnoticed.
  ASSERT_LT(results->GetPilotPhase()->Get(n - 1), -360.0);
  // The analysis keeps the fit with the results; the plot only draws it.
  results->SetSubjectFits(TrvFitSubjectModelsToResults(experiment, *results, 2));
  plotter.SetVerticalResults(results.get());
  // The fits are already stored at this point, so two series show that the switch, not a lack of
  // fits, keeps the curve away.
  EXPECT_EQ(Plot(plotter.PilotResponse(2, 0, 0, 800, 600))->SeriesCount(), 2) << "off by default";
  plotter.SetShowSubjectFit(true);
  Plot plot(plotter.PilotResponse(2, 0, 0, 800, 600));
  // The switch and the results pointer are restored before the assertions, since a failing ASSERT
  // leaves the test at once.
  plotter.SetShowSubjectFit(false);
  plotter.SetVerticalResults(&vertical);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->SeriesCount(), 4);
  EXPECT_EQ(plot->GetSeriesAt(0)->GetName(), "Pilot");
  EXPECT_EQ(plot->GetSeriesAt(2)->GetName(), "Fit");
  for (int pane = 0; pane < 2; ++pane) {
    SCOPED_TRACE(pane == 0 ? "magnitude" : "phase");
    const TrvPlotSeries& measured = *plot->GetSeriesAt(pane);
    // Series 0 and 1 are the measured magnitude and phase, series 2 and 3 the fitted curves in the
    // same order.
    const TrvPlotSeries& curve = *plot->GetSeriesAt(pane + 2);
    EXPECT_EQ(curve.GetPane(), pane);
    EXPECT_FALSE(curve.GetMarkers());
    EXPECT_TRUE(measured.GetMarkers());
    EXPECT_EQ(curve.GetErrorValues(), nullptr);
    EXPECT_GE(curve.GetXValues()->Count(), 50);
    EXPECT_NEAR(curve.GetXValues()->Get(0), measured.GetXValues()->Get(0), 1e-9);
    for (int i = 0; i < n; ++i) {
      const double x = measured.GetXValues()->Get(i);
      // Half a pixel of tolerance covers the straight segments between curve points; a curve one
      // turn off would miss by 360 degrees of the phase axis.
      EXPECT_NEAR(CurveAt(curve, x), measured.GetYValues()->Get(i), 0.5) << w[i] << " rad/s";
    }
  }
}

// Each bin's mark follows its status (filled: variance trusted, open diamond: reliable but
// its variance not trusted, open square: unreliable), the legend explains the marks shown and
// only those, and a fit that is not reliable draws no curve.
TEST_F(PlotterTest, PilotResponseMarksEachBinByItsStatusAndNoCurveWithoutAReliableFit) {
  const std::vector<double> w = {0.6, 1.2, 2.5, 4, 6, 8};
  using S = TrvBinStatus;
  using M = TrvPointMark;
  struct Case {
    std::vector<S> status;
    std::vector<M> marks;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {{S::kTrusted, S::kUnreliable, S::kReliable, S::kTrusted, S::kUnmeasurable, S::kReliable},
       {M::kFilledSquare, M::kOpenSquare, M::kOpenDiamond, M::kFilledSquare, M::kOpenSquare,
        M::kOpenDiamond},
       {"S/N >= 10", "S/N 1 to 10", "S/N < 1"}},
      // An unmeasurable bin is left out of the legend: it is no estimate at all.
      {{S::kReliable, S::kReliable, S::kReliable, S::kReliable, S::kUnmeasurable, S::kReliable},
       {M::kOpenDiamond, M::kOpenDiamond, M::kOpenDiamond, M::kOpenDiamond, M::kOpenSquare,
        M::kOpenDiamond},
       {"S/N 1 to 10"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TrvAnalysisResults> results =
        PilotResults(w, [](double, int i) { return std::complex<double>(2.0, -0.1 * i); });
    results->SetBinStatus(c.status);
    TrvSubjectFits fits;  // none reliable
    fits.models[2].problem = "the standard error of K exceeds its value";
    results->SetSubjectFits(fits);
    plotter.SetVerticalResults(results.get());
    plotter.SetShowSubjectFit(true);
    Plot plot(plotter.PilotResponse(2, 0, 0, 800, 600));
    plotter.SetShowSubjectFit(false);
    plotter.SetVerticalResults(&vertical);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->SeriesCount(), 2) << "a fit that is not reliable draws no curve";
    for (int pane = 0; pane < 2; ++pane) {
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(plot->GetSeriesAt(pane)->GetPointMark(i), c.marks[i]) << pane << " " << i;
      }
    }
    std::vector<std::string> captions;
    for (const TrvMarkCaption& caption : plot->GetMarkCaptions()) captions.push_back(caption.text);
    EXPECT_EQ(captions, c.captions);
  }
}

TEST_F(PlotterTest, ARunawayPhaseDoesNotStretchThePhaseAxis) {
  // A subject with a long delay: the fitted curve's phase runs to about -2400 degrees over
  // the measured band.
  TrvSubjectFit subject = LeadLag(0.9);
  std::vector<double> w;
  // Geometric spacing: 21 frequencies from 0.5 to about 43.4 rad/s. At the last one the delay
  // alone gives 43.4 * 0.9 = 39 rad, more than six turns.
  for (double f = 0.5; f <= 45.0; f *= 1.25) w.push_back(f);
  std::unique_ptr<TrvAnalysisResults> results = ExactResults(subject, w);
  // The fit is written by hand instead of computed: the exact subject is marked ok, stored under
  // its model and named as the chosen one, so the test does not depend on the fitter.
  subject.ok = true;
  TrvSubjectFits fits;
  fits.models[static_cast<int>(TrvSubjectModel::kLeadLag)] = subject;
  fits.chosen = static_cast<int>(TrvSubjectModel::kLeadLag);
  results->SetSubjectFits(fits);
  plotter.SetVerticalResults(results.get());
  plotter.SetShowSubjectFit(true);
  Plot plot(plotter.PilotResponse(2, 0, 0, 800, 600));
  plotter.SetShowSubjectFit(false);
  plotter.SetVerticalResults(&vertical);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->SeriesCount(), 4) << "no fitted curve";
  const TrvArray& ticks = *plot->GetLowerTicks();
  ASSERT_GT(ticks.Count(), 1);
  // Every phase is shown by whole turns inside -540..180 degrees, the axis no wider.
  EXPECT_GE(ticks.Get(0), -630.0);
  // The end ticks may lie up to 90 degrees outside the -540 to 180 band, which leaves room for
  // rounding the axis to whole ticks.
  EXPECT_LE(ticks.Get(ticks.Count() - 1), 270.0);
}

TEST(PlotterPsd, SpectrumOf1024PointsGives512PointsFromTheFirstBin) {
  TrvList spectrum;
  // X[k] = k + i gives |X[k]|^2 = k^2 + 1, a different value in every bin, so a shift by one bin
  // would show.
  for (int k = 0; k < 1024; ++k) spectrum.Add(new TrvComplex(k, 1));
  std::unique_ptr<TrvPlotSeries> psd(TrvPlotter::PsdSeries(spectrum, 0.02));
  ASSERT_NE(psd, nullptr);
  ASSERT_EQ(psd->GetXValues()->Count(), 512);
  // Point i belongs to bin i + 1, as the constant bin 0 is left out. The first frequency is 2 pi /
  // 20.48, about 0.307 rad/s, and the last, bin 512, is pi / 0.02, about 157 rad/s.
  EXPECT_DOUBLE_EQ(psd->GetXValues()->Get(0), 2 * M_PI / (1024 * 0.02));
  EXPECT_DOUBLE_EQ(psd->GetYValues()->Get(0), (1.0 + 1.0) / 512);  // |X[1]|^2 / (N/2)
  EXPECT_DOUBLE_EQ(psd->GetXValues()->Get(511), 2 * M_PI * 512 / (1024 * 0.02));
  EXPECT_DOUBLE_EQ(psd->GetYValues()->Get(511), (512.0 * 512 + 1) / 512);
  // A sample time of zero gives no frequency axis, so the result is null and there is nothing to
  // free.
  EXPECT_EQ(TrvPlotter::PsdSeries(spectrum, 0.0), nullptr);
}

TEST_F(PlotterTest, StepDifficultiesArePlottedInRecordedOrder) {
  SetRawData(experiment, 10);
  TrvOutputSettings* output = experiment.GetOutputSettings();
  // None of the three arguments rises or falls steadily over the results (2, 1, 3; then 1, 3, 2;
  // then 3.1, 1.8, 2.6), so sorting by any of them would break the expected order. The third is
  // the time, plotted along x.
  output->AddStepResult(TrvStepResult(2.0, 1.0, 3.1));
  output->AddStepResult(TrvStepResult(1.0, 3.0, 1.8));
  output->AddStepResult(TrvStepResult(3.0, 2.0, 2.6));
  Plot plot(plotter.StepDifficulty(1, 0, 0, 800, 600));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetTitle(), "Horizontal Step Response: Time vs Difficulty Index [run 0 of 3]");
  const TrvArray& x = *plot->GetSeriesAt(0)->GetXValues();
  const TrvArray& y = *plot->GetSeriesAt(0)->GetYValues();
  ASSERT_EQ(x.Count(), 3);
  EXPECT_NEAR(DataX(*plot, x.Get(0)), 3.1, 1e-9);
  EXPECT_NEAR(DataX(*plot, x.Get(1)), 1.8, 1e-9);
  EXPECT_NEAR(DataX(*plot, x.Get(2)), 2.6, 1e-9);
  EXPECT_LT(y.Get(2), y.Get(0));  // difficulty 3 drawn above 2 (rows grow downwards)
}

TEST_F(PlotterTest, ForcingFunctionsHaveOnePointPerPlotColumn) {
  // No data is logged in this test: the forcing function plots need only the experiment settings.
  Plot one(plotter.ForcingFunction(2, 0, 0, 800, 600));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetTitle(), "Vertical Forcing Function vs Time");
  EXPECT_EQ(one->GetSeriesAt(0)->GetName(), "Vertical FoFu");
  // The plot area is 240 pixels narrower than the 800 asked for; one point of slack allows for
  // counting both edges.
  EXPECT_NEAR(one->GetSeriesAt(0)->GetXValues()->Count(), 800 - 240, 1);
  Plot both(plotter.BothForcingFunctions(0, 0, 800, 600));
  ASSERT_NE(both, nullptr);
  ASSERT_EQ(both->SeriesCount(), 2);
  EXPECT_EQ(both->GetSeriesAt(1)->GetName(), "Vertical FoFu");
  EXPECT_EQ(both->GetSeriesAt(1)->GetRed(), 65535);
}

}  // namespace
