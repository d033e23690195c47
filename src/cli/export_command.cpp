// tarvik-cli export: analyses a saved experiment and writes its Matlab script files.
#include <filesystem>
#include <system_error>

#include "app/experiment_controller.h"
#include "app/matlab_names.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"

namespace {

// Makes the folder a file is to be written into; false when it cannot exist.
bool MakeFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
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
  if (TrvLoadCheckedExperiment(path, *experiment, problem) != TrvCheckedLoad::kLoaded)
    return TrvCliFail(problem, err);
  if (experiment->GetOutputSettings()->GetRawData() == nullptr) {
    return TrvCliFail(path + ": no logged data to export (simulate or run it first)", err);
  }

  // Without a file named, both are written where the main window puts them.
  std::string raw = a.values.count("--raw") ? a.values["--raw"] : "";
  std::string est = a.values.count("--est") ? a.values["--est"] : "";
  if (raw.empty() && est.empty()) {
    const std::string& name = experiment->GetGeneralSettings()->GetExperimentName();
    raw = append ? "Data/" + TrvMatlabAppendFileName(name, kTrvRawAppendSuffix) : "Data/Raw_data.m";
    est = append ? "Data/" + TrvMatlabAppendFileName(name, kTrvEstimatedAppendSuffix)
                 : "Data/Est_data.m";
  }
  controller.AnalyseLoaded();
  if (!raw.empty()) {
    if (!MakeFolderOf(raw) || !controller.WriteRawDataMatlab(raw, append)) {
      return TrvCliFail("could not write " + raw, err);
    }
    out << "raw data:       " << raw << "\n";
  }
  if (!est.empty()) {
    if (!MakeFolderOf(est) || !controller.WriteEstimatedDataMatlab(est, append)) {
      return TrvCliFail("could not write " + est, err);
    }
    out << "estimated data: " << est << "\n";
  }
  return kTrvCliOk;
}
