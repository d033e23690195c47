/*
 * Turns an experiment's settings and the results held by an analysis engine into the text, CSV
 * lines and exit code of the commands. Nothing is analysed here, so the caller must run the engine
 * before asking for the analysis text, the CSV rows or the problem text. The readable table and
 * the CSV rows both go through TableRow, which fixes the column order, and both leave out sines
 * that are not measurable. TrvCliAnalysisProblem decides whether there was anything to show, and
 * TrvCliFinishRun turns its answer into the exit code. Reports go to out and warnings to err, so
 * redirected output stays free of warnings.
 */
#include "cli/report.h"

#include <cmath>
#include <iomanip>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/run_timing.h"
#include "analysis/saturation.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "numerics/owned_matrix.h"
#include "signals/sine_column.h"

// The 15 names follow the order in which TrvCliCsvRows fills a row: the axis, the 12 table
// columns, then the two flags. The per-bin table splits this text at its commas, so a name must
// not contain one.
const char kTrvCliCsvHeader[] =
    "axis,omega,hp_mag,hp_deg,ho_mag,ho_deg,hc_mag,hc_deg,bias_mag,bias_deg,gain_variance,"
    "phase_variance,snr,reliable,trusted";

namespace {

// Omega plus the 11 arrays gathered in TableRow. A new column must be added to the titles, that
// array list, the CSV header and, if it moves the last three columns, the index in HasMarker.
const int kTableColumns = 12;
const char* const kTableTitles[kTableColumns] = {"omega",    "|Hp|",     "phase Hp",  "|Ho|",
                                                 "phase Ho", "|Hc|",     "phase Hc",  "|bias|",
                                                 "ph bias",  "gain var", "phase var", "S/N"};

// Forcing sines the sample time cannot resolve: they are left out of the table (and the fit).
int UnmeasurableSines(const TrvAnalysisResults& results) {
  int count = 0;
  for (TrvBinStatus status : results.GetBinStatus()) {
    if (status == TrvBinStatus::kUnmeasurable) ++count;
  }
  return count;
}

// No "nan", "inf" or "-0" reaches a reader.
std::string Number(double value) {
  return TrvCliNumber(value);
}

// Columns of the frequency table (after omega) whose documented marker for "no estimate" is
// -1: the gain and phase variances and the signal-to-noise ratio.
bool HasMarker(int column) {
  // Counts with omega as column 0, so 9, 10 and 11 are the gain variance, the phase variance and
  // the signal-to-noise ratio.
  return column >= 9;
}

// A cell of the frequency table: a value that could not be computed is -1 in the columns
// that document that marker, else "none".
std::string Cell(double value, int column, int digits) {
  if (!std::isfinite(value)) return HasMarker(column) ? "-1" : "none";
  // Negative zero compares equal to 0.0, so this replaces it with plain zero and no "-0" is
  // printed.
  return TrvFormatDouble(value == 0.0 ? 0.0 : value, digits);
}

const char* AxisName(int axis) {
  // Axis codes are 1 and 2 here; a value other than 1 is named vertical.
  return axis == 1 ? "horizontal" : "vertical";
}

// "a0 a1 ...; b0 b1 ..." in ascending powers, as typed into the editors.
std::string Coefficients(const TrvMatrix* table) {
  // Both coefficient rows are needed, so a table with a single row counts as none; rows after the
  // second are ignored.
  if (table == nullptr || table->Rows() < 2) return "(none)";
  std::string text;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < table->Cols(); ++c) {
      if (c > 0) text += " ";
      text += Number(table->At(r, c));
    }
    // The separator follows the first row only: a 2x3 table gives three numbers, "; ", then three
    // more.
    if (r == 0) text += "; ";
  }
  return text;
}

void Setting(std::ostream& out, const std::string& name, const std::string& value) {
  // The width applies to the label with its colon and is then reset, so the value is printed
  // unpadded. std::left stays set on the stream. A label is never cut, so one of 22 characters or
  // more would run into its value.
  out << std::left << std::setw(22) << (name + ":") << value << "\n";
}

