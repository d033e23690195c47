// Polynomial in s as a list of power terms; the coefficient row (ascending powers, column k holds
// the coefficient of s^k) is cached because transfer functions and the Matlab export read it often.
#pragma once

#include <cstdint>
#include <string>

#include "numerics/matrix.h"
#include "signals/function.h"
#include "signals/function_power.h"

class TrvFunctionPoly : public TrvFunction {
 public:
  TrvFunctionPoly();
  ~TrvFunctionPoly() override;

  // Highest exponent with a nonzero coefficient; -1 for an empty polynomial.
  int32_t GetOrder() const { return order_; }

  // Sets the polynomial from row 0 of m (trailing zeros dropped). Returns -1 for null m, 0 with a
  // message when every coefficient is zero (the polynomial is then empty), 1 otherwise.
  int setPolynomial(const TrvMatrix* m);
  // The same from row `row` of m (used for the two rows of a transfer-function matrix).
  int SetPolynomialFromRow(const TrvMatrix& m, int row);
  // Parses the matrix text form ("40 1") and sets the polynomial when it parses; always 1.
  int SetFromString(const std::string& text);
  // The 1 x (order + 1) coefficient row (1 x 1 zero when empty), owned by the polynomial and valid
  // until the next change or its destruction.
  const TrvMatrix* GetCoefficients();
  // Appends a term (taking ownership) and raises the order to its exponent. False for a null term
  // or a negative exponent; the caller then keeps the term.
  bool AddTerm(TrvFunctionPower* term);
  // This polynomial times p, as a new polynomial owned by the caller (empty, with a message, when
  // either factor is empty).
  TrvFunctionPoly* Mult(TrvFunctionPoly& p);

  // Terms joined by " + " ("40 + s"); empty for an empty polynomial.
  std::string ToString() const override;
  void Print() const override;  // terms' Print separated by " + "
  // Coefficients 0..highest exponent separated by single spaces, "0" for missing ones ("0 2").
  std::string CoefficientString() const override;
  double Evaluate(double x) const override;                   // sum of the terms
  TrvComplex& EvaluateComplex(TrvComplex& z) const override;  // sum of the terms, times coefficient
  TrvComplex* EvaluateAt(double re, double im) const override;
  TrvArray* RangeSlot1(double from, double to) const override { return ZeroRange(from, to); }
  TrvArray* RangeSlot2(double from, double to) const override { return ZeroRange(from, to); }
  double ValueSlot1(double, double) const override { return 0.0; }
  double ValueSlot2(double, double) const override { return 0.0; }

 private:
  TrvFunctionPower* Term(int index) const;
  void Reset();

  int32_t order_ = -1;
  TrvMatrix* coefficients_ = nullptr;  // owned cache, up to date when cacheValid_
};
