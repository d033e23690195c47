// tarvik-cli new: a new experiment file with the defaults changed as given.
#include <cmath>

#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/output_rule.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/experiment_time.h"
#include "experiment/measurement_check.h"
#include "experiment/sample_rates.h"
#include "experiment/setting_codes.h"
#include "numerics/number_format.h"

namespace {

int Choice(const std::string& value, const char* const* names, const int* codes, int count) {
  for (int i = 0; i < count; ++i) {
    if (value == names[i]) return codes[i];
  }
  return 0;
}

// The file writes a blank as "$", so a "$" would come back as a blank.
const char kDollar[] =
    "a name cannot hold \"$\": the experiment file stores blanks as \"$\", so it would read "
    "back as a blank";

bool OneLine(const std::string& text) {
  return text.find_first_not_of(" \t") != std::string::npos &&
         text.find_first_of("\n\r") == std::string::npos;
}

}  // namespace

int TrvCliNewCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "new";
  TrvCliArguments a;
  std::string problem =
      TrvCliSplitArguments(args,
                           {"--task", "--axes", "--time", "--rate", "--system", "--vsystem",
                            "--device", "--delay", "--name", "--subject", "--window", "--preview"},
                           {"--average", "--force"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one output file", err);
  const std::string path = a.positional[0];

  TrvExperimentSettings experiment;
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  if (a.values.count("--task")) {
    const char* const names[] = {"pursuit", "compensatory", "disturbance", "step"};
    const int codes[] = {TrvTask::kPursuit, TrvTask::kCompensatory, TrvTask::kDisturbance,
                         TrvTask::kStep};
    const int task = Choice(a.values["--task"], names, codes, 4);
    if (task == 0) return TrvCliUsage(kName, "unknown task " + a.values["--task"], err);
    general->SetTaskType(task);
  }
  if (a.values.count("--axes")) {
    const char* const names[] = {"h", "v", "hv"};
    const int codes[] = {TrvDimension::kHorizontal, TrvDimension::kVertical, TrvDimension::kBoth};
    const int axes = Choice(a.values["--axes"], names, codes, 3);
    if (axes == 0) return TrvCliUsage(kName, "axes must be h, v or hv", err);
    general->SetDimension(axes);
  }
  if (a.values.count("--device")) {
    const char* const names[] = {"mouse", "joystick", "keyboard"};
    const int codes[] = {TrvInputDevice::kMouse, TrvInputDevice::kJoystick,
                         TrvInputDevice::kKeyboard};
    const int device = Choice(a.values["--device"], names, codes, 3);
    if (device == 0) return TrvCliUsage(kName, "unknown device " + a.values["--device"], err);
    general->SetInputDevice(device);
  }
  if (a.values.count("--rate")) {
    double hertz = 0.0;
    if (!TrvCliReadNumber(a.values["--rate"], hertz)) {
      return TrvCliUsage(kName, TrvCliNotANumber("--rate", a.values["--rate"]), err);
    }
    const double period = TrvSamplePeriodOf(hertz);
    if (period == 0.0) {
      return TrvCliUsage(kName, "the rate must be one of 100 80 75 50 35 25 20 10 5 Hz", err);
    }
    general->SetSampleTime(period);
  }
  if (a.values.count("--time")) {
    double seconds = 0.0;
    if (!TrvCliReadNumber(a.values["--time"], seconds)) {
      return TrvCliUsage(kName, TrvCliNotANumber("--time", a.values["--time"]), err);
    }
    if (seconds <= 0.0 || seconds > kTrvLongestExperimentTime) {
      return TrvCliUsage(kName, "the time must be above 0 and at most 1400 seconds", err);
    }
    general->SetExperimentTime(seconds);
  }
  if (a.values.count("--name")) {
    const std::string& name = a.values["--name"];
    if (!OneLine(name)) return TrvCliUsage(kName, "the name must be one line of text", err);
    if (name.find('$') != std::string::npos) return TrvCliUsage(kName, kDollar, err);
    general->SetExperimentName(name);
    general->SetFileName(name + general->GetFileExtension());
  }
  if (a.values.count("--subject")) {
    const std::string& subject = a.values["--subject"];
    if (!OneLine(subject)) {
      return TrvCliUsage(kName, "the subject's name must be one line of text", err);
    }
    if (subject.find('$') != std::string::npos) return TrvCliUsage(kName, kDollar, err);
    general->SetSubjectName(subject);
  }
  if (a.Has("--average")) general->SetAverageRuns(true);
  if (a.values.count("--window")) {
    const char* const names[] = {"start", "end"};
    const int codes[] = {1 + kTrvWindowAtStart, 1 + kTrvWindowAtEnd};
    const int window = Choice(a.values["--window"], names, codes, 2);
    if (window == 0) return TrvCliUsage(kName, "the window must be start or end", err);
    general->SetMeasurementWindow(static_cast<TrvMeasurementWindow>(window - 1));
  }

  if (a.values.count("--preview")) {
    double seconds = 0.0;
    if (!TrvCliReadNumber(a.values["--preview"], seconds) || seconds < 0.0 ||
        seconds > TrvGeneralSettings::kMaxPreviewTime) {
      return TrvCliUsage(kName, "the preview must be 0 to 2 seconds", err);
    }
    // Other tasks draw no moving target whose path could be shown.
    if (seconds > 0.0 && general->GetTaskType() != TrvTask::kPursuit) {
      return TrvCliUsage(kName, "only the pursuit task shows a preview", err);
    }
    // After --rate: the preview is kept in whole samples.
    general->SetPreviewTime(seconds);
  }

  TrvSystemSettings* system = experiment.GetSystemSettings();
  for (const char* option : {"--system", "--vsystem"}) {
    if (!a.values.count(option)) continue;
    TrvMatrix* table =
        TrvCliReadTransferFunction(a.values[option], problem, general->GetSampleTime());
    if (table == nullptr) return TrvCliUsage(kName, problem, err);
    if (std::string(option) == "--system") {
      system->SetHorizontalSystem(table);
    } else {
      system->SetVerticalSystem(table);
    }
  }
  if (a.values.count("--delay")) {
    double seconds = 0.0;
    if (!TrvCliReadNumber(a.values["--delay"], seconds)) {
      return TrvCliUsage(kName, TrvCliNotANumber("--delay", a.values["--delay"]), err);
    }
    // The run and the load of the file refuse it by the same rule.
    problem = TrvInputDelayProblem(seconds, general->GetSampleTime(), general->GetExperimentTime());
    if (!problem.empty()) return TrvCliUsage(kName, problem, err);
    experiment.GetInputSettings()->SetInputDelay(seconds);
  }

  // As when the rate and then the time are set in the main window.
  experiment.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
  for (int axis = 0; axis < 2; ++axis) {
    if ((general->GetDimension() & (1 << axis)) == 0) continue;
    const TrvMatrix* sines = experiment.GetForcingFunctionSettings()->GetSineTable(axis);
    if (sines == nullptr || sines->Rows() == 0) {
      return TrvCliFail("no forcing function can be generated for a measurement time of " +
                            TrvFormatDouble(general->GetMeasurementTime()) +
                            " s; choose a longer time",
                        err);
    }
  }
  problem = TrvCliOutputProblem(path, TrvCliOutputKind::kExperiment, {}, a.Has("--force"));
  if (!problem.empty()) return TrvCliFail(problem, err);
  if (experiment.SaveToFile(path, &problem) != 1) {
    return TrvCliFail("could not write " + path + ": " + problem, err);
  }
  out << "wrote " << path << ": " << experiment.Summary() << "\n";
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) err << warning << "\n";
  return kTrvCliOk;
}
