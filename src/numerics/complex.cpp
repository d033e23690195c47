/*
 * Complex arithmetic done in place on re and im, with polar reads that are floored near zero.
 * Product and Quotient make a heap copy and run Multiply or Divide on it, so both operands stay as
 * they were.
 */
#include "numerics/complex.h"

#include <cmath>

#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {
const double kHalfPi = 1.57079632679489661923;
}

TrvComplex* TrvComplex::Create(double real, double imaginary) {
  return new TrvComplex(real, imaginary);
}

double TrvComplex::Magnitude() const {
  const double squared = re * re + im * im;
  if (squared >= 1e-30) return std::sqrt(squared);
  return 1e-15;
}

double TrvComplex::Argument() const {
  // Near the imaginary axis the sign of im alone decides: re = -1e-17 with im = 0 gives 0, where
  // atan2 would give pi.
  if (std::fabs(re) >= 1e-16) return std::atan2(im, re);
  if (im >= 1e-16) return kHalfPi;
  if (im <= -1e-16) return -kHalfPi;
  return 0.0;
}

TrvComplex& TrvComplex::Add(const TrvComplex& w) {
  re += w.re;
  im += w.im;
  return *this;
}

TrvComplex& TrvComplex::Subtract(const TrvComplex& w) {
  re -= w.re;
  im -= w.im;
  return *this;
}

TrvComplex& TrvComplex::Multiply(const TrvComplex& w) {
  // Both parts are worked out before either is stored, as each needs the old re and im: (1 + 2i)(3
  // + 4i) gives 3 - 8 = -5 and 4 + 6 = 10.
  const double r = re * w.re - im * w.im;
  const double i = re * w.im + im * w.re;
  re = r;
  im = i;
  return *this;
}

TrvComplex& TrvComplex::Divide(const TrvComplex& w) {
  // Multiplies by the conjugate of w over its squared magnitude: (1 + 2i) / (3 + 4i) has d = 25
  // and gives 0.44 + 0.08i.
  const double d = w.re * w.re + w.im * w.im;
  const double r = (re * w.re + im * w.im) / d;
  const double i = (im * w.re - re * w.im) / d;
  re = r;
  im = i;
  return *this;
}

TrvComplex& TrvComplex::Scale(double s) {
  re *= s;
  im *= s;
  return *this;
}

TrvComplex& TrvComplex::DivideBy(double s) {
  re /= s;
  im /= s;
  return *this;
}

TrvComplex& TrvComplex::Assign(const TrvComplex& w) {
  re = w.re;
  im = w.im;
  return *this;
}

TrvComplex* TrvComplex::Product(const TrvComplex& w) const {
  TrvComplex* result = new TrvComplex(re, im);
  result->Multiply(w);
  return result;
}

TrvComplex* TrvComplex::Quotient(const TrvComplex& w) const {
  TrvComplex* result = new TrvComplex(re, im);
  result->Divide(w);
  return result;
}

std::string TrvComplex::ToString() const {
  return "Img Nbr: " + TrvFormatDouble(re) + (im >= 0 ? " + " : " ") + TrvFormatDouble(im) + "i\n";
}

void TrvComplex::Print() const {
  TrvMessage() << ToString();
}
