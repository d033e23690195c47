/*
 * Turns the words of the command line into one call of a command function and its exit code, and
 * holds the texts that explain the commands. TrvCliMain takes off a leading --verbose, answers
 * requests for help, looks the command word up in a table of functions and calls the one found
 * with the remaining words. The message guard must be in place before that call. The usage texts
 * kept here serve the full help, the help of one command and the errors reported through
 * TrvCliUsage, so these show the same wording.
 */
#include <map>
#include <sstream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "experiment/experiment_time.h"
#include "experiment/sample_rates.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

// Heads the full help, and stands alone after a missing or unknown command word, where no
// command's own usage applies.
const char kCommandList[] =
    "usage: tarvik-cli [--verbose] COMMAND ARGUMENTS\n"
    "       tarvik-cli --help\n";

// Typed by hand, so a default, page number or limit named here has to change together with the
// code that sets it. The rate list and longest time in TrvCliUsageOf are instead taken from the
// program's own values.
const char kHelpTail[] =
    "\n"
    "Experiment files are .trv files. Systems and filters are typed \"NUM; DEN\", the\n"
    "coefficients of each row in ascending powers of s: \"1; 0 1\" is 1/s, \"40; 40 1\" is\n"
    "40/(s + 40). simulate drives the experiment's own sample path with the model subject\n"
    "Hp(s) = K (1 + TL s) / (1 + TI s) e^(-tau s) plus Gaussian remnant of standard deviation SD\n"
    "(defaults K 3, TL 0, TI 0, tau 0.2 s, no remnant, seed 1, one run; more runs average,\n"
    "and in a step-response task make a series of step runs). fit finds K, TL, TI and tau of\n"
    "that model in the analysed describing function, the input device's filter and gain, the\n"
    "input delay and the loop's sample divided out.\n"
    "--verbose shows the engines' diagnostic lines on standard error.\n"
    "\n"
    "The analyse table, per forcing sine: omega [rad/s]; |Hp| [input units per unit of error]\n"
    "and phase Hp [deg]; |Ho|, |Hc| [ratio] and their phases [deg]; |bias| [units of Hp] and\n"
    "ph bias [deg]; gain var [units of Hp squared]; phase var [deg^2]; S/N [power ratio].\n"
    "Score [% of the forcing function's variance, none for a step task], time on target [s],\n"
    "statistics in display units (input velocity per second).\n"
    "\n"
    "Plot pages: 0 time histories (forcing function, error, output), 1 time histories\n"
    "(error, input), 2 forcing function, 3-6 power spectral densities of the forcing\n"
    "function, output, input and error, 7 describing function Hp, 8 controlled element and\n"
    "open loop, 9 forcing-function preview, 10 forcing function before the run (--axis 3:\n"
    "both), 11 open-loop preview (editor only), 12 step response, 13 step phase plot,\n"
    "14 step difficulty. --axis defaults to the first analysed axis.\n"
    "\n"
    "Files replace their old version only when written whole; a missing folder is made. A\n"
    "file that holds logged runs, or is not of the kind written (an experiment file, a Matlab\n"
    "script, a picture), is replaced only with --force; an output that is the command's\n"
    "input file is refused (simulate and run may write back into their own input).\n"
    "Input files must be regular files that begin as an experiment file does, of at most\n"
    "256 MB. Numbers are plain decimals (\"0.5\", \"2e-3\"). \"WARNING: ...\" lines go to\n"
    "standard error.\n"
    "Exit codes: 0 success, 1 failure (one \"ERROR: ...\" line on standard error, after any\n"
    "\"WARNING: ...\" lines; also when nothing could be analysed, the file still saved),\n"
    "2 wrong usage (the problem and the usage on standard error).\n";

// Sets the order of the commands in the full help. A new command needs an entry here, in the table
// of TrvCliMain and in the map of TrvCliUsageOf; without the last it would drop out of the help
// silently, because its usage is then an empty string.
const char* const kCommands[] = {"new",    "info", "simulate", "run",  "analyse",
                                 "export", "fit",  "plot",     "table"};

}  // namespace

// Each usage text brings its own line end, so the pieces are joined without separators, and
// kHelpTail starts with the blank line that parts it from them.
std::string TrvCliHelpText() {
  std::string text = std::string(kCommandList) + "\ncommands:\n";
  for (const char* command : kCommands) text += TrvCliUsageOf(command);
  return text + kHelpTail;
}

