// tarvik-cli run: one real tracking run in the SDL window, analysed and saved.
#include <cstdlib>
#include <string>

#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "app/run_outcome.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/output_rule.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"

namespace {

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The real-time engine asks SDL for x11, which needs DISPLAY; another driver named by the
  // user may not.
  const bool otherDriver = driver != nullptr && *driver != '\0' && std::string(driver) != "x11";
  return (display != nullptr && *display != '\0') || otherDriver;
}

}  // namespace

int TrvCliRunCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "run";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {"-o"}, {"--force"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one experiment file", err);
  if (!a.values.count("-o") || a.values["-o"].empty()) {
    return TrvCliUsage(kName, "give the output file with -o OUT.trv", err);
  }
  const std::string input = a.positional[0];
  const std::string output = a.values["-o"];
  problem = TrvCliRunOutputProblem(output, input, a.Has("--force"));
  if (!problem.empty()) return TrvCliFail(problem, err);

  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  if (TrvLoadCheckedExperiment(input, *experiment, problem) != TrvCheckedLoad::kLoaded)
    return TrvCliFail(problem, err);
  // Refused by the main window's rule, before a window is asked for.
  problem = controller.StartProblem();
  if (!problem.empty()) return TrvCliFail(input + ": the run did not take place: " + problem, err);
  if (!HaveDisplay()) {
    return TrvCliFail(
        "a tracking run needs a display (DISPLAY is not set); simulate runs without "
        "one",
        err);
  }
  const TrvSystemSettings* system = experiment->GetSystemSettings();
  const bool stepTask = TrvIsStepTask(*experiment);
  // The engine must see the loaded settings (window mode and size, frame period). Successive
  // runs of a step task continue the series saved in the file; the controller keeps count.
  controller.ResetRealTimeEngine();
  if (!controller.RunAndAnalyse()) {
    const TrvRunOutcome& outcome = controller.GetRunOutcome();
    if (outcome.result == TrvRunResult::kNotStarted) {
      return TrvCliFail(input + ": the run did not take place: " + outcome.text, err);
    }
    return TrvCliFail(input + ": the tracking run delivered no data: " + outcome.text, err);
  }
  if (experiment->SaveToFile(output, &problem) != 1) {
    return TrvCliFail("could not write " + output + ": " + problem, err);
  }
  out << "ran " << experiment->Summary() << "\n";
  if (stepTask) {
    out << "step run " << system->GetCurrentStep() << " of " << system->GetStepRepeats() << "\n";
  }
  out << "saved to " << output << "\n";
  if (!controller.GetLastRunPriority().empty()) out << controller.GetLastRunPriority() << "\n";
  TrvCliPrintTiming(*experiment, out, err);
  TrvCliPrintAnalysis(*experiment, *controller.GetAnalysisEngine(), out);
  TrvCliPrintSaturation(*experiment, out, err);
  return TrvCliFinishRun(controller, output, err);
}
