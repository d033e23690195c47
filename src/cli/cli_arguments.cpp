/*
 * Turns the words of a command line into checked values. TrvCliSplitArguments first sorts the
 * words into positionals, options with a value and flags, all still as text; a command then passes
 * single texts to the typed readers. The number reader tests the spelling before it parses, and
 * the transfer-function reader uses it for each coefficient. Nothing here prints: failures come
 * back as false, or as a problem text that the caller reports. No state is kept between calls.
 */
#include "cli/cli_arguments.h"

#include <cmath>
#include <sstream>

#include "experiment/measurement_check.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

// Stops at the first problem, so parsed then holds just the words before it. Use its contents only
// after an empty return.
std::string TrvCliSplitArguments(const std::vector<std::string>& args,
                                 const std::set<std::string>& valueOptions,
                                 const std::set<std::string>& flagOptions,
                                 TrvCliArguments& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" or a negative number is a value, not an option.
    const bool option = word.size() > 1 && word[0] == '-' &&
                        !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    if (!option) {
      parsed.positional.push_back(word);
      continue;
    }
    // Flags and valued options share this test, which keeps a second value from silently replacing
    // the first.
    if (parsed.Has(word)) return word + " is given twice";
    if (valueOptions.count(word) != 0) {
      if (i + 1 >= args.size()) return word + " needs a value";
      // The next word is taken as it stands, even when it begins with a dash: "--gain -2" stores
      // "-2", and "--model --csv" stores "--csv" as the model.
      parsed.values[word] = args[++i];
    } else if (flagOptions.count(word) != 0) {
      parsed.flags.insert(word);
    } else {
      return "unknown option " + word;
    }
  }
  return "";
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Plain decimal: [+-] digits [. digits] [e [+-] digits], with a digit before or after the point.
bool IsPlainDecimal(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
  // "+" fail.
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    for (; i < n && IsDigit(text[i]); ++i) ++exponent;
    if (exponent == 0) return false;
  }
  // Text left over after the number, such as a unit or a space, makes it fail.
  return i == n;
}

}  // namespace

// The spelling test comes first because a general parser may accept forms such as "inf". value is
// written only on success, so a caller's default survives a refusal.
bool TrvCliReadNumber(const std::string& text, double& value) {
  double v = 0.0;
  if (!IsPlainDecimal(text) || !TrvTryParseDouble(text, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string TrvCliNotANumber(const std::string& option, const std::string& text) {
  return option + " takes a plain decimal number, not \"" + text + "\"";
}

// -0 compares equal to 0.0, so the literal replaces it and no minus sign is printed.
std::string TrvCliNumber(double value) {
  if (!std::isfinite(value)) return "none";
  return TrvFormatDouble(value == 0.0 ? 0.0 : value);
}

// Eighteen digits stay below the long long limit of about 9.2e18, so the sum below cannot overflow
// before it is compared with max. Leading zeros count towards the length.
bool TrvCliReadCount(const std::string& text, long long max, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

namespace {

// The numbers of one row; false when a word is not a finite number.
bool ReadRow(const std::string& text, std::vector<double>& row) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    double v = 0.0;
    if (!TrvCliReadNumber(word, v)) return false;
    row.push_back(v);
  }
  return true;
}

// Ascending powers put the highest power last: "1 0 2 0 0" becomes 1 0 2, its inner zero kept. A
// row of zeros becomes empty, which the caller reads as a zero polynomial.
void DropHighZeros(std::vector<double>& row) {
  while (!row.empty() && row.back() == 0.0) row.pop_back();
}

}  // namespace

// For "40; 40 1" the rows are {40} and {40, 1}; padding makes the first {40, 0}, and the result is
// a 2 x 2 table.
TrvMatrix* TrvCliReadTransferFunction(const std::string& text, std::string& problem,
                                      double sampleTime) {
  const std::size_t split = text.find(';');
  // One separator, optionally a trailing one as the matrix text form writes it.
  std::string rest = split == std::string::npos ? "" : text.substr(split + 1);
  // "1; 0 1;" passes because only blanks follow the second separator; "1; 0 1; 2" is refused.
  const std::size_t second = rest.find(';');
  if (split == std::string::npos ||
      (second != std::string::npos &&
       rest.find_first_not_of(" \t", second + 1) != std::string::npos)) {
    problem =
        "a transfer function is written \"NUM; DEN\" (coefficients in ascending powers "
        "of s), not \"" +
        text + "\"";
    return nullptr;
  }
  if (second != std::string::npos) rest = rest.substr(0, second);
  std::vector<double> numerator;
  std::vector<double> denominator;
  // A blank row contains no bad word and passes here; "1;" is then reported as having a zero
  // denominator.
  if (!ReadRow(text.substr(0, split), numerator) || !ReadRow(rest, denominator)) {
    problem = "the coefficients of \"" + text + "\" are not all numbers";
    return nullptr;
  }
  DropHighZeros(numerator);
  DropHighZeros(denominator);
  if (denominator.empty()) {
    problem = "the denominator of \"" + text + "\" is zero";
    return nullptr;
  }
  if (numerator.empty()) {
    problem = "the numerator of \"" + text + "\" is zero";
    return nullptr;
  }
  // The lengths are compared after the high zeros are gone, so "1 0 0; 1 1" is accepted as 1/(1 +
  // s).
  if (numerator.size() > denominator.size()) {
    problem = "\"" + text + "\" has more zeros than poles and cannot be simulated";
    return nullptr;
  }
  numerator.resize(denominator.size(), 0.0);
  const int n = static_cast<int>(denominator.size());
  TrvMatrix* table = new TrvMatrix(2, n);
  for (int c = 0; c < n; ++c) {
    table->At(0, c) = numerator[c];
    table->At(1, c) = denominator[c];
  }
  // The run realises it with three outputs; what cannot be realised is refused now.
  const std::string reason =
      table->IsValid() ? TrvCheckSimulatable(*table, sampleTime, 3) : "it is not a table";
  if (!reason.empty()) {
    // The table has not been handed over yet, so it is freed here before null is returned.
    delete table;
    problem = "\"" + text + "\" cannot be simulated: " + reason;
    return nullptr;
  }
  return table;
}
