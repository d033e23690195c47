// Time-domain plots: time histories, forcing functions and the step-response plots.
#include "analysis/plotter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/plot_data_set.h"
#include "analysis/plot_scaling.h"
#include "analysis/plot_series.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "signals/function_sine_sum.h"
#include "signals/sine_column.h"

namespace {

// Turns the logged frame table, the sine tables or the step results of one experiment into data
// sets that are ready to draw. Every builder takes the same path: check the axis and the source
// data, fill series with data values, add them to a data set, then scale it. Scaling replaces the
// values by pixel positions, so all series must be in the set before it runs and the result fits
// only the area size it was built for. The builders share the plotter's experiment, margin and
// per-axis results and change none of them. The caller owns the returned data set, and null means
// there is nothing to draw.
const int kBlue[] = {0, 0, 65535};
const int kRed[] = {65535, 0, 0};

// colour points to three components in the order red, green, blue. The series stays in a
// unique_ptr until a data set takes it over, so an early return frees it.
std::unique_ptr<TrvPlotSeries> NewSeries(const std::string& name, const int* colour) {
  std::unique_ptr<TrvPlotSeries> series(new TrvPlotSeries());
  series->SetName(name);
  series->SetColour(colour[0], colour[1], colour[2]);
  return series;
}

// Any number other than 1 gives "Vertical", so a wrong axis has to be turned away before the text
// is built.
const char* AxisWord(int axis) {
  return axis == 1 ? "Horizontal" : "Vertical";
}

// Rows of a table drawn as `points` points: one every rows/points + 1 rows, the last row
// repeated once the step runs past the end. At most one point per pixel column keeps a
// redraw cheap whatever the length of the run.
std::vector<int> DecimatedRows(int rows, int points) {
  // Both rows and points must be at least 1: points is a divisor, and rows - 1 must be a valid
  // index. The callers check this first.
  std::vector<int> out(static_cast<std::size_t>(points));
  // The step is a real number above 1, so the rows run out before the points do. With 1000 rows
  // and 400 points it is 3.5: point 285 takes row 997 (997.5 cut off), point 286 would be at 1001,
  // and from there on every point repeats row 999.
  const double step = static_cast<double>(rows) / points + 1.0;
  for (int i = 0; i < points; ++i) {
    const double at = i * step;
    out[static_cast<std::size_t>(i)] = at >= rows ? rows - 1 : static_cast<int>(at);
  }
  return out;
}

// Returns a new array that the caller must hand to a series or delete. Each entry of rows must be
// a valid row of the table, which DecimatedRows ensures when given that table's row count.
TrvArray* Column(const TrvMatrix& table, int column, const std::vector<int>& rows) {
  TrvArray* out = new TrvArray(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out->At(static_cast<int>(i)) = table.At(rows[i], column);
  }
  return out;
}

// Logged data usable by a time plot: present, valid, with rows and the columns it reads.
const TrvMatrix* UsableRawData(const TrvExperimentSettings* experiment, int highestColumn) {
  if (experiment == nullptr) return nullptr;
  const TrvMatrix* raw = experiment->GetOutputSettings()->GetRawData();
  // Columns count from 0, so reading highestColumn takes at least highestColumn + 1 of them. An
  // empty table is refused here because DecimatedRows would otherwise yield row -1.
  if (raw == nullptr || !raw->IsValid() || raw->Rows() < 1 || raw->Cols() <= highestColumn) {
    return nullptr;
  }
  return raw;
}

// Dereferences the experiment's system settings unchecked; both callers have made sure of the
// experiment before they get here.
std::string StepRunText(const TrvExperimentSettings& experiment) {
  const TrvSystemSettings* system = experiment.GetSystemSettings();
  return " [run " + std::to_string(system->GetCurrentStep()) + " of " +
         std::to_string(system->GetStepRepeats()) + "]";
}

}  // namespace

TrvPlotter::~TrvPlotter() = default;

TrvAnalysisResults* TrvPlotter::GetResults(int axis) const {
  if (axis == 1) return horizontal_;
  if (axis == 2) return vertical_;
  return nullptr;
}

