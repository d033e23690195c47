// Experiments that cannot be measured are named before anyone runs them: sines beyond half the
// sample rate, a window too short to analyse, an element whose discrete system is not finite.
#include "experiment/measurement_check.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(MeasurementWarnings, HoldExactlyAtHalfTheSampleRateAndAtTheShortestWindow) {
  const double kPi = 3.14159265358979323846;
  struct Case {
    const char* what;
    double seconds;
    double frequency;   // rad/s of the second sine; the first lies far below
    const char* piece;  // null: no warning
  };
  const double nyquist = kPi / 0.02;  // 157.08 rad/s at 50 Hz
  const Case cases[] = {
      {"a sine exactly at half the rate cannot be measured", 30, nyquist,
       "1 of the 2 horizontal forcing sines"},
      {"one just below it can", 30, std::nextafter(nyquist, 0.0), nullptr},
      {"128 samples (2.56 s) are the shortest window analysed", 2.56, 10.0, nullptr},
      {"one sample less time halves them to 64", 2.54, 10.0, "window of 64 samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentSettings e;
    e.GetGeneralSettings()->SetExperimentTime(c.seconds);
    TrvMatrix* sines = new TrvMatrix(2, 3);
    sines->At(0, 0) = sines->At(1, 0) = 0.1;
    sines->At(0, 1) = 1.0;
    sines->At(1, 1) = c.frequency;
    e.GetForcingFunctionSettings()->SetSineTable(0, sines);
    const std::string text = Joined(TrvMeasurementWarnings(e));
    if (c.piece == nullptr) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.piece), std::string::npos) << text;
    }
  }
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
