/*
 * Reductions walk the vector once with a running value, and the scalar operations rewrite each
 * element in place without changing the length. Copy starts from an empty array and lets the
 * vector assignment set both length and values.
 */
#include "numerics/array.h"

#include <cmath>

#include "numerics/message_channel.h"
#include "numerics/number_format.h"

TrvArray::TrvArray(int count) : values_(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0) {}

TrvArray* TrvArray::Copy() const {
  TrvArray* copy = new TrvArray(0);
  copy->values_ = values_;
  return copy;
}

double TrvArray::Max() const {
  double best = -1e12;
  // A NaN fails this comparison, so it is passed over and never becomes the result.
  for (double v : values_)
    if (v > best) best = v;
  return best;
}

double TrvArray::Min() const {
  double best = 1e12;
  for (double v : values_)
    if (v < best) best = v;
  return best;
}

double TrvArray::SumAbs() const {
  double sum = 0.0;
  for (double v : values_) sum += std::fabs(v);
  return sum;
}

// Truncation drops the fraction on both sides of zero, so k = 0 matches 0.9 and -0.5 alike, and k
// = 2 matches 2.7.
bool TrvArray::ContainsInteger(int k) const {
  // Compared as doubles so that huge or non-finite elements are never cast to int.
  for (double v : values_)
    if (std::trunc(v) == static_cast<double>(k)) return true;
  return false;
}

void TrvArray::Multiply(double s) {
  for (double& v : values_) v *= s;
}

void TrvArray::Divide(double s) {
  for (double& v : values_) v /= s;
}

void TrvArray::Add(double s) {
  for (double& v : values_) v += s;
}

void TrvArray::Subtract(double s) {
  for (double& v : values_) v -= s;
}

std::string TrvArray::ToString() const {
  std::string text;
  for (std::size_t i = 0; i < values_.size(); ++i)
    text += std::to_string(i) + " : " + TrvFormatDouble(values_[i]) + "\n";
  return text;
}

void TrvArray::Print() const {
  TrvMessage() << ToString();
}
