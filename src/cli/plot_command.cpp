// tarvik-cli plot: renders plot pages of a saved experiment to PNG, PDF or SVG files without a
// window.
#include <filesystem>
#include <string>
#include <system_error>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/output_rule.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "numerics/safe_file_name.h"
#include "render/plot_export.h"
#include "render/plot_page.h"

namespace {

// Pages 12..14 plot step responses.
const int kFirstStepPage = 12;

// Whole text of decimal digits, small enough for an int; false otherwise.
bool ParseCount(const std::string& text, int& value) {
  // Six digits at most keeps the result at or below 999999, so the sum below cannot overflow; a
  // sign, a blank or a decimal point is refused too.
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

// Split at the first lower-case x: 800x600 gives 800 and 600, while 800x600x2 fails because its
// second part still holds an x. The range is left to Parse.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseCount(text.substr(0, x), width) &&
         ParseCount(text.substr(x + 1), height);
}

struct Options {
  bool force = false;
  std::string file;
  std::string output;
  std::string folder;
  int page = -1;
  int axis = 0;  // 0: the first analysed axis of the experiment
  int width = kTrvPlotDefaultWidth;
  int height = kTrvPlotDefaultHeight;
};

// Empty on success, otherwise the usage problem.
std::string Parse(const std::vector<std::string>& args, Options& options) {
  bool pageGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool hasValue = i + 1 < args.size();
    if (word == "--page" || word == "--axis" || word == "--size" || word == "-o" ||
        word == "--all") {
      if (!hasValue) return word + " needs a value";
      // Taking the value moves i past it, so it is never examined as an option or a file name
      // itself.
      const std::string& value = args[++i];
      if (word == "--page") {
        // ParseCount lets no minus sign through, so only the upper end needs a test.
        if (!ParseCount(value, options.page) || options.page >= kTrvPlotPageCount) {
          return "page must be 0.." + std::to_string(kTrvPlotPageCount - 1) + ": " + value;
        }
        pageGiven = true;
      } else if (word == "--axis") {
        // 0 must not be typed, since in Options it stands for no axis given.
        if (!ParseCount(value, options.axis) || options.axis < 1 || options.axis > 3) {
          return "axis must be 1 or 2: " + value;
        }
      } else if (word == "--size") {
        if (!ParseSize(value, options.width, options.height)) return "size must be WxH: " + value;
      } else if (word == "-o") {
        options.output = value;
      } else {
        options.folder = value;
      }
    } else if (word == "--force") {
      options.force = true;
    } else if (!word.empty() && word[0] == '-') {
      return "unknown option " + word;
    } else if (options.file.empty()) {
      options.file = word;
    } else {
      return "more than one experiment file";
    }
  }
  if (options.file.empty()) return "no experiment file";
  // One of the two modes must be chosen in full: --all DIR by itself, or --page and -o together.
  // Checked after the loop, so the order of the words does not matter.
  if (!options.folder.empty()) {
    if (pageGiven || !options.output.empty()) return "--all cannot be combined with --page or -o";
  } else if (!pageGiven || options.output.empty()) {
    return "give --page N with -o OUT.png (or .pdf, .svg), or --all DIR";
  }
  if (!options.output.empty() && TrvPictureFormatOf(options.output) == TrvPictureFormat::kUnknown) {
    return "the picture must be a .png, .pdf or .svg file: " + options.output;
  }
  // Needs the page as well, which may come after --axis on the command line.
  if (options.axis == 3 && !(pageGiven && options.page == 10)) {
    return "axis 3 (both forcing functions) only exists on page 10";
  }
  // The least size is a multiple of the plot margin, read from a default plotter, so it moves with
  // that margin. This is also where a side of 0, which ParseSize accepts, is refused.
  const double margin = TrvPlotter().GetMargin();
  if (options.width < kTrvPlotMinWidthMargins * margin ||
      options.height < kTrvPlotMinHeightMargins * margin || options.width > kTrvPlotMaxSide ||
      options.height > kTrvPlotMaxSide) {
    return "size must lie between " +
           std::to_string(static_cast<int>(kTrvPlotMinWidthMargins * margin)) + "x" +
           std::to_string(static_cast<int>(kTrvPlotMinHeightMargins * margin)) + " and " +
           std::to_string(kTrvPlotMaxSide) + "x" + std::to_string(kTrvPlotMaxSide);
  }
  return "";
}

}  // namespace

