#include "cli/report.h"

#include <cmath>
#include <iomanip>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

const char kTrvCliCsvHeader[] =
    "axis,omega,hp_mag,hp_deg,ho_mag,ho_deg,hc_mag,hc_deg,bias_mag,bias_deg,gain_variance,"
    "phase_variance,snr";

namespace {

const int kTableColumns = 12;
const char* const kTableTitles[kTableColumns] = {"omega",    "|Hp|",     "phase Hp",  "|Ho|",
                                                 "phase Ho", "|Hc|",     "phase Hc",  "|bias|",
                                                 "ph bias",  "gain var", "phase var", "S/N"};

std::string Number(double value) {
  return TrvFormatDouble(value);
}

const char* TaskName(int task) {
  switch (task) {
    case TrvTask::kPursuit:
      return "pursuit following";
    case TrvTask::kCompensatory:
      return "compensatory following";
    case TrvTask::kDisturbance:
      return "compensatory disturbance";
    case TrvTask::kStep:
      return "step response";
    default:
      return "unknown";
  }
}

const char* DeviceName(int device) {
  switch (device) {
    case TrvInputDevice::kMouse:
      return "mouse";
    case TrvInputDevice::kJoystick:
      return "joystick";
    case TrvInputDevice::kKeyboard:
      return "keyboard";
    default:
      return "unknown";
  }
}

const char* AxisName(int axis) {
  return axis == 1 ? "horizontal" : "vertical";
}

// "a0 a1 ...; b0 b1 ..." in ascending powers, as typed into the editors.
std::string Coefficients(const TrvMatrix* table) {
  if (table == nullptr || table->Rows() < 2) return "(none)";
  std::string text;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < table->Cols(); ++c) {
      if (c > 0) text += " ";
      text += Number(table->At(r, c));
    }
    if (r == 0) text += "; ";
  }
  return text;
}

void Setting(std::ostream& out, const std::string& name, const std::string& value) {
  out << std::left << std::setw(22) << (name + ":") << value << "\n";
}

// Row i of the frequency table from the results; false when an array is missing or short.
bool TableRow(const TrvAnalysisResults& r, int i, double row[kTableColumns]) {
  const TrvMatrix* sines = r.GetForcingSines();
  const TrvArray* arrays[kTableColumns - 1] = {
      r.GetPilotMagnitude(), r.GetPilotPhase(),          r.GetOpenLoopMagnitude(),
      r.GetOpenLoopPhase(),  r.GetClosedLoopMagnitude(), r.GetClosedLoopPhase(),
      r.GetBiasMagnitude(),  r.GetBiasPhase(),           r.GetGainVariance(),
      r.GetPhaseVariance(),  r.GetSignalToNoise()};
  if (sines == nullptr || i >= sines->Rows() || sines->Cols() < 2) return false;
  row[0] = sines->At(i, 1);
  for (int c = 0; c < kTableColumns - 1; ++c) {
    if (arrays[c] == nullptr || i >= arrays[c]->Count()) return false;
    row[c + 1] = arrays[c]->Get(i);
  }
  return true;
}

const TrvAnalysisResults* Results(const TrvAnalysisEngine& engine, int axis) {
  if (axis == 1) return engine.hasHorizontalResults() ? engine.getHorizontalResults() : nullptr;
  return engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr;
}

int SineCount(const TrvAnalysisResults& results) {
  const TrvMatrix* sines = results.GetForcingSines();
  return sines == nullptr ? 0 : sines->Rows();
}

void PrintStatistics(const TrvAnalysisEngine& engine, int axis, std::ostream& out) {
  struct Line {
    const char* name;
    TrvMatrix* table;
  };
  const Line lines[3] = {{"error", engine.getErrorStatistics()},
                         {"input", engine.getInputStatistics()},
                         {"input velocity", engine.getInputVelocityStatistics()}};
  out << "  " << std::left << std::setw(16) << "statistics" << std::setw(14) << "mean"
      << std::setw(14) << "std"
      << "rms\n";
  for (const Line& line : lines) {
    if (line.table->IsValid() && line.table->Rows() == 3 && line.table->Cols() == 2) {
      const int c = axis - 1;
      out << "  " << std::setw(16) << line.name << std::setw(14) << Number(line.table->At(0, c))
          << std::setw(14) << Number(line.table->At(1, c)) << Number(line.table->At(2, c)) << "\n";
    }
    TrvMatrix::Dispose(line.table);
  }
}

}  // namespace

std::vector<int> TrvCliAnalysedAxes(const TrvExperimentSettings& experiment) {
  switch (experiment.GetGeneralSettings()->GetDimension()) {
    case TrvDimension::kHorizontal:
      return {1};
    case TrvDimension::kVertical:
      return {2};
    case TrvDimension::kBoth:
      return {1, 2};
    default:
      return {};
  }
}

