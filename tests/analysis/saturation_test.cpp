// Samples at the device's limit, counted from the logged rows alone: a raw sequence with a
// known number of clamped samples is stepped through the device filter as the loop steps it,
// logged as the loop logs it, and the count must come back exactly.
#include "analysis/saturation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

// Logs `rows` samples of a raw value 1.3 sin + 0.2 cos (so it runs past the limit of 1 in
// places and is clamped there) through `filter` at dt with the device gain; returns how
// many raw values were at the limit.
int LogClampedRun(TrvExperimentSettings& experiment, const char* filter, double gain, double dt,
                  int rows, int axis) {
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  general.SetInputDevice(TrvInputDevice::kKeyboard);
  general.SetSampleTime(dt);
  experiment.GetInputSettings()->SetKeyboardGain(gain);
  // "2" stands for the static gain 2 / 1, which has no text form of two equal rows.
  TrvMatrix table = std::string(filter) == "2" ? TrvMatrix(2, 1) : TrvMatrix(filter);
  if (std::string(filter) == "2") {
    table.At(0, 0) = 2.0;
    table.At(1, 0) = 1.0;
  }
  EXPECT_TRUE(experiment.GetInputSettings()->SetKeyboardFilter(new TrvMatrix(table)));
  TrvFunctionTF tf;
  tf.SetFromMatrix(table);
  TrvStateSpace system(dt, tf, 2);
  TrvMatrix state(*system.GetState());
  state.SetZero();
  std::unique_ptr<TrvMatrix> frame(TrvMatrix::Zero(rows, TrvFrameColumn::kCount));
  int clamped = 0;
  for (int k = 0; k < rows; ++k) {
    const double t = k * dt;
    double raw = 1.3 * std::sin(1.7 * t) + 0.2 * std::cos(9.1 * t);
    if (std::fabs(raw) >= 1.0) ++clamped;
    raw = std::min(1.0, std::max(-1.0, raw));
    const TrvMatrix* y = system.Step(state, raw);
    frame->At(k, axis == 1 ? TrvFrameColumn::kInputX : TrvFrameColumn::kInputY) =
        y->At(0, 0) * gain;
    frame->At(k, axis == 1 ? TrvFrameColumn::kInputVelocityX : TrvFrameColumn::kInputVelocityY) =
        y->Rows() >= 2 ? y->At(1, 0) : 0.0;
  }
  EXPECT_TRUE(experiment.GetOutputSettings()->AdoptRawData(frame.release()));
  return clamped;
}

TEST(Saturation, CountsTheSamplesAtTheLimitFromTheLoggedRows) {
  struct Case {
    const char* what;
    const char* filter;
    double gain, dt;
    int axis;
  };
  const Case cases[] = {
      {"default filter at 50 Hz", "40 0; 40 1", 1.0, 0.02, 1},
      {"default filter at 100 Hz, vertical", "40 0; 40 1", 1.0, 0.01, 2},
      {"slow filter with a gain", "3 0; 3 1", 2.5, 0.02, 1},
      {"static gain", "2", 0.5, 0.02, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentSettings experiment;
    const int clamped = LogClampedRun(experiment, c.filter, c.gain, c.dt, 1024, c.axis);
    ASSERT_GT(clamped, 50);
    const TrvSaturation saturation = TrvCountSaturation(experiment, c.axis);
    ASSERT_TRUE(saturation.known) << saturation.why;
    EXPECT_EQ(saturation.samples, 1024);
    EXPECT_EQ(saturation.atLimit, clamped);
    EXPECT_NE(TrvSaturationWarning(saturation, c.axis).find("Hp assumes a linear subject"),
              std::string::npos);
    // The other axis logged nothing but zeros.
    EXPECT_EQ(TrvCountSaturation(experiment, 3 - c.axis).atLimit, 0);
  }
}

TEST(Saturation, WarnsAboveOnePercentAndSaysWhenItCannotCount) {
  TrvSaturation s;
  s.known = true;
  s.samples = 1000;
  s.atLimit = 10;
  EXPECT_EQ(TrvSaturationWarning(s, 1), "") << "1 % is not above 1 %";
  s.atLimit = 11;
  EXPECT_EQ(TrvSaturationWarning(s, 2).rfind("WARNING: ", 0), 0u);

  TrvExperimentSettings experiment;
  LogClampedRun(experiment, "100 0 0; 100 20 1", 1.0, 0.02, 256, 1);
  const TrvSaturation second = TrvCountSaturation(experiment, 1);
  EXPECT_FALSE(second.known);
  EXPECT_NE(TrvSaturationLine(second, experiment, 1).find("not known (an input filter of order 2"),
            std::string::npos);
}

}  // namespace
