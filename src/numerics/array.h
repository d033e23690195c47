// Fixed-size array of doubles with a few reductions: frequency lists, angle lists, excited
// bin indices, prime tables.
#pragma once

#include <string>
#include <vector>

#include "numerics/object.h"

class TrvArray : public TrvObject {
 public:
  // `count` elements of 0.0; a count of zero or less gives an array without elements.
  explicit TrvArray(int count);

  int Count() const { return static_cast<int>(values_.size()); }
  // No bounds test: callers stay within 0..Count()-1.
  double Get(int i) const { return values_[static_cast<std::size_t>(i)]; }
  double& At(int i) { return values_[static_cast<std::size_t>(i)]; }
  // A new array with the same values, owned by the caller.
  TrvArray* Copy() const;

  // Largest element, starting from -1e12 (so -1e12 when empty or all below it).
  double Max() const;
  // Smallest element, starting from 1e12.
  double Min() const;
  double SumAbs() const;
  // True when some element truncated toward zero equals k.
  bool ContainsInteger(int k) const;

  void Multiply(double s);
  void Divide(double s);
  void Add(double s);
  void Subtract(double s);

  // One line "<index> : <value>" per element.
  std::string ToString() const override;
  void Print() const override;

 private:
  std::vector<double> values_;
};
