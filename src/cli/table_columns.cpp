/*
 * Builds the rows of the table made from saved experiments, either one row per analysed axis or
 * one per forcing bin. Columns are data: an entry holds a name, a unit, a description and a
 * function that gets the cell text from a TrvTableAxis, so header and cells come from the same
 * lists. TrvTableRowsOfFile loads and analyses one file, gathers what the columns need into that
 * row object and calls their functions in order. Bin rows take just the file columns from the
 * lists and get the rest from TrvCliCsvRows. A value that is not known becomes an empty cell.
 */
#include "cli/table_columns.h"

#include <cmath>
#include <sstream>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/run_timing.h"
#include "analysis/saturation.h"
#include "analysis/subject_fit.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

std::string Number(double value) {
  return std::isfinite(value) ? TrvFormatRoundTrip(value) : std::string();
}

std::string Whole(long long value) {
  return std::to_string(value);
}

const TrvGeneralSettings& General(const TrvTableAxis& row) {
  return *row.experiment.GetGeneralSettings();
}

// Bits outside the two axes are masked off first; the empty text is left for a dimension with
// neither axis.
std::string AxesCode(int dimension) {
  switch (dimension & TrvDimension::kBoth) {
    case TrvDimension::kHorizontal:
      return "h";
    case TrvDimension::kVertical:
      return "v";
    case TrvDimension::kBoth:
      return "hv";
    default:
      return "";
  }
}

// A fit parameter, empty when the axis has no fit or the model leaves the parameter out.
std::string FitValue(const TrvTableAxis& row, double value) {
  // Two things lead to an empty cell: a fit that is not ok, and a parameter whose value is not
  // finite, which Number turns into empty text.
  return row.fit.ok ? Number(value) : std::string();
}

std::string Score(const TrvTableAxis& row) {
  // A step task's forcing column is constant and an axis without results has nothing to
  // score against; analyse prints no score then either.
  if (row.results == nullptr || TrvIsStepTask(row.experiment)) return "";
  // Any axis other than 1 takes the vertical score; a score that is not finite ends as an empty
  // cell.
  return Number(row.axis == 1 ? row.engine.getHorizontalScore() : row.engine.getVerticalScore());
}

std::string Crossover(const TrvTableAxis& row) {
  if (row.results == nullptr) return "";
  // Stored as a base-10 logarithm, with -1 for none found: a stored 1 becomes 10 rad/s and the
  // marker an empty cell.
  const double log10Omega = row.results->GetCrossoverFrequency();
  return log10Omega == -1.0 ? std::string() : Number(std::pow(10.0, log10Omega));
}

// Tells "none reliable" from "not analysed": an axis with results but no reliable bin gives 0, an
// axis without results an empty cell.
std::string ReliableBins(const TrvTableAxis& row) {
  if (row.results == nullptr) return "";
  int reliable = 0;
  const int bins = static_cast<int>(row.results->GetBinStatus().size());
  for (int i = 0; i < bins; ++i) reliable += row.results->IsReliable(i) ? 1 : 0;
  return Whole(reliable);
}

// Callers convert the unit before the call, for example a mean error of 0.002 to 0.2 %; the
// converted number is dropped when the timing is not valid.
std::string TimingValue(const TrvTableAxis& row, double value) {
  return row.timing.valid ? Number(value) : std::string();
}

// Shared by both kinds of row.
const TrvTableColumn kFileColumns[] = {
    {"file", "", "the file's path as given, or as found in a folder",
     [](const TrvTableAxis& r) { return r.path; }},
    {"experiment", "", "experiment name",
     [](const TrvTableAxis& r) { return General(r).GetExperimentName(); }},
    {"subject", "", "subject name",
     [](const TrvTableAxis& r) { return General(r).GetSubjectName(); }},
    {"task", "", "task type, as info names it (\"pursuit following\", ...)",
     [](const TrvTableAxis& r) { return std::string(TrvTaskName(General(r).GetTaskType())); }},
};

