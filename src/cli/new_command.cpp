// tarvik-cli new: a new experiment file with the defaults changed as given.
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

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

using Choices = std::initializer_list<std::pair<const char*, int>>;

// The code of a named choice; 0 for a name not among them.
int Choice(const std::string& value, Choices choices) {
  // Exact, case-sensitive comparison. Since 0 means not found, no choice may carry the code 0.
  for (const std::pair<const char*, int>& choice : choices) {
    if (value == choice.first) return choice.second;
  }
  return 0;
}

// The file writes a blank as "$", so a "$" would come back as a blank.
const char kDollar[] =
    "a name cannot hold \"$\": the experiment file stores blanks as \"$\", so it would read "
    "back as a blank";

bool OneLine(const std::string& text) {
  // Both tests are needed: the first refuses empty text and text of only blanks and tabs, the
  // second a line break anywhere, which the first would let through in a text of two lines.
  return text.find_first_not_of(" \t") != std::string::npos &&
         text.find_first_of("\n\r") == std::string::npos;
}

// Empty when text is a plain number, else the usage problem of the option.
std::string ReadNumber(const char* option, const std::string& text, double& value) {
  return TrvCliReadNumber(text, value) ? std::string() : TrvCliNotANumber(option, text);
}

// Reads a controlled element typed as "NUM; DEN" at the sample time set so far.
std::string ReadSystem(const std::string& text, TrvExperimentSettings& experiment,
                       bool horizontal) {
  std::string problem;
  // The sample time is the one --rate has left, because the system options come after it in
  // kNewOptions. The same coefficients can be accepted at one rate and refused at another.
  TrvMatrix* table =
      TrvCliReadTransferFunction(text, problem, experiment.GetGeneralSettings()->GetSampleTime());
  // Null comes with problem filled in, and the experiment is then left as it was.
  if (table == nullptr) return problem;
  TrvSystemSettings* system = experiment.GetSystemSettings();
  if (horizontal) {
    system->SetHorizontalSystem(table);
  } else {
    system->SetVerticalSystem(table);
  }
  return "";
}

// One option of the command: its parse and check, then its change to the experiment. The
// result is empty when the value was taken, else the usage problem.
struct NewOption {
  const char* name;
  bool flag;  // takes no value
  // A plain function pointer, so the lambdas in kNewOptions can capture nothing and reach earlier
  // settings only through the experiment. A flag is called with an empty value.
  std::string (*apply)(const std::string& value, TrvExperimentSettings& experiment);
};

