// The words of one command: its positional arguments, the options that take a value and the
// flags, checked against what the command accepts; and the readers of typed option values.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class TrvMatrix;

struct TrvCliArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // option -> its value
  std::set<std::string> flags;

  bool Has(const std::string& option) const {
    return values.count(option) != 0 || flags.count(option) != 0;
  }
};

// Sorts args into parsed. Empty on success, else the usage problem (an unknown option, a
// missing value, an option given twice).
std::string TrvCliSplitArguments(const std::vector<std::string>& args,
                                 const std::set<std::string>& valueOptions,
                                 const std::set<std::string>& flagOptions, TrvCliArguments& parsed);

// A whole-text finite plain decimal number: an optional sign, digits with at most one decimal
// point, an optional exponent ("-0.5", "2e-3"); no hexadecimal, "inf", comma or unit. False
// otherwise.
bool TrvCliReadNumber(const std::string& text, double& value);
// "OPTION takes a plain decimal number, not \"TEXT\"".
std::string TrvCliNotANumber(const std::string& option, const std::string& text);
// A number as the commands print it: 6 significant digits, 0 for -0, and "none" for a value
// that is not finite (it could not be computed).
std::string TrvCliNumber(double value);
// A whole-text decimal integer 0..max without sign; false otherwise.
bool TrvCliReadCount(const std::string& text, long long max, long long& value);

// A controlled element or filter typed as "NUM; DEN": two rows of coefficients in ascending
// powers of s. Trailing zero coefficients (of the highest powers) are dropped and the rows
// padded to one length. Returns a new 2 x n table owned by the caller, or null with problem
// set (not two rows, not numbers, zero denominator, more zeros than poles, a discrete system
// at sampleTime (s) that is not finite).
TrvMatrix* TrvCliReadTransferFunction(const std::string& text, std::string& problem,
                                      double sampleTime = 0.01);
