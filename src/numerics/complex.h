// Complex number as an engine object: spectra and per-sine responses are TrvLists of them.
// Magnitude and argument are floored so that logarithmic plots and phases stay finite.
#pragma once

#include <string>

#include "numerics/number.h"

class TrvComplex : public TrvNumber {
 public:
  double re = 0.0;
  double im = 0.0;

  TrvComplex() = default;
  TrvComplex(double real, double imaginary) : re(real), im(imaginary) {}
  TrvComplex(const TrvComplex&) = default;
  TrvComplex& operator=(const TrvComplex&) = default;

  // A new object owned by the caller.
  static TrvComplex* Create(double real, double imaginary);

  // sqrt(re^2 + im^2), or 1e-15 when re^2 + im^2 < 1e-30 (never 0).
  double Magnitude() const;
  double MagnitudeSquared() const { return re * re + im * im; }
  // atan2(im, re) in radians; +-pi/2 when |re| < 1e-16, 0 when both parts are below 1e-16.
  double Argument() const;

  // In place; each returns this object. Division by zero is not guarded.
  TrvComplex& Add(const TrvComplex& w);
  TrvComplex& Subtract(const TrvComplex& w);
  TrvComplex& Multiply(const TrvComplex& w);
  TrvComplex& Divide(const TrvComplex& w);
  TrvComplex& Scale(double s);
  TrvComplex& DivideBy(double s);
  TrvComplex& Assign(const TrvComplex& w);

  // New objects owned by the caller; this unchanged.
  TrvComplex* Product(const TrvComplex& w) const;
  TrvComplex* Quotient(const TrvComplex& w) const;

  // "Img Nbr: 1.5 + 2i" or "Img Nbr: 1.5 -2i", and a line end.
  std::string ToString() const override;
  void Print() const override;
};
