/*
 * Evaluates and prints one sine, whose amplitude sits in the coefficient inherited from the base
 * class.
 */
#include "signals/function_sine.h"

#include <cmath>

#include "numerics/message_channel.h"
#include "numerics/number_format.h"

TrvFunctionSine::TrvFunctionSine(double amplitude, double frequency, double phase)
    : frequency_(frequency), phase_(phase) {
  // A base class member cannot appear in the initialiser list, so it is set here.
  coefficient_ = amplitude;
}

double TrvFunctionSine::Evaluate(double t) const {
  return coefficient_ * std::sin(frequency_ * t + phase_);
}

void TrvFunctionSine::Print() const {
  TrvMessage() << TrvFormatDouble(coefficient_) << "sin(" << TrvFormatDouble(frequency_) << "t + "
               << TrvFormatDouble(phase_) << ")";
}
