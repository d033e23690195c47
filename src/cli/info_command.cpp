// tarvik-cli info: the summary line and main settings of an experiment file.
#include "app/recovery_file.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/measurement_check.h"

// Prints to out what the file holds and to err what deserves a warning. Warnings leave the exit
// code at kTrvCliOk; a usage problem or a failed load changes it.
int TrvCliInfoCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {}, {}, a);
  if (!problem.empty()) return TrvCliUsage("info", problem, err);
  if (a.positional.size() != 1) return TrvCliUsage("info", "give one experiment file", err);
  // Runs a crashed or killed main window kept but never saved into this file.
  const std::string recovery = TrvRecoveryPathFor(a.positional[0]);
  // Asked before the load, because a file that cannot be loaded may still have runs in its
  // recovery file, and the failure text then names it.
  const bool pending = TrvRecoveryIsPending(recovery);
  TrvExperimentSettings experiment;
  // Any outcome but kLoaded ends the command before a setting is printed.
  if (TrvLoadCheckedExperiment(a.positional[0], experiment, problem) != TrvCheckedLoad::kLoaded) {
    if (pending) problem += "; its unsaved runs are in the recovery file " + recovery;
    return TrvCliFail(problem, err);
  }
  TrvCliPrintInfo(experiment, out, err);
  if (pending) {
    out << "recovery:             " << recovery
        << " holds runs not saved in this file (open it in tarvik to recover them)\n";
  }
  TrvCliPrintSaturation(experiment, out, err);
  for (const std::string& warning : TrvMeasurementWarnings(experiment)) err << warning << "\n";
  return kTrvCliOk;
}