// "12 sines, 0.15 .. 20.1 rad/s": the count and frequency span of a sine table, or "none".
std::string ForcingLine(const TrvMatrix* sines) {
  // The column test comes before the reads below, which would otherwise go past the end of a table
  // too narrow to hold frequencies.
  if (sines == nullptr || sines->Rows() == 0 || sines->Cols() <= TrvSineColumn::kFrequency) {
    return "none";
  }
  // The span is read from the first and last rows, not searched for, so it relies on the sines
  // being stored in ascending frequency.
  return std::to_string(sines->Rows()) + " sines, " +
         Number(sines->At(0, TrvSineColumn::kFrequency)) + " .. " +
         Number(sines->At(sines->Rows() - 1, TrvSineColumn::kFrequency)) + " rad/s";
}

// Row i of the frequency table from the results; false when an array is missing or short.
bool TableRow(const TrvAnalysisResults& r, int i, double row[kTableColumns]) {
  const TrvMatrix* sines = r.GetForcingSines();
  // The order here must match kTableTitles and kTrvCliCsvHeader after omega: array c lands in
  // row[c + 1], so the pilot magnitude is column 1 and the signal-to-noise ratio column 11.
  const TrvArray* arrays[kTableColumns - 1] = {
      r.GetPilotMagnitude(), r.GetPilotPhase(),          r.GetOpenLoopMagnitude(),
      r.GetOpenLoopPhase(),  r.GetClosedLoopMagnitude(), r.GetClosedLoopPhase(),
      r.GetBiasMagnitude(),  r.GetBiasPhase(),           r.GetGainVariance(),
      r.GetPhaseVariance(),  r.GetSignalToNoise()};
  if (sines == nullptr || i >= sines->Rows() || sines->Cols() <= TrvSineColumn::kFrequency)
    return false;
  row[0] = sines->At(i, TrvSineColumn::kFrequency);
  for (int c = 0; c < kTableColumns - 1; ++c) {
    // Leaves the row partly filled on failure, so callers must not read it after a false return.
    if (arrays[c] == nullptr || i >= arrays[c]->Count()) return false;
    row[c + 1] = arrays[c]->Get(i);
  }
  return true;
}

// The has... question is asked before the getter, so an axis without results comes back as
// nullptr, which the callers take as "no describing function".
const TrvAnalysisResults* Results(const TrvAnalysisEngine& engine, int axis) {
  if (axis == 1) return engine.hasHorizontalResults() ? engine.getHorizontalResults() : nullptr;
  return engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr;
}

// A missing sine table counts as zero sines, so the row loops simply do not run.
int SineCount(const TrvAnalysisResults& results) {
  const TrvMatrix* sines = results.GetForcingSines();
  return sines == nullptr ? 0 : sines->Rows();
}

// Prints mean, standard deviation and rms of the three signals for one axis. The tables hold both
// axes side by side, one column per axis.
void PrintStatistics(const TrvAnalysisEngine& engine, int axis, std::ostream& out) {
  struct Line {
    const char* name;
    TrvOwnedMatrix table;
  };
  const Line lines[3] = {{"error", TrvOwnedMatrix(engine.getErrorStatistics())},
                         {"input", TrvOwnedMatrix(engine.getInputStatistics())},
                         {"input velocity", TrvOwnedMatrix(engine.getInputVelocityStatistics())}};
  out << "  " << std::left << std::setw(16) << "statistics" << std::setw(14) << "mean"
      << std::setw(14) << "std"
      << "rms\n";
  for (const Line& line : lines) {
    // A table is read only in the expected shape: rows 0 to 2 are mean, std and rms, columns 0 and
    // 1 the axes. A signal whose table has another shape is left out without a message.
    if (line.table->IsValid() && line.table->Rows() == 3 && line.table->Cols() == 2) {
      // Axis codes start at 1 and columns at 0, so vertical (2) reads column 1.
      const int c = axis - 1;
      out << "  " << std::setw(16) << line.name << std::setw(14) << Number(line.table->At(0, c))
          << std::setw(14) << Number(line.table->At(1, c)) << Number(line.table->At(2, c)) << "\n";
    }
  }
}

}  // namespace