// The order of the checks matters: "--verbose" alone leaves no words and returns 2 as a missing
// command, while "--help" is answered with 0 before the command table is searched.
int TrvCliMain(const std::vector<std::string>& allArgs, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = allArgs;
  bool verbose = false;
  // Recognised only as the first word; after the command name it is passed on as one of the
  // command's own words. Erasing it puts the command at args[0] in both cases.
  if (!args.empty() && args[0] == "--verbose") {
    verbose = true;
    args.erase(args.begin());
  }
  if (args.empty()) {
    err << "tarvik-cli: no command given\n" << kCommandList;
    return kTrvCliUsage;
  }
  const std::string command = args[0];
  const TrvCliWords rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << TrvCliHelpText();
    return kTrvCliOk;
  }

  using Command = int (*)(const TrvCliWords&, std::ostream&, std::ostream&);
  // Both spellings, "analyse" and "analyze", lead to the same function.
  const std::map<std::string, Command> commands = {
      {"new", TrvCliNewCommand},           {"info", TrvCliInfoCommand},
      {"simulate", TrvCliSimulateCommand}, {"run", TrvCliRunCommand},
      {"analyse", TrvCliAnalyseCommand},   {"analyze", TrvCliAnalyseCommand},
      {"export", TrvCliExportCommand},     {"fit", TrvCliFitCommand},
      {"plot", TrvCliPlotCommand},         {"table", TrvCliTableCommand}};
  const auto found = commands.find(command);
  if (found == commands.end()) {
    err << "tarvik-cli: unknown command " << command << "\n" << kCommandList;
    return kTrvCliUsage;
  }
  // Looked for before the command parses its words, so help also works beside incomplete
  // arguments, as in "plot --page --help".
  for (const std::string& word : rest) {
    if (word == "--help" || word == "-h") {
      // The usage map holds only the key "analyse"; without the translation the other spelling
      // would print nothing.
      out << TrvCliUsageOf(command == "analyze" ? "analyse" : command);
      return kTrvCliOk;
    }
  }
  // The engines' lines go to err with --verbose and nowhere otherwise, so that results on out
  // (a table for a pipe) stay clean.
  const TrvMessageGuard messages(
      verbose ? TrvMessageSink([&err](const std::string& text) { err << text; })
              : TrvMessageSink());
  try {
    return found->second(rest, out, err);
  } catch (...) {
    // The engines throw nothing; this catches what the standard library may (out of memory).
    return TrvCliFail("the command failed unexpectedly", err);
  }
}

std::string TrvCliUsageOf(const std::string& command) {
  // Built once, at the first call: the text of "new" is joined from the rate list and the longest
  // time, so it cannot be a plain literal.
  static const std::map<std::string, std::string> usage = {
      {"new",
       "  tarvik-cli new OUT.trv [--task pursuit|compensatory|disturbance|step] [--axes h|v|hv]\n"
       "      [--time SECONDS] [--rate HZ] [--system \"NUM; DEN\"] [--vsystem \"NUM; DEN\"]\n"
       "      [--device mouse|joystick|keyboard] [--delay SECONDS] [--name NAME]\n"
       "      [--subject NAME] [--average] [--window start|end] [--preview SECONDS] [--force]\n"
       "      HZ is one of " +
           TrvSampleRateList() + "; SECONDS of --time up to " +
           TrvFormatDouble(kTrvLongestExperimentTime) +
           "; --window end\n"
           "      analyses the last samples of the run, after a run-in; --preview shows a pursuit\n"
           "      task's path up to 2 s ahead; --force replaces a file that holds logged runs or "
           "is\n"
           "      no experiment file\n"},
      {"info", "  tarvik-cli info FILE.trv\n"},
      {"simulate",
       "  tarvik-cli simulate IN.trv -o OUT.trv [--gain K] [--lead TL] [--lag TI]\n"
       "      [--tau SECONDS] [--remnant SD] [--seed N] [--runs N] [--preview-gain KF] [--force]\n"
       "      KF adds KF times the target's value preview time - tau ahead (pursuit task)\n"},
      {"run", "  tarvik-cli run IN.trv -o OUT.trv [--force]      (a tracking run in a window)\n"},
      {"analyse", "  tarvik-cli analyse FILE.trv [--csv]\n"},
      {"export",
       "  tarvik-cli export FILE.trv [--raw RAW.m] [--est EST.m] [--append] [--force]\n"
       "      [--mat OUT.mat [--mat73]]\n"
       "      --mat writes every variable of both scripts into one .mat file (MAT 5, or\n"
       "      the HDF5-based 7.3 form with --mat73)\n"},
      {"fit",
       "  tarvik-cli fit FILE.trv [--model gain-delay|lead|lag|lead-lag|auto] [--all-bins] "
       "[--csv]\n"},
      {"table",
       "  tarvik-cli table FILE.trv... | DIR [--per axis|bin] [--csv|--tsv] [-o OUT]\n"
       "      [--jobs N] [--recursive]\n"
       "      one row per file and analysed axis (or per file, axis and forcing bin), files in\n"
       "      the order given, a folder's .trv files sorted by path; --jobs defaults to the\n"
       "      number of cores; an unreadable file is reported and left out (exit 1)\n"},
      {"plot",
       "  tarvik-cli plot FILE.trv --page N [--axis 1|2] [--size WxH] -o OUT.png|.pdf|.svg "
       "[--force]\n"
       "  tarvik-cli plot FILE.trv --all DIR [--size WxH]\n"
       "      pages 0..14; --axis 3 on page 10 plots both forcing functions; default size "
       "800x600\n"},
  };
  const auto found = usage.find(command);
  // An unknown name gives an empty text and no error, so a misspelt key shows only as missing
  // usage lines.
  return found == usage.end() ? std::string() : found->second;
}

// command must be a key of the usage map, or the heading "usage:" is followed by nothing.
int TrvCliUsage(const std::string& command, const std::string& problem, std::ostream& err) {
  err << "tarvik-cli " << command << ": " << problem << "\nusage:\n" << TrvCliUsageOf(command);
  return kTrvCliUsage;
}

// message comes without the prefix and without a line end, as both are added here.
int TrvCliFail(const std::string& message, std::ostream& err) {
  err << "ERROR: " << message << "\n";
  return kTrvCliFailed;
}
