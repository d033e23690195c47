// tarvik-cli info: the summary line and main settings of an experiment file.
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"

int TrvCliInfoCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {}, {}, a);
  if (!problem.empty()) return TrvCliUsage("info", problem, err);
  if (a.positional.size() != 1) return TrvCliUsage("info", "give one experiment file", err);
  TrvExperimentSettings experiment;
  if (TrvLoadCheckedExperiment(a.positional[0], experiment, problem) != TrvCheckedLoad::kLoaded) {
    return TrvCliFail(problem, err);
  }
  TrvCliPrintInfo(experiment, out, err);
  TrvCliPrintSaturation(experiment, out, err);
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) err << warning << "\n";
  return kTrvCliOk;
}