// Loads the experiment into the controller, analyses it, then writes either one page or the whole
// set. The single-page branch returns on its own; what follows it serves --all only. Usage
// problems go through TrvCliUsage, later failures through TrvCliFail.
int TrvCliPlotCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  const char* kName = "plot";
  Options options;
  std::string problem = Parse(args, options);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);

  TrvExperimentController controller;
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  if (TrvLoadCheckedExperiment(options.file, experiment, problem) != TrvCheckedLoad::kLoaded) {
    return TrvCliFail(problem, err);
  }
  if (!options.output.empty()) {
    // Asked before the analysis, so a refused output stops the command early. With --all the file
    // names are not known yet, and each is checked as it comes up.
    problem = TrvCliOutputProblem(options.output, TrvCliOutputKind::kPicture, {options.file},
                                  options.force);
    if (!problem.empty()) return TrvCliFail(problem, err);
  }
  controller.AnalyseLoaded();
  // Pictures show what the plot window shows, the fitted model on the pilot page included.
  controller.GetPlotter()->SetShowSubjectFit(true);
  const TrvPlotter& plotter = *controller.GetPlotter();
  if (options.axis == 0) {
    const std::vector<int> axes = TrvAnalysedAxes(experiment.GetGeneralSettings()->GetDimension());
    // An empty list falls back to axis 1, which also keeps front() off an empty vector.
    options.axis = axes.empty() ? 1 : axes.front();
  }

  std::string error;
  if (options.folder.empty()) {
    TrvPlotPage page;
    page.page = options.page;
    // Axis 3 names both forcing functions and has no results of its own, so the results axis
    // becomes 1 while the forcing axis keeps the 3.
    page.resultsAxis = options.axis == 3 ? 1 : options.axis;
    page.forcingAxis = options.axis;
    // As --all: the step pages draw only what a step-response task logs.
    if (options.page >= kFirstStepPage && !TrvIsStepTask(experiment)) {
      return TrvCliFail("page " + std::to_string(options.page) + " (" + TrvPlotPageName(page) +
                            ") has no data for this task (" +
                            TrvTaskName(experiment.GetGeneralSettings()->GetTaskType()) +
                            "); it shows step-response tasks",
                        err);
    }
    const int result =
        TrvWritePlotPicture(plotter, page, options.width, options.height, options.output, &error);
    if (result == kTrvPlotNoData) {
      return TrvCliFail("page " + std::to_string(options.page) + " (" + TrvPlotPageName(page) +
                            ") has no plot data for this experiment",
                        err);
    }
    if (result != kTrvPlotWritten) {
      return TrvCliFail("could not write " + options.output + ": " + error, err);
    }
    out << options.output << "\n";
    return kTrvCliOk;
  }

  std::error_code failed;
  // Success is judged by whether the folder exists afterwards, so one that was already there is
  // fine. The second error code keeps the lookup from overwriting the reason in failed.
  std::filesystem::create_directories(options.folder, failed);
  std::error_code ignored;
  if (!std::filesystem::is_directory(options.folder, ignored)) {
    // A file of that name, or a parent that may not be written: the system's reason.
    const std::string why = failed ? failed.message() : std::string("a file of that name is there");
    return TrvCliFail("cannot make the folder " + options.folder + ": " + why, err);
  }
  const std::string& name = experiment.GetGeneralSettings()->GetExperimentName();
  if (TrvSafeFileName(name) != name) {
    err << "WARNING: the experiment name \"" << name
        << "\" holds characters unsafe in file names; the files are named \""
        << TrvSafeFileName(name) << "_...\"\n";
  }
  std::vector<std::string> written;
  std::string refused;
  // The page files obey the rule of every other output: no experiment or other file replaced
  // without --force.
  const auto refusal = [&](const std::string& path) {
    // Kept outside the lambda so that the code after the call can tell a refusal from a failed
    // write and print its text.
    refused = TrvCliOutputProblem(path, TrvCliOutputKind::kPicture, {options.file}, options.force);
    return refused;
  };
  const int count = TrvWriteAllPlotPages(plotter, options.folder, options.width, options.height,
                                         &written, &error, refusal);
  // Listed before any failure is reported, so the user sees which pages were written.
  for (const std::string& path : written) out << path << "\n";
  if (!refused.empty()) return TrvCliFail(refused, err);
  // A negative count is a failed write, 0 an experiment with no page to draw.
  if (count < 0) return TrvCliFail("could not write " + error, err);
  if (count == 0) return TrvCliFail("the experiment has no plot data", err);
  return kTrvCliOk;
}
