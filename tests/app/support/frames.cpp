/*
 * Builds raw-data matrices in memory, one row per sample, without a run. ConstantFrame gives
 * everything but time one value, while TrackingFrame passes each axis's sine table through SineSum
 * and derives that axis's six signals from the returned value and rate. The experiment supplies
 * just the sample time and the tables.
 */
#include "app/support/frames.h"

#include <cmath>

#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"

TrvMatrix ConstantFrame(int rows, double sampleTime, double value) {
  TrvMatrix frame(rows, TrvFrameColumn::kCount);
  for (int r = 0; r < rows; ++r) {
    frame.At(r, TrvFrameColumn::kTime) = r * sampleTime;
    for (int c = 1; c < 13; ++c) frame.At(r, c) = value;
  }
  return frame;
}

namespace {
// Value and rate of the sum of sines of one axis at time t.
void SineSum(const TrvMatrix* table, double t, double& value, double& rate) {
  value = 0.0;
  rate = 0.0;
  // An axis without a table gets zeros, so its columns in the frame are all zero.
  if (table == nullptr) return;
  for (int i = 0; i < table->Rows(); ++i) {
    const double a = table->At(i, 0), w = table->At(i, 1), phi = table->At(i, 2);
    value += a * std::sin(w * t + phi);
    rate += a * w * std::cos(w * t + phi);
  }
}
}  // namespace

TrvMatrix TrackingFrame(TrvExperimentSettings& experiment, int rows, double gain) {
  const double dt = experiment.GetGeneralSettings()->GetSampleTime();
  const TrvForcingFunctionSettings* forcing = experiment.GetForcingFunctionSettings();
  TrvMatrix frame(rows, TrvFrameColumn::kCount);
  for (int r = 0; r < rows; ++r) {
    const double t = r * dt;
    frame.At(r, TrvFrameColumn::kTime) = t;
    for (int axis = 0; axis < 2; ++axis) {
      double f = 0.0, df = 0.0;
      SineSum(forcing->GetSineTable(axis), t, f, df);
      // With f = 2 and gain = 2, output and error are both 1 and the input is 2.
      const double output = 0.5 * f;
      const double error = f - output;
      frame.At(r, TrvFrameColumn::kInputX + axis) = gain * error;             // input
      frame.At(r, TrvFrameColumn::kOutputX + axis) = output;                  // output
      frame.At(r, TrvFrameColumn::kErrorX + axis) = error;                    // error
      frame.At(r, TrvFrameColumn::kForcingX + axis) = f;                      // forcing function
      // The input equals gain * 0.5 * f, so this is its exact derivative, not a difference between
      // rows.
      frame.At(r, TrvFrameColumn::kInputVelocityX + axis) = gain * 0.5 * df;  // input velocity
      frame.At(r, TrvFrameColumn::kOutputVelocityX + axis) = 0.5 * df;        // output velocity
    }
  }
  return frame;
}
