// tarvik-cli simulate: runs the model subject through an experiment, analyses, saves.
#include "analysis/analysis_engine.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/output_rule.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "numerics/number_format.h"
#include "simulation/simulated_subject.h"

namespace {

// TrvCliReadCount takes this as the upper limit of --runs; the usage text below spells out the
// same 1000, so the two change together.
const long long kMostRuns = 1000;

}  // namespace

// Options and subject parameters are checked before the experiment is loaded, so a mistyped number
// ends in a usage error without the file being read. The runs then share one controller, and its
// experiment is saved once, after the last run.
int TrvCliSimulateCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "simulate";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args,
                                             {"-o", "--gain", "--lead", "--lag", "--tau",
                                              "--remnant", "--seed", "--runs", "--preview-gain"},
                                             {"--force"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one experiment file", err);
  if (!a.values.count("-o") || a.values["-o"].empty()) {
    return TrvCliUsage(kName, "give the output file with -o OUT.trv", err);
  }
  const std::string input = a.positional[0];
  const std::string output = a.values["-o"];
  problem = TrvCliRunOutputProblem(output, input, a.Has("--force"));
  if (!problem.empty()) return TrvCliFail(problem, err);

  TrvSubjectParameters subject;
  struct NumberOption {
    const char* option;
    double* value;
  };
  // Each entry points into subject, so a parsed number lands straight in its field, and an option
  // that is not given leaves the field's default alone.
  const NumberOption numbers[] = {
      {"--gain", &subject.gain},       {"--lead", &subject.lead},
      {"--lag", &subject.lag},         {"--tau", &subject.delay},
      {"--remnant", &subject.remnant}, {"--preview-gain", &subject.previewGain}};
  for (const NumberOption& n : numbers) {
    if (a.values.count(n.option) && !TrvCliReadNumber(a.values[n.option], *n.value)) {
      return TrvCliUsage(kName, TrvCliNotANumber(n.option, a.values[n.option]), err);
    }
  }
  // The number of runs must be known before --seed is read, because it lowers the largest seed
  // allowed.
  long long runs = 1;
  if (a.values.count("--runs") &&
      (!TrvCliReadCount(a.values["--runs"], kMostRuns, runs) || runs < 1)) {
    return TrvCliUsage(kName, "--runs takes a whole number from 1 to 1000", err);
  }
  // The last run uses the first seed plus runs - 1, which must not pass kMaxSeed. With --runs 5
  // the limit is therefore kMaxSeed - 4.
  if (a.values.count("--seed") &&
      !TrvCliReadCount(a.values["--seed"], TrvSimulatedSubject::kMaxSeed - (runs - 1),
                       subject.seed)) {
    return TrvCliUsage(kName,
                       "--seed takes a whole number from 0 to " +
                           std::to_string(TrvSimulatedSubject::kMaxSeed - (runs - 1)),
                       err);
  }
  problem = TrvSimulatedSubject::Check(subject);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);

  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  if (TrvLoadCheckedExperiment(input, *experiment, problem) != TrvCheckedLoad::kLoaded)
    return TrvCliFail(problem, err);
  // This second check needs the loaded settings, so it cannot join the one above.
  problem = TrvSimulatedSubject::CheckFor(subject, *experiment);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  TrvGeneralSettings* general = experiment->GetGeneralSettings();
  const bool stepTask = TrvIsStepTask(*experiment);
  // Kept now because the loop overwrites the setting before each run.
  const bool averageSetting = general->GetAverageRuns();
  // The runs of one command are one series of step runs.
  if (stepTask) controller.StartStepSeries();

  // The loop changes subject.seed, so the first one is kept for the report line.
  const long long firstSeed = subject.seed;
  for (long long run = 0; run < runs; ++run) {
    // Every simulation starts its own data; the runs after the first are averaged with it
    // (in a step series only when the experiment itself averages).
    general->SetAverageRuns(run > 0 && (!stepTask || averageSetting));
    // With --seed 7 and --runs 3 the runs use 7, 8 and 9.
    subject.seed = firstSeed + run;
    TrvSimulatedSubject simulated(subject);
    // One failed run ends the command before the save, so the runs already done are not written
    // either.
    if (!controller.RunAndAnalyse(simulated)) {
      if (controller.GetRunOutcome().result == TrvRunResult::kNotStarted) {
        return TrvCliFail(
            input + ": the run did not take place: " + controller.GetRunOutcome().text, err);
      }
      return TrvCliFail(input + ": the simulated run delivered no data", err);
    }
  }
  // The loop leaves the flag as its last run needed it, and the file must not keep that. A step
  // task gets its own setting back; another task is saved as averaging when several runs were
  // averaged or it averaged before. A single run of an averaging experiment thus ran with false
  // and is saved with true.
  general->SetAverageRuns(stepTask ? averageSetting : (runs > 1 || averageSetting));

  // Saving comes before the report, so "saved to" is printed only once the file is written.
  if (experiment->SaveToFile(output, &problem) != 1) {
    return TrvCliFail("could not write " + output + ": " + problem, err);
  }
  out << "simulated " << runs << (runs == 1 ? " run" : " runs") << " of " << experiment->Summary()
      << "\n";
  out << "subject: K " << TrvCliNumber(subject.gain) << ", TL " << TrvCliNumber(subject.lead)
      << " s, TI " << TrvCliNumber(subject.lag) << " s, tau " << TrvCliNumber(subject.delay)
      << " s, remnant " << TrvCliNumber(subject.remnant) << ", seed " << firstSeed;
  if (subject.previewGain != 0.0) {
    out << ", preview gain " << TrvCliNumber(subject.previewGain) << " on the path "
        << TrvCliNumber(general->ShowsPreview() ? general->GetPreviewTime() : 0.0) << " s ahead";
  }
  out << "\n";
  out << "saved to " << output << "\n";
  TrvCliPrintAnalysis(*experiment, *controller.GetAnalysisEngine(), out);
  TrvCliPrintSaturation(*experiment, out, err);
  return TrvCliFinishRun(controller, output, err);
}