// Adds the plotter's own margin to the caller's rectangle, so every picture of one plotter is laid
// out with the same margin.
TrvPlotArea TrvPlotter::Area(int left, int top, int width, int height) const {
  TrvPlotArea area;
  area.left = left;
  area.top = top;
  area.width = width;
  area.height = height;
  area.margin = margin_;
  return area;
}

// Shared builder of the time-history plots: one series per entry of columns, all over the same
// decimated rows. names holds count texts and colours 3 * count components. count must be at least
// 1, since the first series is what takes ownership of the time array.
TrvPlotDataSet* TrvPlotter::TimeHistories(int axis, const int* columns, const char* const* names,
                                          const int* colours, int count, bool firstPlot,
                                          const TrvPlotArea& area) const {
  // The axis must have analysis results, although the curves themselves are read from the logged
  // data only.
  if ((axis != 1 && axis != 2) || GetResults(axis) == nullptr || area.width < 1) return nullptr;
  int highest = 0;
  // One check against the highest column covers all the columns read below.
  for (int s = 0; s < count; ++s) highest = std::max(highest, columns[s]);
  const TrvMatrix* raw = UsableRawData(experiment_, highest);
  if (raw == nullptr) return nullptr;

  const int rowCount = raw->Rows();
  // Horizontal first plots get no more points than there are rows. With 300 rows on 800 pixels
  // that is 300 points at a step of 2: rows 0, 2 to 298, then row 299 for the remaining 150. The
  // other plots use one point per pixel of width even when rows are fewer.
  const int points = (firstPlot && axis == 1) ? std::min(area.width, rowCount) : area.width;
  const std::vector<int> rows = DecimatedRows(rowCount, points);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  TrvArray* time = Column(*raw, TrvFrameColumn::kTime, rows);
  // The last point falls short of the last row when rows exceed points * (points - 1): 10 points
  // over 1000 rows end at row 909. Setting its time to that of the last row lets the time axis
  // reach the end of the run.
  if (firstPlot && axis == 2) time->At(points - 1) = raw->At(rowCount - 1, TrvFrameColumn::kTime);
  for (int s = 0; s < count; ++s) {
    std::unique_ptr<TrvPlotSeries> series = NewSeries(names[s], colours + 3 * s);
    // The first series owns time itself and the others own copies, because each series destroys
    // its x array and scaling rewrites it in place. A shared array would be converted and freed
    // more than once.
    series->SetXValues(s == 0 ? time : time->Copy());
    series->SetYValues(Column(*raw, columns[s], rows));
    plot->AddSeries(series.release());
  }
  TrvScaleLinear(*plot, area);
  plot->SetXLabel("time [s]");
  plot->SetYLabel("magnitude");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::TimeHistories1(int axis, int left, int top, int width,
                                           int height) const {
  using C = TrvFrameColumn::Index;
  static const int kColumns[2][3] = {{C::kForcingX, C::kErrorX, C::kOutputX},
                                     {C::kForcingY, C::kErrorY, C::kOutputY}};
  static const char* const kNames[] = {"Forcing Function", "Error", "Output"};
  static const int kColours[] = {0, 0, 65535, 65535, 0, 0, 0, 65535, 0};
  // Must come before kColumns is indexed with axis - 1; the same check inside TimeHistories would
  // be too late.
  if (axis != 1 && axis != 2) return nullptr;
  TrvPlotDataSet* plot = TimeHistories(axis, kColumns[axis - 1], kNames, kColours, 3, true,
                                       Area(left, top, width, height));
  if (plot != nullptr) {
    plot->SetTitle(std::string(AxisWord(axis)) + " Time Histories FoFu/Error/Output");
  }
  return plot;
}

TrvPlotDataSet* TrvPlotter::TimeHistories2(int axis, int left, int top, int width,
                                           int height) const {
  using C = TrvFrameColumn::Index;
  static const int kColumns[2][2] = {{C::kErrorX, C::kInputX}, {C::kErrorY, C::kInputY}};
  static const char* const kNames[] = {"Error", "Input"};
  static const int kColours[] = {65535, 0, 0, 0, 65535, 0};
  if (axis != 1 && axis != 2) return nullptr;
  TrvPlotDataSet* plot = TimeHistories(axis, kColumns[axis - 1], kNames, kColours, 2, false,
                                       Area(left, top, width, height));
  if (plot != nullptr) plot->SetTitle(std::string(AxisWord(axis)) + " Time Histories Error/Input");
  return plot;
}

TrvPlotDataSet* TrvPlotter::StepTimeHistories(int axis, int left, int top, int width,
                                              int height) const {
  // The same curves as the first time-history plot. Scaling does not depend on the texts, so they
  // can be replaced afterwards.
  TrvPlotDataSet* plot = TimeHistories1(axis, left, top, width, height);
  if (plot != nullptr) {
    plot->SetTitle(std::string(AxisWord(axis)) + " Step Response vs Time");
    plot->SetXLabel("time [s]");
    plot->SetYLabel("amplitude");
  }
  return plot;
}

TrvPlotSeries* TrvPlotter::ForcingSeries(int axis, const TrvPlotArea& area) const {
  if (experiment_ == nullptr || (axis != 1 && axis != 2)) return nullptr;
  // Axes count from 1 here, sine tables from 0.
  return SineSumSeries(experiment_->GetForcingFunctionSettings()->GetSineTable(axis - 1), area);
}

// Samples the sum of sines over the whole experiment time. The series comes back without its name
// and colour and belongs to the caller; null means the table or the duration is unusable.
TrvPlotSeries* TrvPlotter::SineSumSeries(const TrvMatrix* table, const TrvPlotArea& area) const {
  if (experiment_ == nullptr) return nullptr;
  const double duration = experiment_->GetGeneralSettings()->GetExperimentTime();
  if (table == nullptr || !table->IsValid() || table->Cols() != TrvSineColumn::kCount)
    return nullptr;
  // Written as a negated comparison so that a NaN duration is refused as well.
  if (!(duration > 0.0) || !std::isfinite(duration)) return nullptr;
  TrvFunctionSineSum sines;
  sines.SetFromMatrix(*table);
  // One sample per pixel column of the plot area; areas narrower than the margins still
  // get a curve rather than a backwards step.
  sines.SetStep(duration / std::max(area.PlotWidth(), 2));
  TrvArray* times = nullptr;
  // Allocates the times along with the values; the series takes over both arrays.
  TrvArray* values = sines.EvaluateRange(0.0, duration, times);
  std::unique_ptr<TrvPlotSeries> series(new TrvPlotSeries());
  series->SetXValues(times);
  series->SetYValues(values);
  return series.release();
}

TrvPlotDataSet* TrvPlotter::ForcingFunction(int axis, int left, int top, int width,
                                            int height) const {
  const TrvPlotArea area = Area(left, top, width, height);
  return ForcingPlot(axis, ForcingSeries(axis, area), area);
}

TrvPlotDataSet* TrvPlotter::PreviewForcingFunction(int axis, int left, int top, int width,
                                                   int height) const {
  if (experiment_ == nullptr || (axis != 1 && axis != 2)) return nullptr;
  const TrvPlotArea area = Area(left, top, width, height);
  // Without an editor's table (a file loaded for printing) the axis's own table stands in.
  const TrvMatrix* table = experiment_->GetPreviewTable();
  if (table == nullptr) return ForcingFunction(axis, left, top, width, height);
  // The preview table is used for either axis, which then decides only the wording of the name and
  // title.
  return ForcingPlot(axis, SineSumSeries(table, area), area);
}

// Takes ownership of series and passes null through as null, so callers can hand over a series
// builder's result unchecked.
TrvPlotDataSet* TrvPlotter::ForcingPlot(int axis, TrvPlotSeries* series,
                                        const TrvPlotArea& area) const {
  if (series == nullptr) return nullptr;
  series->SetName(std::string(AxisWord(axis)) + " FoFu");
  series->SetColour(kBlue[0], kBlue[1], kBlue[2]);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(series);
  TrvScaleLinear(*plot, area);
  plot->SetTitle(std::string(AxisWord(axis)) + " Forcing Function vs Time");
  plot->SetXLabel("time [s]");
  plot->SetYLabel("amplitude");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::BothForcingFunctions(int left, int top, int width, int height) const {
  const TrvPlotArea area = Area(left, top, width, height);
  // Held in unique_ptrs so that the series that was built is freed when the other axis has none.
  // Both go into one data set and thus share the same axes.
  std::unique_ptr<TrvPlotSeries> horizontal(ForcingSeries(1, area));
  std::unique_ptr<TrvPlotSeries> vertical(ForcingSeries(2, area));
  if (horizontal == nullptr || vertical == nullptr) return nullptr;
  horizontal->SetName("Horizontal FoFu");
  horizontal->SetColour(kBlue[0], kBlue[1], kBlue[2]);
  vertical->SetName("Vertical FoFu");
  vertical->SetColour(kRed[0], kRed[1], kRed[2]);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(horizontal.release());
  plot->AddSeries(vertical.release());
  TrvScaleLinear(*plot, area);
  plot->SetTitle("Horizontal & Vertical Forcing Function vs Time");
  plot->SetXLabel("time [s]");
  plot->SetYLabel("amplitude");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::StepPhase(int axis, int left, int top, int width, int height) const {
  if ((axis != 1 && axis != 2) || width < 1) return nullptr;
  const int xColumn = axis == 1 ? TrvFrameColumn::kOutputX : TrvFrameColumn::kOutputY;
  const int yColumn =
      axis == 1 ? TrvFrameColumn::kOutputVelocityX : TrvFrameColumn::kOutputVelocityY;
  // Only the velocity column is checked, which relies on it lying to the right of the output
  // column.
  const TrvMatrix* raw = UsableRawData(experiment_, yColumn);
  if (raw == nullptr) return nullptr;
  const TrvPlotArea area = Area(left, top, width, height);
  const std::vector<int> rows = DecimatedRows(raw->Rows(), width);
  std::unique_ptr<TrvPlotSeries> series = NewSeries("Phase Plot", kRed);
  series->SetXValues(Column(*raw, xColumn, rows));
  series->SetYValues(Column(*raw, yColumn, rows));
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(series.release());
  // Without a usable range the values are still data, not pixels, so the plot is dropped along
  // with its series.
  if (!TrvScaleSymmetric(*plot, area, true)) return nullptr;
  const std::string word = AxisWord(axis);
  plot->SetTitle(word + " Step Response: Output vs Output Velocity" + StepRunText(*experiment_));
  plot->SetXLabel(word + " Output");
  plot->SetYLabel(word + " Velocity Output");
  return plot.release();
}

TrvPlotDataSet* TrvPlotter::StepDifficulty(int axis, int left, int top, int width,
                                           int height) const {
  if ((axis != 1 && axis != 2) || experiment_ == nullptr) return nullptr;
  // Only the presence of logged data matters here; the points come from the step results.
  if (experiment_->GetOutputSettings()->GetRawData() == nullptr) return nullptr;
  const std::vector<TrvStepResult>& steps = experiment_->GetOutputSettings()->GetStepResults();
  // Without a finished step there is nothing to plot and no range to scale.
  if (steps.empty()) return nullptr;
  const int count = static_cast<int>(steps.size());
  std::unique_ptr<TrvPlotSeries> series = NewSeries("Difficulty", kRed);
  TrvArray* x = new TrvArray(count);
  TrvArray* y = new TrvArray(count);
  for (int i = 0; i < count; ++i) {
    x->At(i) = steps[static_cast<std::size_t>(i)].time;
    y->At(i) = axis == 1 ? steps[static_cast<std::size_t>(i)].horizontalDifficulty
                         : steps[static_cast<std::size_t>(i)].verticalDifficulty;
  }
  series->SetXValues(x);
  series->SetYValues(y);
  std::unique_ptr<TrvPlotDataSet> plot(new TrvPlotDataSet());
  plot->AddSeries(series.release());
  // Only the difficulty axis is made symmetric about 0, unlike the phase plot, where both are.
  TrvScaleSymmetric(*plot, Area(left, top, width, height), false);
  plot->SetTitle(std::string(AxisWord(axis)) + " Step Response: Time vs Difficulty Index" +
                 StepRunText(*experiment_));
  plot->SetXLabel("Step Time");
  plot->SetYLabel("Difficulty Score");
  return plot.release();
}