// The order of the entries is the order of the printed columns. Header and cells are both taken
// from this list, so a column is added, moved or removed here alone. The functions see nothing but
// the row, so a value that needs more than the row holds must first be put into TrvTableAxis.
const TrvTableColumn kAxisColumns[] = {
    {"axes", "", "axes of the experiment: h, v or hv",
     [](const TrvTableAxis& r) { return AxesCode(General(r).GetDimension()); }},
    {"axis", "", "the analysed axis of the row: 1 horizontal, 2 vertical",
     [](const TrvTableAxis& r) { return Whole(r.axis); }},
    {"runs", "", "runs averaged in the logged data",
     [](const TrvTableAxis& r) { return Whole(General(r).GetRunCount()); }},
    {"sample_time", "s", "sample time of the loop",
     [](const TrvTableAxis& r) { return Number(General(r).GetSampleTime()); }},
    {"window", "", "where the measurement window lies in the run: start or end",
     [](const TrvTableAxis& r) {
       return std::string(General(r).LogsLastSamples() ? "end" : "start");
     }},
    {"window_start", "s", "run time at which the measurement window begins (the run-in)",
     [](const TrvTableAxis& r) {
       // The run-in counts only when the last samples are logged; a window at the start begins at
       // time 0.
       return Number(General(r).LogsLastSamples() ? General(r).GetRunInTime() : 0.0);
     }},
    {"window_length", "s", "length of the measurement window",
     [](const TrvTableAxis& r) { return Number(General(r).GetMeasurementTime()); }},
    {"window_samples", "", "samples in the measurement window",
     [](const TrvTableAxis& r) { return Whole(General(r).GetSampleCount()); }},
    {"score", "%",
     "error score: error variance in % of the forcing function's (none for a step task)", Score},
    {"time_on_target", "s", "time on target of the run",
     [](const TrvTableAxis& r) {
       // A value of the whole run, so both axis rows of a two-axis file repeat it.
       return Number(r.experiment.GetOutputSettings()->GetTimeOnTarget());
     }},
    {"crossover", "rad/s", "crossover frequency of the open loop (empty: none found)", Crossover},
    {"fit_model", "",
     "model chosen by the fit's automatic choice (lowest information criterion among the "
     "reliable fits of gain-delay, lead, lag and lead-lag, Hp = K (1 + TL s) / (1 + TI s) "
     "e^(-tau s)); empty: no reliable fit",
     [](const TrvTableAxis& r) {
       return r.fit.ok ? std::string(TrvSubjectModelName(r.fit.model)) : std::string();
     }},
    {"k", "", "fitted gain K (empty: no fit)",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.gain); }},
    {"k_se", "", "standard error of K",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.gainError); }},
    {"tl", "s", "fitted lead time constant TL",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.lead); }},
    {"tl_se", "s", "standard error of TL",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.leadError); }},
    {"ti", "s", "fitted lag time constant TI",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.lag); }},
    {"ti_se", "s", "standard error of TI",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.lagError); }},
    {"tau", "s", "fitted time delay tau",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.delay); }},
    {"tau_se", "s", "standard error of tau",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.delayError); }},
    {"fit_rms_residual", "", "rms of fitted minus measured Hp over the bins, units of Hp",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.rmsResidual); }},
    {"fit_vaf", "%", "variance accounted for by the fit over the bins it used",
     [](const TrvTableAxis& r) { return FitValue(r, r.fit.vaf); }},
    {"fit_bins", "", "forcing bins the fit used (the trusted ones)",
     [](const TrvTableAxis& r) { return r.fit.ok ? Whole(r.fit.points) : std::string(); }},
    {"fit_problem", "", "why the axis has no reliable fit (empty when it has one)",
     [](const TrvTableAxis& r) { return r.fit.ok ? std::string() : r.fit.problem; }},
    {"reliable_bins", "", "forcing bins whose signal-to-noise ratio is at least 1", ReliableBins},
    {"saturation", "%",
     "share of the logged samples at which the device stood at its limit (empty: not known)",
     [](const TrvTableAxis& r) {
       // Share is a fraction and the column a percentage: 0.02 is written as 2. An unknown
       // saturation stays empty so that it is not mistaken for 0 %.
       return r.saturation.known ? Number(100.0 * r.saturation.Share()) : std::string();
     }},
    {"logged_rows", "", "rows of logged data",
     [](const TrvTableAxis& r) { return Whole(r.timing.logged); }},
    {"timing_mean_error", "%", "mean sample interval off the sample time",
     [](const TrvTableAxis& r) { return TimingValue(r, 100.0 * r.timing.meanError); }},
    {"timing_interval_sd", "ms", "standard deviation of the sample intervals",
     [](const TrvTableAxis& r) { return TimingValue(r, 1000.0 * r.timing.intervalSd); }},
    {"timing_p99_deviation", "ms", "99th percentile of |interval - sample time|",
     [](const TrvTableAxis& r) { return TimingValue(r, 1000.0 * r.timing.p99Deviation); }},
    {"timing_max_deviation", "ms", "largest |interval - sample time|",
     [](const TrvTableAxis& r) { return TimingValue(r, 1000.0 * r.timing.maxDeviation); }},
    {"timing_late", "%", "sample intervals late by more than 1 ms",
     [](const TrvTableAxis& r) { return TimingValue(r, 100.0 * r.timing.lateFraction); }},
    {"warnings", "",
     "warnings of the file and axis (measurement, timing and saturation), as info and analyse "
     "print them",
     [](const TrvTableAxis& r) {
       // row.warnings is counted once per file, while saturation belongs to the axis. With two
       // file warnings and only axis 1 saturated, the row of axis 1 shows 3 and that of axis 2
       // shows 2.
       const bool saturated = !TrvSaturationWarning(r.saturation, r.axis).empty();
       return Whole(r.warnings + (saturated ? 1 : 0));
     }},
};

// Empty pieces between separators are kept, so "a,,b" gives three pieces; a separator at the very
// end adds none, and an empty text gives no pieces.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream in(text);
  for (std::string piece; std::getline(in, piece, separator);) pieces.push_back(piece);
  return pieces;
}

}  // namespace