// The settings sections are used without a null test, so the experiment must have all five. Raw
// data is the exception: it may be missing and is tested below.
void TrvCliPrintInfo(const TrvExperimentSettings& experiment, std::ostream& out,
                     std::ostream& err) {
  const TrvGeneralSettings* g = experiment.GetGeneralSettings();
  const TrvSystemSettings* s = experiment.GetSystemSettings();
  const TrvInputSettings* in = experiment.GetInputSettings();
  const TrvForcingFunctionSettings* f = experiment.GetForcingFunctionSettings();
  const TrvOutputSettings* o = experiment.GetOutputSettings();
  out << experiment.Summary() << "\n";
  Setting(out, "experiment", g->GetExperimentName());
  Setting(out, "subject", g->GetSubjectName());
  Setting(out, "task",
          std::to_string(g->GetTaskType()) + " (" + TrvTaskName(g->GetTaskType()) + ")");
  const int dimension = g->GetDimension();
  const std::string axes = TrvDimensionName(dimension);
  // A dimension code without a name is shown as its number instead of a blank.
  Setting(out, "axes", axes.empty() ? std::to_string(dimension) : axes);
  Setting(out, "experiment time", Number(g->GetExperimentTime()) + " s");
  const double dt = g->GetSampleTime();
  // The frequency is derived from the stored sample time: 0.01 s gives 100 Hz.
  Setting(out, "system frequency", Number(1.0 / dt) + " Hz (sample time " + Number(dt) + " s)");
  std::string window = "window at the start";
  // LogsLastSamples tells what the run really does, while GetMeasurementWindow is the stored
  // choice. They differ when the end window is chosen for a step task, and the text then says the
  // choice has no effect.
  if (g->LogsLastSamples()) {
    window = "window at the end, after a " + Number(g->GetRunInTime()) + " s run-in";
  } else if (g->GetMeasurementWindow() == kTrvWindowAtEnd) {
    window += " (a step task ignores the window at the end)";
  }
  Setting(out, "measurement",
          std::to_string(g->GetSampleCount()) + " samples, " + Number(g->GetMeasurementTime()) +
              " s, " + window);
  if (g->GetPreviewTime() > 0.0) {
    Setting(out, "preview",
            Number(g->GetPreviewTime()) + " s ahead" +
                (g->ShowsPreview() ? "" : " (only a pursuit task shows it)"));
  }
  // The dimension is a set of bits, so an experiment with both axes passes this test and the
  // vertical one and prints both systems.
  if (dimension & TrvDimension::kHorizontal) {
    Setting(out, "horizontal system", Coefficients(s->GetHorizontalSystem()));
  }
  if (dimension & TrvDimension::kVertical) {
    Setting(out, "vertical system", Coefficients(s->GetVerticalSystem()));
  }
  const int device = g->GetInputDevice();
  Setting(out, "input device",
          std::string(TrvDeviceName(device)) + ", gain " + Number(TrvDeviceGain(*in, device)) +
              ", filter " + Coefficients(TrvDeviceFilter(*in, device)));
  Setting(out, "input delay", Number(in->GetInputDelay()) + " s");
  // The axis counts from 0 in this loop, unlike the codes 1 and 2 used elsewhere in these
  // functions: 0 tests bit 1 (horizontal) and 1 tests bit 2 (vertical).
  for (int axis = 0; axis < 2; ++axis) {
    if ((dimension & (1 << axis)) == 0) continue;
    Setting(out, std::string(axis == 0 ? "horizontal" : "vertical") + " forcing",
            ForcingLine(f->GetSineTable(axis)));
  }
  Setting(out, "averaging",
          std::string(g->GetAverageRuns() ? "on" : "off") + ", runs in data " +
              std::to_string(g->GetRunCount()));
  const TrvMatrix* raw = o->GetRawData();
  Setting(out, "logged data", raw == nullptr ? "none" : std::to_string(raw->Rows()) + " rows");
  if (raw != nullptr) TrvCliPrintTiming(experiment, out, err);
  if (TrvIsStepTask(experiment)) {
    Setting(out, "step runs",
            std::to_string(s->GetCurrentStep()) + " of " + std::to_string(s->GetStepRepeats()) +
                ", " + std::to_string(o->GetStepResultCount()) + " results");
  }
}

void TrvCliPrintTiming(const TrvExperimentSettings& experiment, std::ostream& out,
                       std::ostream& err) {
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  if (raw == nullptr) return;
  // Compares the logged data with the nominal sample time. The timing line is printed for good and
  // bad timing alike; a warning is added on err when there is one.
  const TrvRunTiming timing =
      TrvComputeRunTiming(*raw, experiment.GetGeneralSettings()->GetSampleTime());
  out << TrvRunTimingLine(timing) << "\n";
  const std::string warning = TrvRunTimingWarning(timing);
  if (!warning.empty()) err << warning << "\n";
}

