// The text forms of TrvMatrix: display, Matlab and the parser of typed matrices.
#include <functional>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/text.h"

std::string TrvMatrix::ToString() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (c > 0) text += ", ";
      TrvAppendDouble(text, At(r, c));
    }
    text += "\n";
  }
  return text + "\n";
}

void TrvMatrix::Print() const {
  TrvMessage() << ToString();
}

std::string TrvMatrix::ToMatlabString() const {
  std::string text = "[\n";
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (c > 0) text += " \t";
      TrvAppendRoundTrip(text, At(r, c));
    }
    text += "\n";
  }
  return text + "];\n";
}

namespace {

// Calls `visit` with the pieces of `text` split at `delimiter`, without the leftover
// single-character pieces; returns how many were visited.
int EachPiece(const std::string& text, const std::string& delimiter,
              const std::function<void(const std::string&)>& visit) {
  int kept = 0;
  SplitEach(text, delimiter, [&](const std::string& piece) {
    if (piece == " " || piece == ";") return;
    ++kept;
    visit(piece);
  });
  return kept;
}

int CountPieces(const std::string& text, const std::string& delimiter) {
  return EachPiece(text, delimiter, [](const std::string&) {});
}

}  // namespace

bool TrvMatrix::FromString(const std::string& text) {
  // Only leftover semicolons are dropped as rows: a row of blanks holds no number and fails.
  std::vector<std::string> rows;
  SplitEach(text, ";", [&rows](const std::string& row) {
    if (row != ";") rows.push_back(row);
  });
  if (rows.empty()) {
    if (text.find(';') != std::string::npos || CountPieces(text, " ") == 0) {
      // Neither rows nor space-separated numbers: the whole text is one number.
      if (!Init(1, 1)) return false;
      At(0, 0) = TrvParseDouble(Trim(text, " "));
      return true;
    }
    rows.push_back(text);
  }

  // Every row must hold a number; the first row fixes the width. The size is checked before
  // anything is allocated for it.
  long long cols = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int pieces = CountPieces(rows[r], " ");
    if (pieces == 0) return false;
    if (r == 0) cols = pieces;
  }
  if (static_cast<long long>(rows.size()) * cols > kMaxElements) {
    TrvMessage() << "ERROR: Matrix text holds more than " << std::to_string(kMaxElements)
                 << " elements [in TrvMatrix::FromString()]" << std::endl;
    return false;
  }
  if (!Init(static_cast<int>(rows.size()), static_cast<int>(cols))) return false;
  for (int r = 0; r < rows_; ++r) {
    int c = 0;
    EachPiece(rows[static_cast<std::size_t>(r)], " ", [&](const std::string& piece) {
      if (c < cols_) At(r, c) = TrvParseDouble(Trim(piece, " "));
      ++c;
    });
  }
  return true;
}
