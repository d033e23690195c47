// tarvik-cli fit: the subject's own parameters (precision model) fitted to the describing
// function of a saved experiment with logged data, per analysed axis.
#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "numerics/number_format.h"

// Thirteen columns, which the row loop in TrvCliFitCommand must fill in the same order: axis,
// model, ten numbers, bins. The extern declaration in cli/commands.h gives this const array its
// external linkage.
const char kTrvCliFitCsvHeader[] =
    "axis,model,K,TL,TI,tau,K_se,TL_se,TI_se,tau_se,rms_residual,vaf,bins";

namespace {

// Axis 1 is horizontal and any other number vertical. Null means the analysis gave no results for
// that axis, which the caller turns into a problem text.
const TrvAnalysisResults* AxisResults(const TrvAnalysisEngine& engine, int axis) {
  if (axis == 1) return engine.hasHorizontalResults() ? engine.getHorizontalResults() : nullptr;
  return engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr;
}

std::string Number(double value) {
  return TrvFormatDouble(value);
}

// With atBound the value and its error are left out and the line shows 0. The unit brings its own
// leading blank, so K can pass an empty one and leave no trailing space.
void Parameter(std::ostream& out, const char* name, double value, double error, const char* unit,
               bool atBound = false) {
  if (atBound) {
    out << "  " << name << "0" << unit
        << " (held at its bound; TL, TI and tau are never negative)\n";
    return;
  }
  out << "  " << name << Number(value) << " +- " << Number(error) << unit << "\n";
}

}  // namespace

// Goes from usage checks to loading, analysis and one report per analysed axis. An axis without a
// reliable fit is reported and passed over; with two axes and one good fit the result is still 0.
int TrvCliFitCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "fit";
  TrvCliArguments a;
  std::string problem = TrvCliSplitArguments(args, {"--model"}, {"--csv", "--all-bins"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.size() != 1) return TrvCliUsage(kName, "give one experiment file", err);
  TrvSubjectModel model = TrvSubjectModel::kLeadLag;
  // "auto" is not looked up as a model name, so model then stays at lead-lag. The count test comes
  // first because operator[] would add an empty entry for an option that was not given.
  const bool automatic = a.values.count("--model") && a.values["--model"] == "auto";
  if (a.values.count("--model") && !automatic &&
      !TrvSubjectModelFromName(a.values["--model"], model)) {
    return TrvCliUsage(kName, "the model must be gain-delay, lead, lag, lead-lag or auto", err);
  }
  const std::string& path = a.positional[0];
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  // Loads into the controller's own experiment, the one AnalyseLoaded works on below.
  if (TrvLoadCheckedExperiment(path, *experiment, problem) != TrvCheckedLoad::kLoaded) {
    return TrvCliFail(problem, err);
  }
  if (experiment->GetOutputSettings()->GetRawData() == nullptr) {
    return TrvCliFail(path + ": no logged data to fit (simulate or run it first)", err);
  }
  const std::vector<int> axes = TrvAnalysedAxes(experiment->GetGeneralSettings()->GetDimension());
  if (axes.empty()) {
    return TrvCliFail(path + ": the experiment names no horizontal or vertical axis", err);
  }
  controller.AnalyseLoaded();
  const TrvAnalysisEngine& engine = *controller.GetAnalysisEngine();
  const bool csv = a.Has("--csv");
  const bool allBins = a.Has("--all-bins");
  if (csv) out << kTrvCliFitCsvHeader << "\n";
  if (!csv) out << experiment->Summary() << "\n";
  int fitted = 0;
  std::string lastProblem = "no describing function";
  for (int axis : axes) {
    const TrvAnalysisResults* results = AxisResults(engine, axis);
    TrvSubjectFits fits;
    if (results != nullptr && results->GetSubjectFits() != nullptr) {
      // The analysis keeps the fits of its trusted bins; every bin is a fit of its own.
      fits = allBins ? TrvFitSubjectModelsToResults(*experiment, *results, axis, true)
                     : *results->GetSubjectFits();
    } else {
      // Every model gets the same text, so whichever one is picked below, the report has a reason
      // to print.
      for (TrvSubjectFit& fit : fits.models) {
        fit.problem =
            "no describing function (the analysis needs a power of two of rows, "
            "at least 128)";
      }
    }
    const TrvSubjectFit& fit = automatic ? fits.Chosen() : fits.Of(model);
    // When auto finds no reliable fit, shown falls back to lead-lag, which was not asked for; the
    // CSV row therefore writes "auto" in that case.
    const TrvSubjectModel shown = automatic && fit.ok ? fit.model : model;
    if (!fit.ok) {
      lastProblem = fit.problem;
    } else {
      ++fitted;
    }
    if (csv) {
      out << axis << "," << (automatic && !fit.ok ? "auto" : TrvSubjectModelName(shown));
      // Same order as the header. A failed fit leaves the cells empty but keeps the commas: axis 1
      // with auto gives "1,auto" and eleven commas, still thirteen columns. 17 digits let a double
      // be read back unchanged.
      for (double value : {fit.gain, fit.lead, fit.lag, fit.delay, fit.gainError, fit.leadError,
                           fit.lagError, fit.delayError, fit.rmsResidual, fit.vaf}) {
        out << "," << (fit.ok ? TrvFormatDouble(value, 17) : "");
      }
      out << "," << (fit.ok ? std::to_string(fit.points) : "") << "\n";
      continue;
    }
    out << "== " << (axis == 1 ? "horizontal" : "vertical") << " axis\n";
    if (!fit.ok) {
      out << "  no reliable fit: " << fit.problem << "\n";
      continue;
    }
    out << "  model:     " << TrvSubjectModelName(shown)
        << (automatic ? " (auto: the lowest information criterion of the reliable fits)" : "")
        << ", Hp = K (1 + TL s) / (1 + TI s) e^(-tau s)\n";
    Parameter(out, "K:         ", fit.gain, fit.gainError, "");
    if (shown == TrvSubjectModel::kLead || shown == TrvSubjectModel::kLeadLag) {
      Parameter(out, "TL:        ", fit.lead, fit.leadError, " s", fit.leadAtBound);
    }
    if (shown == TrvSubjectModel::kLag || shown == TrvSubjectModel::kLeadLag) {
      Parameter(out, "TI:        ", fit.lag, fit.lagError, " s", fit.lagAtBound);
    }
    Parameter(out, "tau:       ", fit.delay, fit.delayError, " s", fit.delayAtBound);
    out << "  residual:  rms " << Number(fit.rmsResidual) << " over " << fit.points << " bins, "
        << (fit.weighted ? "weighted by the estimated variances" : "unweighted") << "\n";
    out << "  vaf:       " << Number(fit.vaf) << " % of the bins used"
        << (allBins ? " (all bins)" : " (the trusted bins)") << "\n";
  }
  // The rows or axis blocks are already on out by now, so the error line and the exit code are
  // what tell a script that none of them holds a fit. The reason given is that of the last axis.
  if (fitted == 0) return TrvCliFail(path + ": no reliable fit: " + lastProblem, err);
  return kTrvCliOk;
}
