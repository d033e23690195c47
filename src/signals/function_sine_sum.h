// A forcing function: a scaled sum of sines. Settings store it as a table with one row
// (amplitude, frequency [rad/s], phase [rad]) per sine.
#pragma once

#include "numerics/matrix.h"
#include "signals/function.h"
#include "signals/function_sine.h"

class TrvFunctionSineSum : public TrvFunction {
 public:
  TrvFunctionSineSum() = default;

  double GetScale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }

  // Replaces the sines by one per row of an n x 3 table; tables of other widths change nothing.
  void SetFromMatrix(const TrvMatrix& table);
  // A new n x 3 table of the sines (caller owns); invalid, with zero rows, when there are none.
  TrvMatrix* ToMatrix() const;
  // Appends a sine, taking ownership; false for null.
  bool AddTerm(TrvFunctionSine* sine);
  int SineCount() const { return TermCount(); }
  TrvFunctionSine* GetSine(int index) const;

  double Evaluate(double t) const override;  // scale * sum of the sines, in list order
  void Print() const override;               // the sines separated by " + "
  TrvArray* RangeSlot1(double from, double to) const override { return ZeroRange(from, to); }
  TrvArray* RangeSlot2(double from, double to) const override { return ZeroRange(from, to); }
  double ValueSlot1(double, double) const override { return 0.0; }
  double ValueSlot2(double, double) const override { return 0.0; }

 private:
  double scale_ = 1.0;
};
