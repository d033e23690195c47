// Transfer function H(s) = N(s) / D(s) of two polynomials. Its matrix form has two rows,
// numerator then denominator, coefficients in ascending powers of s: "1 0; 0 1;" is 1/s and
// "40 0; 40 1" is 40/(s + 40).
#pragma once

#include <string>

#include "numerics/matrix.h"
#include "signals/function.h"
#include "signals/function_poly.h"

class TrvFunctionTF : public TrvFunction {
 public:
  TrvFunctionTF();
  ~TrvFunctionTF() override;

  // The polynomial, created empty on first request; the transfer function keeps ownership.
  TrvFunctionPoly* GetNumerator();
  TrvFunctionPoly* GetDenominator();
  bool HasNumerator() const { return numerator_ != nullptr; }
  bool HasDenominator() const { return denominator_ != nullptr; }
  // Take ownership of poly (destroying the old one) and set its variable to "s"; false for null.
  bool SetNumerator(TrvFunctionPoly* poly);
  bool SetDenominator(TrvFunctionPoly* poly);

  // Rows 0 and 1 of m become numerator and denominator. Returns 0 (nothing changed) when m has
  // fewer than 2 rows, else 1.
  int SetFromMatrix(const TrvMatrix& m);
  // Parses the matrix text form and sets the function when it parses; always 1.
  int SetFromString(const std::string& text);
  // The 2 x (max order + 1) coefficient matrix (at least one column), owned by the transfer
  // function and valid until the next change; the shared error matrix when a polynomial is missing.
  TrvMatrix* getTransferFunction();

  // Product of numerators over product of denominators, as a new transfer function (caller owns).
  TrvFunctionTF* Mult(TrvFunctionTF& tf);

  // N(x) / D(x); 0 when a polynomial is missing, 1e100 at a real root of D.
  double Evaluate(double x) const override;
  // z becomes coefficient * N(z) / D(z) (0 when a polynomial is missing).
  TrvComplex& EvaluateComplex(TrvComplex& z) const override;
  TrvComplex* EvaluateAt(double re, double im) const override;
  // z becomes H / (1 + H) with H = EvaluateComplex(z).
  TrvComplex& EvaluateClosedLoop(TrvComplex& z) const;
  TrvComplex* EvaluateClosedLoopAt(double re, double im) const;
  // Numerator over a bar of hyphens over denominator, on standard output.
  void Print() const override;
  TrvArray* RangeSlot1(double from, double to) const override { return ZeroRange(from, to); }
  TrvArray* RangeSlot2(double from, double to) const override { return ZeroRange(from, to); }
  double ValueSlot1(double, double) const override { return 0.0; }
  double ValueSlot2(double, double) const override { return 0.0; }

 private:
  // Fills a new 2-row matrix from the two polynomials; null when a row cannot be placed.
  TrvMatrix* BuildMatrix();

  TrvFunctionPoly* numerator_ = nullptr;    // owned
  TrvFunctionPoly* denominator_ = nullptr;  // owned
  TrvMatrix* matrix_ = nullptr;             // owned cache, up to date when cacheValid_
};
