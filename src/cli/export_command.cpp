// tarvik-cli export: analyses a saved experiment and writes its Matlab script files, or both
// scripts' variables as one .mat file.
#include "app/experiment_controller.h"
#include "app/matlab_names.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/output_rule.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"

// Works in stages: wrong words are refused before the file is opened, and the script targets are
// checked before the analysis, so that most refusals come before anything is written.
int TrvCliExportCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "export";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {"--raw", "--est", "--mat"},
                                             {"--append", "--force", "--mat73"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one experiment file", err);
  const std::string& path = a.positional[0];
  const bool append = a.Has("--append");
  const bool mat = a.values.count("--mat") != 0;
  // Alone, --mat73 would have no file to apply to; it only selects the form of the one that --mat
  // names.
  if (a.Has("--mat73") && !mat) return TrvCliUsage(kName, "--mat73 needs --mat OUT.mat", err);
  if (mat && append) return TrvCliUsage(kName, "a .mat file cannot be appended to", err);
  // Below, an empty name means that a script is not wanted. An empty value typed by the user is
  // therefore refused here, or it would be taken as an option not given.
  for (const char* option : {"--raw", "--est", "--mat"}) {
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
  // The defaults apply only when no output is named at all: --raw alone writes no estimated data,
  // and --mat alone writes no scripts.
  if (raw.empty() && est.empty() && !mat) {
    const std::string& name = experiment->GetGeneralSettings()->GetExperimentName();
    raw = append ? "Data/" + TrvMatlabAppendFileName(name, kTrvRawAppendSuffix) : "Data/Raw_data.m";
    est = append ? "Data/" + TrvMatlabAppendFileName(name, kTrvEstimatedAppendSuffix)
                 : "Data/Est_data.m";
  }
  // Both names are empty when only --mat is given, so the first test keeps that from counting as a
  // clash. With one shared file the second script would replace or follow the first.
  if (!raw.empty() && (raw == est || TrvCliSameFile(raw, est))) {
    return TrvCliFail("--raw and --est name the same file " + raw + "; give two files", err);
  }
  // Both targets pass before either is written, so a refused second file does not leave a new
  // first one behind. The input path goes along for the output rule to compare.
  for (const std::string& target : {raw, est}) {
    if (target.empty()) continue;
    problem = TrvCliOutputProblem(target, TrvCliOutputKind::kMatlab, {path}, a.Has("--force"));
    if (!problem.empty()) return TrvCliFail(problem, err);
  }
  // Fills in the results from the loaded data, so it has to come before the writers below.
  controller.AnalyseLoaded();
  if (!raw.empty()) {
    if (!controller.WriteRawDataMatlab(raw, append, &problem)) {
      return TrvCliFail("could not write " + raw + ": " + problem, err);
    }
    out << "raw data:       " << raw << "\n";
  }
  // A failure from here on returns 1 but leaves the raw data file already written.
  if (!est.empty()) {
    if (!controller.WriteEstimatedDataMatlab(est, append, &problem)) {
      return TrvCliFail("could not write " + est + ": " + problem, err);
    }
    out << "estimated data: " << est << "\n";
  }
  if (mat) {
    // The key is known to exist here because mat is true, so the lookup adds no empty entry.
    const std::string& target = a.values["--mat"];
    if (!controller.WriteMatFile(target, a.Has("--mat73"), &problem)) {
      return TrvCliFail("could not write " + target + ": " + problem, err);
    }
    out << (a.Has("--mat73") ? "MAT 7.3 file:   " : "MAT 5 file:     ") << target << "\n";
  }
  return kTrvCliOk;
}
