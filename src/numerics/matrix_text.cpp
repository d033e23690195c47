// The text forms of TrvMatrix: display, Matlab and the parser of typed matrices.
#include <iostream>

#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "numerics/text.h"

std::string TrvMatrix::ToString() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (c > 0) text += ", ";
      text += TrvFormatDouble(At(r, c));
    }
    text += "\n";
  }
  return text + "\n";
}

void TrvMatrix::Print() const {
  std::cout << ToString();
}

std::string TrvMatrix::ToMatlabString() const {
  std::string text = "[\n";
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (c > 0) text += " \t";
      text += TrvFormatDouble(At(r, c));
    }
    text += "\n";
  }
  return text + "];\n";
}

namespace {

// Pieces of `text` split at `delimiter`, without the leftover single-character pieces.
std::vector<std::string> Pieces(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> raw;
  Split(text, delimiter, raw);
  std::vector<std::string> kept;
  for (const std::string& piece : raw)
    if (piece != " " && piece != ";") kept.push_back(piece);
  return kept;
}

}  // namespace

bool TrvMatrix::FromString(const std::string& text) {
  std::vector<std::vector<std::string>> cells;
  const std::vector<std::string> rows = Pieces(text, ";");
  if (!rows.empty()) {
    for (const std::string& row : rows) {
      std::vector<std::string> numbers = Pieces(row, " ");
      if (numbers.empty()) return false;
      cells.push_back(std::move(numbers));
    }
  } else {
    std::vector<std::string> numbers = Pieces(text, " ");
    if (text.find(';') == std::string::npos && !numbers.empty())
      cells.push_back(std::move(numbers));
    else
      cells.push_back({text});
  }

  const long long rowCount = static_cast<long long>(cells.size());
  const long long colCount = static_cast<long long>(cells[0].size());
  if (rowCount * colCount > kMaxElements) {
    std::cout << "ERROR: Matrix text holds more than " << std::to_string(kMaxElements)
              << " elements [in TrvMatrix::FromString()]" << std::endl;
    return false;
  }
  if (!Init(static_cast<int>(rowCount), static_cast<int>(colCount))) return false;
  for (int r = 0; r < rows_; ++r) {
    const std::vector<std::string>& row = cells[static_cast<std::size_t>(r)];
    for (int c = 0; c < cols_ && c < static_cast<int>(row.size()); ++c)
      At(r, c) = TrvParseDouble(Trim(row[static_cast<std::size_t>(c)], " "));
  }
  return true;
}