void TrvCliPrintSaturation(const TrvExperimentSettings& experiment, std::ostream& out,
                           std::ostream& err) {
  // Only a window that has a describing function can be misled by the limit.
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  // The null test must stay first because the row count is read right after it.
  if (raw == nullptr || raw->Rows() < kTrvMinimumAnalysedSamples || TrvIsStepTask(experiment)) {
    return;
  }
  for (int axis : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    const TrvSaturation saturation = TrvCountSaturation(experiment, axis);
    out << TrvSaturationLine(saturation, experiment, axis) << "\n";
    const std::string warning = TrvSaturationWarning(saturation, axis);
    if (!warning.empty()) err << warning << "\n";
  }
}

void TrvCliPrintAnalysis(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                         std::ostream& out) {
  const TrvOutputSettings* o = experiment.GetOutputSettings();
  const bool stepTask = TrvIsStepTask(experiment);
  // This list picks the axes reported below and also the difficulties shown per step result, so
  // both parts agree on which axes are in use.
  const std::vector<int> axes = TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension());
  for (int axis : axes) {
    out << "== " << AxisName(axis) << " axis\n";
    const TrvAnalysisResults* results = Results(engine, axis);
    // A step task's forcing column is constant, so its score divides by a zero variance; and
    // a run without results has nothing to score against.
    if (!stepTask && results != nullptr) {
      const double score = axis == 1 ? engine.getHorizontalScore() : engine.getVerticalScore();
      out << "  score:           "
          << (std::isfinite(score) ? Number(score) + " %"
                                   : std::string("none (the error or the forcing function's "
                                                 "variance is not a finite number)"))
          << "\n";
    }
    // Time on target belongs to the experiment, not to an axis: with two axes the same number
    // appears twice, and it is shown even when an axis has no results.
    out << "  time on target:  " << Number(o->GetTimeOnTarget()) << " s\n";
    if (results == nullptr) {
      out << "  No Results\n";
      continue;
    }
    // The crossover is stored as the base-10 logarithm of the frequency, with -1 marking that none
    // was found. A stored 0.5 is printed as about 3.16 rad/s.
    const double crossover = results->GetCrossoverFrequency();
    out << "  crossover:       "
        << (crossover == -1.0 ? std::string("none") : Number(std::pow(10.0, crossover)) + " rad/s")
        << "\n";
    PrintStatistics(engine, axis, out);
    out << "  ";
    // Titles and cells share the width of 13, and the reliable column the width of 10; change them
    // together or the columns drift apart.
    for (const char* title : kTableTitles) out << std::left << std::setw(13) << title;
    out << std::setw(10) << "reliable"
        << "trusted\n";
    for (int i = 0; i < SineCount(*results); ++i) {
      double row[kTableColumns];
      // Stops instead of skipping: if an array is missing or too short for this sine, it is so for
      // the later ones too.
      if (!TableRow(*results, i, row)) break;
      // Skips just this sine; the skipped ones are counted and explained below the table.
      if (!results->IsMeasurable(i)) continue;
      out << "  ";
      for (int c = 0; c < kTableColumns; ++c) out << std::setw(13) << Cell(row[c], c, 6);
      out << std::setw(10) << (results->IsReliable(i) ? 1 : 0) << (results->IsTrusted(i) ? 1 : 0)
          << "\n";
    }
    // The limit shown is pi divided by the sample time: 0.01 s gives about 314 rad/s. Nothing is
    // printed when the count is zero.
    if (const int unmeasurable = UnmeasurableSines(*results)) {
      const double dt = experiment.GetGeneralSettings()->GetSampleTime();
      out << "  left out:        " << unmeasurable
          << (unmeasurable == 1 ? " sine lies" : " sines lie")
          << " at or above the Nyquist frequency of the sample time (" << Number(M_PI / dt)
          << " rad/s) and cannot be measured\n";
    }
  }
  // Only the difficulty of an axis in use means anything.
  for (const TrvStepResult& step : o->GetStepResults()) {
    out << "step: difficulty ";
    // With both axes in use the two difficulties are joined by " / ", horizontal or vertical
    // chosen by the axis code; with one axis a single number is shown.
    for (std::size_t i = 0; i < axes.size(); ++i) {
      if (i > 0) out << " / ";
      out << Number(axes[i] == 1 ? step.horizontalDifficulty : step.verticalDifficulty);
    }
    out << " bits, " << Number(step.time) << " s\n";
  }
}

