// The cells of the comma- (or tab-) separated tables the command line writes, for tests that
// read them back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The cells of one line; a quoted cell may hold the separator, and "" in it stands for a quote.
inline std::vector<std::string> TrvCsvCells(const std::string& line, char separator = ',') {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == separator && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// The cells of every line of text.
inline std::vector<std::vector<std::string>> TrvCsvRows(const std::string& text,
                                                        char separator = ',') {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) rows.push_back(TrvCsvCells(line, separator));
  return rows;
}