// Applied in this order: the time, preview, systems and delay are checked against the rate
// (and the preview against the task) set before them.
const NewOption kNewOptions[] = {
    {"--task", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       const int task = Choice(v, {{"pursuit", TrvTask::kPursuit},
                                   {"compensatory", TrvTask::kCompensatory},
                                   {"disturbance", TrvTask::kDisturbance},
                                   {"step", TrvTask::kStep}});
       if (task == 0) return "unknown task " + v;
       e.GetGeneralSettings()->SetTaskType(task);
       return "";
     }},
    {"--axes", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       // The code set here is later read as a bit mask by the forcing-function check in
       // TrvCliNewCommand.
       const int axes = Choice(v, {{"h", TrvDimension::kHorizontal},
                                   {"v", TrvDimension::kVertical},
                                   {"hv", TrvDimension::kBoth}});
       if (axes == 0) return "axes must be h, v or hv";
       e.GetGeneralSettings()->SetDimension(axes);
       return "";
     }},
    {"--device", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       const int device = Choice(v, {{"mouse", TrvInputDevice::kMouse},
                                     {"joystick", TrvInputDevice::kJoystick},
                                     {"keyboard", TrvInputDevice::kKeyboard}});
       if (device == 0) return "unknown device " + v;
       e.GetGeneralSettings()->SetInputDevice(device);
       return "";
     }},
    {"--rate", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       double hertz = 0.0;
       const std::string problem = ReadNumber("--rate", v, hertz);
       if (!problem.empty()) return problem;
       const double period = TrvSamplePeriodOf(hertz);
       // A period of 0 is the marker for a rate that is not in the list, not a computed value, so
       // the exact comparison is right.
       if (period == 0.0) return "the rate must be one of " + TrvSampleRateList() + " Hz";
       e.GetGeneralSettings()->SetSampleTime(period);
       return "";
     }},
    {"--time", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       double seconds = 0.0;
       const std::string problem = ReadNumber("--time", v, seconds);
       if (!problem.empty()) return problem;
       // 0 is refused and the upper limit itself accepted. The reader lets only finite numbers
       // through, so no NaN can slip past the two comparisons.
       if (seconds <= 0.0 || seconds > kTrvLongestExperimentTime) {
         return "the time must be above 0 and at most " +
                TrvFormatDouble(kTrvLongestExperimentTime) + " seconds";
       }
       e.GetGeneralSettings()->SetExperimentTime(seconds);
       return "";
     }},
    {"--name", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       if (!OneLine(v)) return "the name must be one line of text";
       if (v.find('$') != std::string::npos) return kDollar;
       TrvGeneralSettings* general = e.GetGeneralSettings();
       general->SetExperimentName(v);
       // This is the file name kept inside the settings; the path written to is the positional
       // argument and does not depend on it.
       general->SetFileName(v + general->GetFileExtension());
       return "";
     }},
    {"--subject", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       if (!OneLine(v)) return "the subject's name must be one line of text";
       if (v.find('$') != std::string::npos) return kDollar;
       e.GetGeneralSettings()->SetSubjectName(v);
       return "";
     }},
    {"--average", true,
     [](const std::string&, TrvExperimentSettings& e) -> std::string {
       e.GetGeneralSettings()->SetAverageRuns(true);
       return "";
     }},
    {"--window", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       // Shifted by one so that a window code of 0 could not be mistaken for Choice's "not found".
       // A code of 0 goes in as 1, and the cast below turns 1 - 1 back into 0.
       const int window =
           Choice(v, {{"start", 1 + kTrvWindowAtStart}, {"end", 1 + kTrvWindowAtEnd}});
       if (window == 0) return "the window must be start or end";
       e.GetGeneralSettings()->SetMeasurementWindow(static_cast<TrvMeasurementWindow>(window - 1));
       return "";
     }},
    {"--preview", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       TrvGeneralSettings* general = e.GetGeneralSettings();
       double seconds = 0.0;
       // Text that is no number gets the same message as a number out of range. That message
       // states the limit as a literal, so a change of kMaxPreviewTime has to reach it too. 0 is
       // accepted for every task.
       if (!TrvCliReadNumber(v, seconds) || seconds < 0.0 ||
           seconds > TrvGeneralSettings::kMaxPreviewTime) {
         return "the preview must be 0 to 2 seconds";
       }
       // Other tasks draw no moving target whose path could be shown.
       if (seconds > 0.0 && general->GetTaskType() != TrvTask::kPursuit) {
         return "only the pursuit task shows a preview";
       }
       // After --rate: the preview is kept in whole samples.
       general->SetPreviewTime(seconds);
       return "";
     }},
    {"--system", false,
     [](const std::string& v, TrvExperimentSettings& e) { return ReadSystem(v, e, true); }},
    {"--vsystem", false,
     [](const std::string& v, TrvExperimentSettings& e) { return ReadSystem(v, e, false); }},
    {"--delay", false,
     [](const std::string& v, TrvExperimentSettings& e) -> std::string {
       // Sample time and experiment time both enter the check, so this entry has to stay below
       // --rate and --time in the table.
       TrvGeneralSettings* general = e.GetGeneralSettings();
       double seconds = 0.0;
       std::string problem = ReadNumber("--delay", v, seconds);
       if (!problem.empty()) return problem;
       // The run and the load of the file refuse it by the same rule.
       problem =
           TrvInputDelayProblem(seconds, general->GetSampleTime(), general->GetExperimentTime());
       if (!problem.empty()) return problem;
       e.GetInputSettings()->SetInputDelay(seconds);
       return "";
     }},
};

}  // namespace

// Two kinds of failure are kept apart: a bad option or value returns 2 with the usage, while a
// forcing function that cannot be made, a refused output path or a failed write returns 1. Saving
// comes after all the checks, so a refused command leaves an existing file as it was.
int TrvCliNewCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "new";
  std::set<std::string> valueOptions;
  // --force governs the writing and changes nothing in the experiment, so it has no entry in
  // kNewOptions and is added by hand.
  std::set<std::string> flagOptions = {"--force"};
  // The accepted words come from the table, so a new entry there is both accepted and applied
  // without a change here; its usage text in TrvCliUsageOf is separate.
  for (const NewOption& option : kNewOptions) {
    (option.flag ? flagOptions : valueOptions).insert(option.name);
  }
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, valueOptions, flagOptions, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one output file", err);
  const std::string path = a.positional[0];

  TrvExperimentSettings experiment;
  // Walks the table and not the words as typed, so the options may be given in any order: with
  // "--preview 1 --task pursuit" the task is still set first.
  for (const NewOption& option : kNewOptions) {
    if (!a.Has(option.name)) continue;
    problem = option.apply(option.flag ? std::string() : a.values[option.name], experiment);
    if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  }

  // Read only after all options are applied, because the forcing functions are made for the
  // measurement time they leave behind.
  const TrvGeneralSettings* general = experiment.GetGeneralSettings();
  // As when the rate and then the time are set in the main window.
  experiment.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
  // The dimension holds one bit per axis. A value of 3 has both sine tables checked; a value of 2
  // gives 2 & 1 = 0 for axis 0, which is skipped, and 2 & 2 = 2 for axis 1.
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
  // The list of inputs is empty because this command reads no file.
  problem = TrvCliOutputProblem(path, TrvCliOutputKind::kExperiment, {}, a.Has("--force"));
  if (!problem.empty()) return TrvCliFail(problem, err);
  // SaveToFile reports success as 1, so any other result counts as a failure.
  if (experiment.SaveToFile(path, &problem) != 1) {
    return TrvCliFail("could not write " + path + ": " + problem, err);
  }
  out << "wrote " << path << ": " << experiment.Summary() << "\n";
  // The warnings follow a finished write and do not change the exit code, which stays 0.
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) err << warning << "\n";
  return kTrvCliOk;
}