std::string TrvCliAnalysisProblem(const TrvExperimentSettings& experiment,
                                  const TrvAnalysisEngine& engine) {
  // A step task is judged by its step results alone, whether or not a describing function exists.
  if (TrvIsStepTask(experiment)) {
    if (experiment.GetOutputSettings()->GetStepResultCount() > 0) return "";
    return "no step results to analyse";
  }
  // One axis with results is enough for success, even if the other has none.
  for (int axis : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    if (Results(engine, axis) != nullptr) return "";
  }
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  const int rows = raw == nullptr ? 0 : raw->Rows();
  return "no describing function can be estimated from " + std::to_string(rows) +
         " logged rows (the analysis needs a power of two, at least " +
         std::to_string(kTrvMinimumAnalysedSamples) + ")";
}

// Builds rows of 15 numbers: index 0 is the axis, 1 to 12 the table columns, 13 reliable and 14
// trusted. Values that are not finite are kept as they are; each printer chooses its own text for
// them.
std::vector<std::vector<double>> TrvCliCsvRows(const TrvExperimentSettings& experiment,
                                               const TrvAnalysisEngine& engine) {
  std::vector<std::vector<double>> rows;
  for (int axis : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    const TrvAnalysisResults* results = Results(engine, axis);
    if (results == nullptr) continue;
    for (int i = 0; i < SineCount(*results); ++i) {
      double row[kTableColumns];
      if (!TableRow(*results, i, row)) break;
      if (!results->IsMeasurable(i)) continue;
      // Starts the row as a vector of one element holding the axis code; the table columns and
      // flags are then appended to it.
      rows.emplace_back(1, static_cast<double>(axis));
      rows.back().insert(rows.back().end(), row, row + kTableColumns);
      rows.back().push_back(results->IsReliable(i) ? 1.0 : 0.0);
      rows.back().push_back(results->IsTrusted(i) ? 1.0 : 0.0);
    }
  }
  return rows;
}

// The header is written even when no axis has results, so the return value is what tells an empty
// table from a filled one. It counts axes with results, not lines.
int TrvCliPrintCsv(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                   std::ostream& out) {
  out << kTrvCliCsvHeader << "\n";
  int axes = 0;
  for (int axis : TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension())) {
    if (Results(engine, axis) != nullptr) ++axes;
  }
  for (const std::vector<double>& row : TrvCliCsvRows(experiment, engine)) {
    out << static_cast<int>(row[0]);
    // The row is shifted by one because of the axis, but Cell gets the unshifted column, so the -1
    // marker still falls on columns 9 to 11.
    for (int c = 0; c < kTableColumns; ++c) out << "," << Cell(row[c + 1], c, 17);
    out << "," << static_cast<int>(row[kTableColumns + 1]) << ","
        << static_cast<int>(row[kTableColumns + 2]) << "\n";
  }
  return axes;
}

// Needs the experiment already saved and analysed: it only reads the run outcome and the engine,
// and an early end by itself does not change the exit code.
int TrvCliFinishRun(const TrvExperimentController& controller, const std::string& saved,
                    std::ostream& err) {
  const TrvExperimentSettings& experiment = *controller.GetExperiment();
  // A step run ends by itself once the target is held; a tracking run early only by Escape.
  const TrvRunOutcome& outcome = controller.GetRunOutcome();
  if (!TrvIsStepTask(experiment) && outcome.EndedEarly()) {
    err << "WARNING: the run ended early: " << outcome.loggedSamples << " of the "
        << outcome.expectedSamples << " samples of the measurement window were logged\n";
  }
  // The file is saved either way, so nothing is lost; but no analysis is no success.
  const std::string problem = TrvCliAnalysisProblem(experiment, *controller.GetAnalysisEngine());
  if (!problem.empty()) return TrvCliFail(saved + ": " + problem, err);
  return kTrvCliOk;
}
