// Builds matrices from nested lists and reads them back, so expectations read as rows.
#pragma once

#include <initializer_list>
#include <vector>

#include "numerics/matrix.h"

using Rows = std::vector<std::vector<double>>;

inline TrvMatrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  TrvMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
  int r = 0;
  for (const auto& row : rows) {
    int c = 0;
    for (double v : row) m.At(r, c++) = v;
    ++r;
  }
  return m;
}

inline Rows ToRows(const TrvMatrix& m) {
  Rows rows(static_cast<size_t>(m.Rows()));
  for (int r = 0; r < m.Rows(); ++r) {
    for (int c = 0; c < m.Cols(); ++c) rows[static_cast<size_t>(r)].push_back(m.At(r, c));
  }
  return rows;
}
