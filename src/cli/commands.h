// The commands of tarvik-cli. Each takes the words after its name, writes results to out and
// problems to err, and returns an exit code of cli/cli.h.
#pragma once

#include <ostream>
#include <string>
#include <vector>

using TrvCliWords = std::vector<std::string>;

int TrvCliNewCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliInfoCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliSimulateCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliRunCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliAnalyseCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliExportCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliPlotCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliFitCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);
int TrvCliTableCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err);

// The header line of `fit --csv`.
extern const char kTrvCliFitCsvHeader[];

// The usage lines of one command ("new", "info", ...), each ending in a line end.
std::string TrvCliUsageOf(const std::string& command);
// Writes "tarvik-cli <command>: <problem>" and the command's usage to err; returns 2.
int TrvCliUsage(const std::string& command, const std::string& problem, std::ostream& err);
// Writes "ERROR: <message>" to err; returns 1.
int TrvCliFail(const std::string& message, std::ostream& err);
