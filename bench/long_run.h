// The logged run of the longest benchmarks: both axes, the generated forcing sines, and a
// subject who follows them with a little noise, over the measurement window of sampleTime (s)
// and experimentTime (s).
#pragma once

#include <cmath>

#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"

inline void TrvBenchFillLongRun(TrvExperimentSettings& experiment, double sampleTime,
                                double experimentTime) {
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  general->SetSampleTime(sampleTime);
  general->SetExperimentTime(experimentTime);
  general->SetDimension(TrvDimension::kBoth);
  experiment.GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
  const int n = general->GetSampleCount();
  TrvMatrix run(n, TrvFrameColumn::kCount);
  run.SetZero();
  unsigned state = 12345u;
  for (int axis = 0; axis < 2; ++axis) {
    const TrvMatrix* sines = experiment.GetForcingFunctionSettings()->GetSineTable(axis);
    for (int r = 0; r < n; ++r) {
      const double t = r * sampleTime;
      double f = 0.0;
      for (int i = 0; sines != nullptr && i < sines->Rows(); ++i) {
        f += sines->At(i, 0) * std::sin(sines->At(i, 1) * t + sines->At(i, 2));
      }
      state = state * 1664525u + 1013904223u;
      const double noise = (state >> 8) * (1.0 / 16777216.0) - 0.5;
      run.At(r, TrvFrameColumn::kTime) = t;
      run.At(r, TrvFrameColumn::kForcingX + axis) = f;
      run.At(r, TrvFrameColumn::kErrorX + axis) = 0.4 * f + 0.01 * noise;
      run.At(r, TrvFrameColumn::kInputX + axis) = 0.8 * f + 0.02 * noise;
      run.At(r, TrvFrameColumn::kOutputX + axis) = 0.6 * f;
    }
  }
  experiment.GetOutputSettings()->SetRawData(&run);
}
