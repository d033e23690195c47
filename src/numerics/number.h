// A number as an engine object; exists as the base part of complex numbers.
#pragma once

#include <string>

#include "numerics/object.h"

class TrvNumber : public TrvObject {
 public:
  double value = 0.0;

  TrvNumber() = default;
  explicit TrvNumber(double v) : value(v) {}

  // "Nbr: <value>" and a line end.
  std::string ToString() const override;
  void Print() const override;
};
