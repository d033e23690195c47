#include "numerics/number.h"

#include <iostream>

#include "numerics/number_format.h"

std::string TrvNumber::ToString() const {
  return "Nbr: " + TrvFormatDouble(value) + "\n";
}

void TrvNumber::Print() const {
  std::cout << ToString();
}
