#include <map>
#include <sstream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/plot_command.h"
#include "numerics/message_channel.h"

namespace {

const char kCommandList[] =
    "usage: tarvik-cli [--verbose] COMMAND ARGUMENTS\n"
    "       tarvik-cli --help\n";

const char kHelpTail[] =
    "\n"
    "Experiment files are .trv files. Systems and filters are typed \"NUM; DEN\", the\n"
    "coefficients of each row in ascending powers of s: \"1; 0 1\" is 1/s, \"40; 40 1\" is\n"
    "40/(s + 40). simulate drives the experiment's own sample path with the model subject\n"
    "Hp(s) = K (1 + TL s) / (1 + TI s) e^(-tau s) plus Gaussian remnant of standard deviation SD\n"
    "(defaults K 3, TL 0, TI 0, tau 0.2 s, no remnant, seed 1, one run; more runs average,\n"
    "and in a step-response task make a series of step runs).\n"
    "--verbose shows the engines' diagnostic lines on standard error.\n"
    "\n"
    "Exit codes: 0 success, 1 failure (one \"ERROR: ...\" line on standard error),\n"
    "2 wrong usage (the problem and the usage on standard error).\n";

const char* const kCommands[] = {"new", "info", "simulate", "run", "analyse", "export", "plot"};

}  // namespace

std::string TrvCliHelpText() {
  std::string text = std::string(kCommandList) + "\ncommands:\n";
  for (const char* command : kCommands) text += TrvCliUsageOf(command);
  return text + kHelpTail;
}

int TrvCliMain(const std::vector<std::string>& allArgs, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = allArgs;
  bool verbose = false;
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
  const std::map<std::string, Command> commands = {
      {"new", TrvCliNewCommand},           {"info", TrvCliInfoCommand},
      {"simulate", TrvCliSimulateCommand}, {"run", TrvCliRunCommand},
      {"analyse", TrvCliAnalyseCommand},   {"analyze", TrvCliAnalyseCommand},
      {"export", TrvCliExportCommand}};
  const auto found = commands.find(command);
  if (found == commands.end() && command != "plot") {
    err << "tarvik-cli: unknown command " << command << "\n" << kCommandList;
    return kTrvCliUsage;
  }
  for (const std::string& word : rest) {
    if (word == "--help" || word == "-h") {
      out << TrvCliUsageOf(command == "analyze" ? "analyse" : command);
      return kTrvCliOk;
    }
  }
  // The plot command writes its own lines to the standard streams.
  if (command == "plot") return TrvCliPlotCommand(rest);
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
  static const std::map<std::string, std::string> usage = {
      {"new",
       "  tarvik-cli new OUT.trv [--task pursuit|compensatory|disturbance|step] [--axes h|v|hv]\n"
       "      [--time SECONDS] [--rate HZ] [--system \"NUM; DEN\"] [--vsystem \"NUM; DEN\"]\n"
       "      [--device mouse|joystick|keyboard] [--delay SECONDS] [--name NAME] [--average]\n"
       "      HZ is one of 100 80 75 50 35 25 20 10 5; SECONDS of --time up to 1400\n"},
      {"info", "  tarvik-cli info FILE.trv\n"},
      {"simulate",
       "  tarvik-cli simulate IN.trv -o OUT.trv [--gain K] [--lead TL] [--lag TI]\n"
       "      [--tau SECONDS] [--remnant SD] [--seed N] [--runs N]\n"},
      {"run", "  tarvik-cli run IN.trv -o OUT.trv      (a tracking run in a window)\n"},
      {"analyse", "  tarvik-cli analyse FILE.trv [--csv]\n"},
      {"export", "  tarvik-cli export FILE.trv [--raw RAW.m] [--est EST.m] [--append]\n"},
      {"plot",
       "  tarvik-cli plot FILE.trv --page N [--axis 1|2] [--size WxH] -o OUT.png\n"
       "  tarvik-cli plot FILE.trv --all DIR [--size WxH]\n"},
  };
  const auto found = usage.find(command);
  return found == usage.end() ? std::string() : found->second;
}

int TrvCliUsage(const std::string& command, const std::string& problem, std::ostream& err) {
  err << "tarvik-cli " << command << ": " << problem << "\nusage:\n" << TrvCliUsageOf(command);
  return kTrvCliUsage;
}

int TrvCliFail(const std::string& message, std::ostream& err) {
  err << "ERROR: " << message << "\n";
  return kTrvCliFailed;
}
