// tarvik-cli analyse: the analysis of a saved experiment with logged data, as a report or as
// a comma-separated table for scripts.
#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"

int TrvCliAnalyseCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {}, {"--csv"}, a);
  if (!problem.empty()) return TrvCliUsage("analyse", problem, err);
  if (a.positional.size() != 1) return TrvCliUsage("analyse", "give one experiment file", err);
  const std::string& path = a.positional[0];
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  if (TrvLoadCheckedExperiment(path, *experiment, problem) != TrvCheckedLoad::kLoaded)
    return TrvCliFail(problem, err);
  if (experiment->GetOutputSettings()->GetRawData() == nullptr) {
    return TrvCliFail(path + ": no logged data to analyse (simulate or run it first)", err);
  }
  if (TrvAnalysedAxes(experiment->GetGeneralSettings()->GetDimension()).empty()) {
    return TrvCliFail(path + ": the experiment names no horizontal or vertical axis", err);
  }
  controller.AnalyseLoaded();
  const TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  // The report and the table fail by the same rule, after writing what there is.
  if (a.Has("--csv")) {
    TrvCliPrintCsv(*experiment, engine, out);
  } else {
    out << experiment->Summary() << "\n";
    TrvCliPrintAnalysis(*experiment, engine, out);
    TrvCliPrintSaturation(*experiment, out, err);
  }
  problem = TrvCliAnalysisProblem(*experiment, engine);
  if (!problem.empty()) return TrvCliFail(path + ": " + problem, err);
  return kTrvCliOk;
}
