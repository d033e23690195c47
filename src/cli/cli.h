// The tarvik-cli program: experiments made, inspected, simulated, run, analysed, exported and
// plotted from a shell, for machines without a display, scripts and batch work.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit codes of every command.
constexpr int kTrvCliOk = 0;
constexpr int kTrvCliFailed = 1;  // after one "ERROR: ..." line on the error stream
constexpr int kTrvCliUsage = 2;   // after the problem and a usage text on the error stream

// args: the words after the program name. Results go to out, problems to err; the engines'
// diagnostic lines (written to standard output) are held back while a command runs, or sent
// to err when the first word is --verbose. Returns the exit code.
int TrvCliMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The whole --help text.
std::string TrvCliHelpText();
