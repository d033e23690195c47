// Builds matrices from nested lists and reads them back, so expectations read as rows.
#pragma once

#include <vector>

#include "numerics/matrix.h"

using Rows = std::vector<std::vector<double>>;

inline TrvMatrix FromRows(const Rows& rows) {
  TrvMatrix m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (int r = 0; r < m.Rows(); ++r) {
    for (int c = 0; c < m.Cols(); ++c) m.At(r, c) = rows[r][c];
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
