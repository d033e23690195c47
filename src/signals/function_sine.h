// One forcing-function component A * sin(omega * t + phi).
#pragma once

#include "signals/function.h"

class TrvFunctionSine : public TrvFunction {
 public:
  TrvFunctionSine() = default;
  // amplitude A, angular frequency omega [rad/s], phase phi [rad]
  TrvFunctionSine(double amplitude, double frequency, double phase);

  double GetAmplitude() const { return coefficient_; }
  void SetAmplitude(double amplitude) { coefficient_ = amplitude; }
  double GetFrequency() const { return frequency_; }  // rad/s
  void SetFrequency(double frequency) { frequency_ = frequency; }
  double GetPhase() const { return phase_; }  // rad
  void SetPhase(double phase) { phase_ = phase; }

  double Evaluate(double t) const override;  // A * sin(omega * t + phi), t in seconds
  // "Asin(omegat + phi)" on standard output, no line end.
  void Print() const override;
  TrvArray* RangeSlot1(double from, double to) const override { return ZeroRange(from, to); }
  TrvArray* RangeSlot2(double from, double to) const override { return ZeroRange(from, to); }
  double ValueSlot1(double, double) const override { return 0.0; }
  double ValueSlot2(double, double) const override { return 0.0; }

 private:
  double frequency_ = 6.283185307179586;
  double phase_ = 0.0;
};
