// tarvik-cli new: a new experiment file with the defaults changed as given.
#include <cmath>

#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/number_format.h"

namespace {

const double kLongestTime = 1400.0;  // s, the longest run the main window offers

// The system frequencies the main window offers and the sample time each writes.
struct Rate {
  double hertz;
  double period;
};
const Rate kRates[] = {{100, 0.01}, {80, 0.0125}, {75, 0.01333}, {50, 0.02}, {35, 0.0286},
                       {25, 0.04},  {20, 0.05},   {10, 0.1},     {5, 0.2}};

int Choice(const std::string& value, const char* const* names, const int* codes, int count) {
  for (int i = 0; i < count; ++i) {
    if (value == names[i]) return codes[i];
  }
  return 0;
}

}  // namespace

int TrvCliNewCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "new";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args,
                                             {"--task", "--axes", "--time", "--rate", "--system",
                                              "--vsystem", "--device", "--delay", "--name"},
                                             {"--average"}, a);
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
    double period = 0.0;
    if (TrvCliReadNumber(a.values["--rate"], hertz)) {
      for (const Rate& rate : kRates) {
        if (rate.hertz == hertz) period = rate.period;
      }
    }
    if (period == 0.0) {
      return TrvCliUsage(kName, "the rate must be one of 100 80 75 50 35 25 20 10 5 Hz", err);
    }
    general->SetSampleTime(period);
  }
  if (a.values.count("--time")) {
    double seconds = 0.0;
    if (!TrvCliReadNumber(a.values["--time"], seconds) || seconds <= 0.0 ||
        seconds > kLongestTime) {
      return TrvCliUsage(kName, "the time must be above 0 and at most 1400 seconds", err);
    }
    general->SetExperimentTime(seconds);
  }
  if (a.values.count("--name")) {
    const std::string& name = a.values["--name"];
    if (name.find_first_not_of(" \t") == std::string::npos ||
        name.find_first_of("\n\r") != std::string::npos) {
      return TrvCliUsage(kName, "the name must be one line of text", err);
    }
    general->SetExperimentName(name);
    general->SetFileName(name + general->GetFileExtension());
  }
  if (a.Has("--average")) general->SetAverageRuns(true);

  TrvSystemSettings* system = experiment.GetSystemSettings();
  for (const char* option : {"--system", "--vsystem"}) {
    if (!a.values.count(option)) continue;
    TrvMatrix* table = TrvCliReadTransferFunction(a.values[option], problem);
    if (table == nullptr) return TrvCliUsage(kName, problem, err);
    if (std::string(option) == "--system") {
      system->SetHorizontalSystem(table);
    } else {
      system->SetVerticalSystem(table);
    }
  }
  if (a.values.count("--delay")) {
    double seconds = 0.0;
    if (!TrvCliReadNumber(a.values["--delay"], seconds) || seconds < 0.0) {
      return TrvCliUsage(kName, "the delay must be 0 or more seconds", err);
    }
    // A delay as long as the run leaves the loop without any input.
    if (seconds >= general->GetExperimentTime()) {
      return TrvCliUsage(kName, "the delay must be shorter than the experiment time", err);
    }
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
  if (experiment.SaveToFile(path) != 1) return TrvCliFail("could not write " + path, err);
  out << "wrote " << path << ": " << experiment.Summary() << "\n";
  return kTrvCliOk;
}