void TrvCliPrintInfo(const TrvExperimentSettings& experiment, std::ostream& out) {
  const TrvGeneralSettings* g = experiment.GetGeneralSettings();
  const TrvSystemSettings* s = experiment.GetSystemSettings();
  const TrvInputSettings* in = experiment.GetInputSettings();
  const TrvForcingFunctionSettings* f = experiment.GetForcingFunctionSettings();
  const TrvOutputSettings* o = experiment.GetOutputSettings();
  out << experiment.Summary() << "\n";
  Setting(out, "experiment", g->GetExperimentName());
  Setting(out, "subject", g->GetSubjectName());
  Setting(out, "task", std::to_string(g->GetTaskType()) + " (" + TaskName(g->GetTaskType()) + ")");
  const int dimension = g->GetDimension();
  Setting(out, "axes",
          dimension == TrvDimension::kHorizontal ? "horizontal"
          : dimension == TrvDimension::kVertical ? "vertical"
          : dimension == TrvDimension::kBoth     ? "horizontal and vertical"
                                                 : std::to_string(dimension));
  Setting(out, "experiment time", Number(g->GetExperimentTime()) + " s");
  const double dt = g->GetSampleTime();
  Setting(out, "system frequency", Number(1.0 / dt) + " Hz (sample time " + Number(dt) + " s)");
  Setting(
      out, "measurement",
      std::to_string(g->GetSampleCount()) + " samples, " + Number(g->GetMeasurementTime()) + " s");
  if (dimension & TrvDimension::kHorizontal) {
    Setting(out, "horizontal system", Coefficients(s->GetHorizontalSystem()));
  }
  if (dimension & TrvDimension::kVertical) {
    Setting(out, "vertical system", Coefficients(s->GetVerticalSystem()));
  }
  const int device = g->GetInputDevice();
  const TrvMatrix* filter = device == TrvInputDevice::kJoystick   ? in->GetJoystickFilter()
                            : device == TrvInputDevice::kKeyboard ? in->GetKeyboardFilter()
                                                                  : in->GetMouseFilter();
  const double gain = device == TrvInputDevice::kJoystick   ? in->GetJoystickGain()
                      : device == TrvInputDevice::kKeyboard ? in->GetKeyboardGain()
                                                            : in->GetMouseGain();
  Setting(out, "input device",
          std::string(DeviceName(device)) + ", gain " + Number(gain) + ", filter " +
              Coefficients(filter));
  Setting(out, "input delay", Number(in->GetInputDelay()) + " s");
  for (int axis = 0; axis < 2; ++axis) {
    if ((dimension & (1 << axis)) == 0) continue;
    const TrvMatrix* sines = f->GetSineTable(axis);
    std::string text = "none";
    if (sines != nullptr && sines->Rows() > 0 && sines->Cols() >= 2) {
      text = std::to_string(sines->Rows()) + " sines, " + Number(sines->At(0, 1)) + " .. " +
             Number(sines->At(sines->Rows() - 1, 1)) + " rad/s";
    }
    Setting(out, std::string(axis == 0 ? "horizontal" : "vertical") + " forcing", text);
  }
  Setting(out, "averaging",
          std::string(g->GetAverageRuns() ? "on" : "off") + ", runs in data " +
              std::to_string(g->GetRunCount()));
  const TrvMatrix* raw = o->GetRawData();
  Setting(out, "logged data", raw == nullptr ? "none" : std::to_string(raw->Rows()) + " rows");
  if (g->GetTaskType() == TrvTask::kStep) {
    Setting(out, "step runs",
            std::to_string(s->GetCurrentStep()) + " of " + std::to_string(s->GetStepRepeats()) +
                ", " + std::to_string(o->GetStepResultCount()) + " results");
  }
}

void TrvCliPrintAnalysis(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                         std::ostream& out) {
  const TrvOutputSettings* o = experiment.GetOutputSettings();
  for (int axis : TrvCliAnalysedAxes(experiment)) {
    out << "== " << AxisName(axis) << " axis\n";
    const double score = axis == 1 ? engine.getHorizontalScore() : engine.getVerticalScore();
    out << "  score:           " << Number(score) << " %\n";
    out << "  time on target:  " << Number(o->GetTimeOnTarget()) << " s\n";
    const TrvAnalysisResults* results = Results(engine, axis);
    if (results == nullptr) {
      out << "  No Results\n";
      continue;
    }
    const double crossover = results->GetCrossoverFrequency();
    out << "  crossover:       "
        << (crossover == -1.0 ? std::string("none") : Number(std::pow(10.0, crossover)) + " rad/s")
        << "\n";
    PrintStatistics(engine, axis, out);
    out << "  ";
    for (const char* title : kTableTitles) out << std::left << std::setw(13) << title;
    out << "\n";
    for (int i = 0; i < SineCount(*results); ++i) {
      double row[kTableColumns];
      if (!TableRow(*results, i, row)) break;
      out << "  ";
      for (double value : row) out << std::setw(13) << Number(value);
      out << "\n";
    }
  }
  for (const TrvStepResult& step : o->GetStepResults()) {
    out << "step: difficulty " << Number(step.horizontalDifficulty) << " / "
        << Number(step.verticalDifficulty) << " bits, " << Number(step.time) << " s\n";
  }
}

int TrvCliPrintCsv(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                   std::ostream& out) {
  out << kTrvCliCsvHeader << "\n";
  int axes = 0;
  for (int axis : TrvCliAnalysedAxes(experiment)) {
    const TrvAnalysisResults* results = Results(engine, axis);
    if (results == nullptr) continue;
    ++axes;
    for (int i = 0; i < SineCount(*results); ++i) {
      double row[kTableColumns];
      if (!TableRow(*results, i, row)) break;
      out << axis;
      for (double value : row) out << "," << TrvFormatDouble(value, 17);
      out << "\n";
    }
  }
  return axes;
}
