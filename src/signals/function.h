// Base of the small function library: polynomials, transfer functions and sums of sines share
// one evaluation interface so that plots, estimators and editors can treat them alike.
#pragma once

#include <string>

#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/object.h"

class TrvFunction : public TrvObject {
 public:
  TrvFunction();
  ~TrvFunction() override;
  TrvFunction(const TrvFunction&) = delete;
  TrvFunction& operator=(const TrvFunction&) = delete;

  // The texts of all terms, concatenated without separator.
  std::string ToString() const override;
  // Print of every term in order, to standard output.
  void Print() const override;

  // Replaces z by the function's value at z; the base leaves z unchanged.
  virtual TrvComplex& EvaluateComplex(TrvComplex& z) const;
  // The value at re + im i as a new complex number owned by the caller (base: 0 + 0i).
  virtual TrvComplex* EvaluateAt(double re, double im) const;
  // The real value at x (base: 0).
  virtual double Evaluate(double x) const;
  // Reserved range and value slots without a function in the system. The base answers arrays of
  // size 1 and 0; derived classes answer floor((to - from) / step) zeros (none when <= 0), and 0.0.
  virtual TrvArray* RangeSlot1(double from, double to) const;
  virtual TrvArray* RangeSlot2(double from, double to) const;
  virtual double ValueSlot1(double a, double b) const;
  virtual double ValueSlot2(double a, double b) const;
  // Coefficients as the editors show them (base: empty text).
  virtual std::string CoefficientString() const;

  // Samples coefficient * Evaluate(x) at n = floor((to - from) / step) arguments from, from + step,
  // ... (accumulated by addition). Returns a new array of values (empty when n <= 0; *arguments is
  // then left alone). Otherwise *arguments, when not null, is destroyed and replaced by a new array
  // of the arguments; both arrays belong to the caller.
  TrvArray* EvaluateRange(double from, double to, TrvArray*& arguments) const;

  double GetStep() const { return step_; }
  void SetStep(double step) { step_ = step; }  // argument step of EvaluateRange, > 0
  double GetCoefficient() const { return coefficient_; }
  void SetCoefficient(double coefficient) { coefficient_ = coefficient; }
  const std::string& GetVariable() const { return variable_; }
  // Sets the variable name of this function and of all its terms.
  void SetVariable(const std::string& name);

  int TermCount() const { return terms_.Count(); }
  // Term at index 0..TermCount()-1, owned by this function; null for other indices.
  TrvFunction* GetTerm(int index) const;

 protected:
  // floor((to - from) / step) zeros: the answer of derived classes to the range slots.
  TrvArray* ZeroRange(double from, double to) const;
  bool AppendTerm(TrvFunction* term) { return terms_.Add(term); }
  void ClearTerms() { terms_.Clear(); }

  double step_ = 0.01;
  double coefficient_ = 1.0;
  TrvList terms_;  // owned sub-functions
  bool cacheValid_ = false;
  std::string variable_ = "s";
};
