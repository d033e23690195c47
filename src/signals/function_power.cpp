/*
 * Writes, prints and evaluates one power term, using std::pow for real arguments and, for complex
 * ones, a multiplication loop that overwrites its argument.
 */
#include "signals/function_power.h"

#include <cmath>

#include "numerics/message_channel.h"
#include "numerics/number_format.h"

TrvFunctionPower::TrvFunctionPower(double coefficient, int32_t exponent) : exponent_(exponent) {
  coefficient_ = coefficient;
}

std::string TrvFunctionPower::ToString() const {
  const double c = coefficient_;
  if (c == 0.0) return std::string();
  if (exponent_ == 0) return TrvFormatDouble(c);
  if (exponent_ == 1) return c == 1.0 ? variable_ : TrvFormatDouble(c) + variable_;
  std::string text;
  if (c == 1.0) {
    text = variable_;
  } else if (c == -1.0) {
    text = "-" + variable_;
  } else {
    text = TrvFormatDouble(c) + variable_;
  }
  return text + "^" + std::to_string(exponent_);
}

void TrvFunctionPower::Print() const {
  TrvMessage() << TrvFormatDouble(coefficient_) << "*" << variable_ << "^" << exponent_;
}

TrvComplex& TrvFunctionPower::EvaluateComplex(TrvComplex& z) const {
  // Copied first, because z itself becomes the running product and starts again from 1. With c =
  // 2, n = 2 and z = j it goes 1, j, -1 and ends as -2.
  const TrvComplex base(z.re, z.im);
  z.re = 1.0;
  z.im = 0.0;
  for (int32_t k = 0; k < exponent_; ++k) z.Multiply(base);
  return z.Scale(coefficient_);
}

TrvComplex* TrvFunctionPower::EvaluateAt(double re, double im) const {
  // Created with new and handed over, so the caller has to delete it.
  auto* z = new TrvComplex(re, im);
  EvaluateComplex(*z);
  return z;
}

double TrvFunctionPower::Evaluate(double x) const {
  return coefficient_ * std::pow(x, static_cast<double>(exponent_));
}

std::string TrvFunctionPower::CoefficientString() const {
  return TrvFormatDouble(coefficient_);
}
