// tarvik-cli export: analyses a saved experiment and writes its Matlab script files.
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/experiment_loading.h"
#include "experiment/experiment_settings.h"

namespace {

// Every character outside letters, digits, "_" and "." becomes "_", as for the main window's
// append files.
std::string SafeName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.';
    if (!keep) c = '_';
  }
  return safe;
}

}  // namespace

int TrvCliExportCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "export";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {"--raw", "--est"}, {"--append"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one experiment file", err);
  const std::string& path = a.positional[0];
  const bool append = a.Has("--append");
  for (const char* option : {"--raw", "--est"}) {
    if (a.values.count(option) && a.values[option].empty()) {
      return TrvCliUsage(kName, std::string(option) + " needs a file name", err);
    }
  }

  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  if (!TrvCliLoadExperiment(path, *experiment, problem)) return TrvCliFail(problem, err);
  if (experiment->GetOutputSettings()->GetRawData() == nullptr) {
    return TrvCliFail(path + ": no logged data to export (simulate or run it first)", err);
  }

  // Without a file named, both are written where the main window puts them.
  std::string raw = a.values.count("--raw") ? a.values["--raw"] : "";
  std::string est = a.values.count("--est") ? a.values["--est"] : "";
  if (raw.empty() && est.empty()) {
    const std::string name = SafeName(experiment->GetGeneralSettings()->GetExperimentName());
    raw = append ? "Data/" + name + "_rawapp.m" : "Data/Raw_data.m";
    est = append ? "Data/" + name + ".m" : "Data/Est_data.m";
  }
  controller.AnalyseLoaded();
  if (!raw.empty()) {
    if (!controller.WriteRawDataMatlab(raw, append, &problem)) {
      return TrvCliFail("could not write " + raw + ": " + problem, err);
    }
    out << "raw data:       " << raw << "\n";
  }
  if (!est.empty()) {
    if (!controller.WriteEstimatedDataMatlab(est, append, &problem)) {
      return TrvCliFail("could not write " + est + ": " + problem, err);
    }
    out << "estimated data: " << est << "\n";
  }
  return kTrvCliOk;
}
