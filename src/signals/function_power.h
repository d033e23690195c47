// One power term c * v^n of a polynomial in the variable v (normally s).
#pragma once

#include <cstdint>
#include <string>

#include "signals/function.h"

class TrvFunctionPower : public TrvFunction {
 public:
  // coefficient c, exponent n (0 or more)
  TrvFunctionPower(double coefficient, int32_t exponent);

  int32_t GetExponent() const { return exponent_; }
  void SetExponent(int32_t exponent) { exponent_ = exponent; }

  // "" for c = 0; "c" for n = 0; "s" or "cs" for n = 1; "s^n", "-s^n" or "cs^n" otherwise.
  std::string ToString() const override;
  // c*v^n on standard output, no line end.
  void Print() const override;
  // z^n by repeated multiplication (z^0 = 1), scaled by c.
  TrvComplex& EvaluateComplex(TrvComplex& z) const override;
  TrvComplex* EvaluateAt(double re, double im) const override;
  double Evaluate(double x) const override;  // c * x^n
  TrvArray* RangeSlot1(double from, double to) const override { return ZeroRange(from, to); }
  TrvArray* RangeSlot2(double from, double to) const override { return ZeroRange(from, to); }
  double ValueSlot1(double, double) const override { return 0.0; }
  double ValueSlot2(double, double) const override { return 0.0; }
  std::string CoefficientString() const override;  // c

 private:
  int32_t exponent_;
};
