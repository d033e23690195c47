/*
 * Supplies neutral defaults for the evaluation interface and the shared work on the term list.
 * Text, printing and variable names are passed down to the terms, while EvaluateRange() samples
 * whatever Evaluate() a derived class provides.
 */
#include "signals/function.h"

#include <cmath>

TrvFunction::TrvFunction() = default;

TrvFunction::~TrvFunction() = default;

std::string TrvFunction::ToString() const {
  std::string text;
  for (int i = 0; i < terms_.Count(); ++i) text += GetTerm(i)->ToString();
  return text;
}

void TrvFunction::Print() const {
  for (int i = 0; i < terms_.Count(); ++i) GetTerm(i)->Print();
}

TrvComplex& TrvFunction::EvaluateComplex(TrvComplex& z) const {
  return z;
}

TrvComplex* TrvFunction::EvaluateAt(double, double) const {
  return new TrvComplex(0.0, 0.0);
}

double TrvFunction::Evaluate(double) const {
  return 0.0;
}

TrvArray* TrvFunction::RangeSlot1(double, double) const {
  return new TrvArray(1);
}

TrvArray* TrvFunction::RangeSlot2(double, double) const {
  return new TrvArray(0);
}

double TrvFunction::ValueSlot1(double, double) const {
  return 0.0;
}

double TrvFunction::ValueSlot2(double, double) const {
  return 0.0;
}

std::string TrvFunction::CoefficientString() const {
  return std::string();
}

void TrvFunction::SetVariable(const std::string& name) {
  variable_ = name;
  // Reaches the terms present now; AppendTerm() does not pass the name on to later ones.
  for (int i = 0; i < terms_.Count(); ++i) GetTerm(i)->SetVariable(name);
}

TrvFunction* TrvFunction::GetTerm(int index) const {
  // Only TrvFunction objects are ever appended to the term list.
  return static_cast<TrvFunction*>(terms_.Get(index));
}

namespace {

// floor((to - from) / step), 0 when that is not a finite positive count (a zero step would
// otherwise ask for endless samples).
int SampleCount(double from, double to, double step) {
  // From 0 to 1 with step 0.25 this gives 4, so the end point is not sampled. The negated tests
  // also catch NaN, and the upper bound keeps the cast to int defined.
  const double n = std::floor((to - from) / step);
  if (!(n > 0.0) || !(n <= 2147483647.0)) return 0;
  return static_cast<int>(n);
}

}  // namespace

TrvArray* TrvFunction::ZeroRange(double from, double to) const {
  return new TrvArray(SampleCount(from, to, step_));
}

TrvArray* TrvFunction::EvaluateRange(double from, double to, TrvArray*& arguments) const {
  int n = SampleCount(from, to, step_);
  if (n <= 0) return new TrvArray(0);
  auto* x = new TrvArray(n);
  auto* values = new TrvArray(n);
  double argument = from;
  for (int i = 0; i < n; ++i) {
    x->At(i) = argument;
    // The coefficient is applied here, so an Evaluate() override must leave it out.
    values->At(i) = coefficient_ * Evaluate(argument);
    argument += step_;
  }
  // The old array is deleted, so the caller must pass null or an array created with new.
  delete arguments;
  arguments = x;
  return values;
}
