// Experiments that cannot be measured are named before anyone runs them: sines beyond half the
// sample rate, a window too short to analyse, an element whose discrete system is not finite.
#include "experiment/measurement_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"

namespace {

// The warnings after setting rate and time as the main window does (forcing regenerated).
std::vector<std::string> WarningsFor(double sampleTime, double seconds, int dimension) {
  TrvExperimentSettings e;
  TrvGeneralSettings* g = e.GetGeneralSettings();
  g->SetDimension(dimension);
  g->SetSampleTime(sampleTime);
  g->SetExperimentTime(seconds);
  e.GetForcingFunctionSettings()->RegenerateAll(g->GetMeasurementTime());
  return TrvMeasurementWarnings(e);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(MeasurementWarnings, NameSinesAboveHalfTheSampleRateAndWindowsTooShort) {
  struct Case {
    double sampleTime;
    double seconds;
    int dimension;
    std::vector<std::string> pieces;  // each must appear; none at all when empty
  };
  const Case cases[] = {
      {0.02, 30, 3, {}},    // the defaults on both axes
      {0.01, 1400, 1, {}},  // the longest run
      // 5 Hz: half the rate is 15.7 rad/s, the sines reach 20.4 rad/s.
      {0.2, 30, 1, {"horizontal forcing sines (up to 20.3713 rad/s)", "15.708 rad/s"}},
      {0.2, 30, 2, {"vertical forcing sines"}},
      // 0.5 s at 50 Hz: 16 samples (0.32 s), sines of hundreds of rad/s.
      {0.02, 0.5, 1, {"window of 16 samples (0.32 s) is too short", "157.08 rad/s"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> warnings = WarningsFor(c.sampleTime, c.seconds, c.dimension);
    const std::string text = Joined(warnings);
    if (c.pieces.empty()) {
      EXPECT_EQ(text, "") << c.sampleTime << " " << c.seconds;
    }
    for (const std::string& piece : c.pieces) {
      EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
    for (const std::string& line : warnings) EXPECT_EQ(line.rfind("WARNING: ", 0), 0u) << line;
  }
  // Only the analysed axis is checked.
  EXPECT_EQ(Joined(WarningsFor(0.2, 30, 2)).find("horizontal"), std::string::npos);
}

TEST(SimulatableCheck, RefusesElementsWhoseDiscreteSystemIsNotFinite) {
  struct Case {
    const char* table;
    bool simulatable;
  };
  const Case cases[] = {{"1 0; 0 1", true},       // 1/s
                        {"40 0; 40 1", true},     // the mouse filter
                        {"1 0; 1e308 1", false},  // 1/(s + 1e308)
                        {"1 0 0; 1 1e200 1", false}};
  for (const Case& c : cases) {
    const std::string reason = TrvCheckSimulatable(TrvMatrix(c.table), 0.02, 3);
    EXPECT_EQ(reason.empty(), c.simulatable) << c.table << ": " << reason;
  }
}

}  // namespace
