/*
 * Turns script text into named matrices in one pass over its lines. Each line loses its comment
 * and is split at its first equals sign, then yields a scalar or opens a matrix. The matrix branch
 * reads its rows from the same stream, so the outer loop resumes after the closing bracket. Lines
 * that fit neither form are skipped without an error.
 */
#include "app/matlab_variables.h"

#include <cctype>
#include <sstream>

#include "numerics/number_format.h"

namespace {

std::string WithoutComment(const std::string& line) {
  return line.substr(0, line.find('%'));
}

// The numbers of one line of a matrix or of a scalar's right-hand side.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> values;
  const char* p = text.c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == ';' || *p == '\r') ++p;
    if (*p == '\0') break;
    const char* end = nullptr;
    const double value = TrvParseDouble(p, &end);
    // No progress means the text here is not a number; the values read before it are kept.
    if (end == p) break;
    values.push_back(value);
    p = end;
  }
  return values;
}

bool IsName(const std::string& text) {
  // The cast matters because isalpha is undefined for a negative char.
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
    return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Replaces in place, so a reassigned name keeps its first position: a, b, a gives the new a, then
// b.
void Store(std::vector<TrvMatlabVariable>& variables, TrvMatlabVariable variable) {
  for (TrvMatlabVariable& old : variables) {
    if (old.name == variable.name) {
      old = std::move(variable);
      return;
    }
  }
  variables.push_back(std::move(variable));
}

}  // namespace

std::vector<TrvMatlabVariable> TrvMatlabVariablesOf(const std::string& script) {
  std::vector<TrvMatlabVariable> variables;
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string code = WithoutComment(line);
    const std::size_t equals = code.find('=');
    if (equals == std::string::npos) continue;
    TrvMatlabVariable variable;
    variable.name = Trimmed(code.substr(0, equals));
    // Rejects left sides such as "x(1)", which are not plain names.
    if (!IsName(variable.name)) continue;
    const std::string value = Trimmed(code.substr(equals + 1));
    if (value != "[") {
      const std::vector<double> scalar = Numbers(value);
      if (scalar.size() != 1) continue;
      variable.rows = variable.cols = 1;
      variable.values = scalar;
      Store(variables, std::move(variable));
      continue;
    }
    // Rows up to the line "];", read row by row and stored column by column.
    std::vector<std::vector<double>> rows;
    // The end of the script also ends the matrix, keeping the rows read so far.
    while (std::getline(lines, line) && Trimmed(WithoutComment(line)).rfind("]", 0) != 0)
      rows.push_back(Numbers(WithoutComment(line)));
    variable.rows = static_cast<int>(rows.size());
    // The first row sets the width: shorter rows are padded with 0, longer ones cut.
    variable.cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    variable.values.assign(static_cast<std::size_t>(variable.rows) * variable.cols, 0.0);
    // Rows "1 2 3" and "4 5 6" are stored as 1 4 2 5 3 6: the 4 (r = 1, c = 0) goes to index 0 * 2
    // + 1 = 1.
    for (int r = 0; r < variable.rows; ++r)
      for (int c = 0; c < variable.cols && c < static_cast<int>(rows[r].size()); ++c)
        variable.values[static_cast<std::size_t>(c) * variable.rows + r] = rows[r][c];
    Store(variables, std::move(variable));
  }
  return variables;
}