// The joined list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. The file columns come first, which gives both kinds of row the same four
// leading cells.
const std::vector<TrvTableColumn>& TrvTableAxisColumns() {
  static const std::vector<TrvTableColumn> columns = [] {
    std::vector<TrvTableColumn> all(std::begin(kFileColumns), std::end(kFileColumns));
    all.insert(all.end(), std::begin(kAxisColumns), std::end(kAxisColumns));
    return all;
  }();
  return columns;
}

// These columns read just the path and the general settings, which is why bin rows can be built
// without results, fit or saturation. A column that needs one of those does not belong in this
// list.
const std::vector<TrvTableColumn>& TrvTableBinLeadColumns() {
  static const std::vector<TrvTableColumn> columns(std::begin(kFileColumns),
                                                   std::end(kFileColumns));
  return columns;
}

// Must name the cells in the order TrvTableRowsOfFile pushes them. A bin row has 19: the four file
// columns, then the 15 names of the CSV header, beginning with "axis".
std::vector<std::string> TrvTableHeader(bool perBin) {
  std::vector<std::string> names;
  for (const TrvTableColumn& c : perBin ? TrvTableBinLeadColumns() : TrvTableAxisColumns())
    names.push_back(c.name);
  if (perBin) {
    for (const std::string& name : Split(kTrvCliCsvHeader, ',')) names.push_back(name);
  }
  return names;
}

// Each early return leaves a problem text and no rows; ok is set as the last step, after all rows
// are built. The order of the checks matters: the raw data is dereferenced for the timing, and the
// analysis must have run before its outcome is asked for.
TrvTableFile TrvTableRowsOfFile(const std::string& path, bool perBin) {
  TrvTableFile file;
  TrvExperimentSettings experiment;
  if (TrvLoadCheckedExperiment(path, experiment, file.problem) != TrvCheckedLoad::kLoaded)
    return file;
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  if (raw == nullptr) {
    file.problem = path + ": no logged data to analyse";
    return file;
  }
  const std::vector<int> axes = TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension());
  if (axes.empty()) {
    file.problem = path + ": the experiment names no horizontal or vertical axis";
    return file;
  }
  TrvAnalysisEngine engine;
  engine.Analyse(&experiment);
  // The same rule that decides the exit code of the other commands. A step task with step results
  // passes even when no axis has a describing function, so the code below must cope with missing
  // results.
  const std::string problem = TrvCliAnalysisProblem(experiment, engine);
  if (!problem.empty()) {
    file.problem = path + ": " + problem;
    return file;
  }
  // Timing and the file's warnings do not depend on the axis, so they are worked out once and
  // shared by all rows.
  const TrvRunTiming timing =
      TrvComputeRunTiming(*raw, experiment.GetGeneralSettings()->GetSampleTime());
  const int warnings = static_cast<int>(TrvMeasurementWarnings(experiment).size()) +
                       (TrvRunTimingWarning(timing).empty() ? 0 : 1);

  if (perBin) {
    // Stands in for the fit that a row object must carry; no lead column reads it.
    const TrvSubjectFit noFit;
    const TrvSaturation unread;  // the lead columns read none
    // The rows come ready filtered, without unmeasurable sines. If no axis has results, as can
    // happen for a step task, the file succeeds with no rows.
    for (const std::vector<double>& bin : TrvCliCsvRows(experiment, engine)) {
      const TrvTableAxis row{path,   experiment, engine, static_cast<int>(bin[0]), nullptr, noFit,
                             timing, warnings,   unread};
      std::vector<std::string> cells;
      for (const TrvTableColumn& c : TrvTableBinLeadColumns()) cells.push_back(c.value(row));
      // The axis is the first name of the CSV header. It is written as a whole number here, and
      // the loop below starts at 1 so that it is not written twice.
      cells.push_back(Whole(row.axis));
      for (std::size_t i = 1; i < bin.size(); ++i) cells.push_back(Number(bin[i]));
      file.rows.push_back(std::move(cells));
    }
  } else {
    // Gives a row for each analysed axis, including one without results; its result columns are
    // then empty while the file, window and timing columns are still filled.
    for (int axis : axes) {
      const TrvAnalysisResults* results =
          axis == 1 ? (engine.hasHorizontalResults() ? engine.getHorizontalResults() : nullptr)
                    : (engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr);
      // The analysis keeps the fits with the results; the table shows the automatic choice.
      TrvSubjectFit fit;
      // Results may exist without fits, so both pointers are tested; otherwise the default fit
      // stays in place and the fit columns go by its ok flag.
      if (results != nullptr && results->GetSubjectFits() != nullptr)
        fit = results->GetSubjectFits()->Chosen();
      const TrvSaturation saturation = TrvCountSaturation(experiment, axis);
      const TrvTableAxis row{path, experiment, engine,   axis,      results,
                             fit,  timing,     warnings, saturation};
      std::vector<std::string> cells;
      for (const TrvTableColumn& c : TrvTableAxisColumns()) cells.push_back(c.value(row));
      file.rows.push_back(std::move(cells));
    }
  }
  file.ok = true;
  return file;
}
