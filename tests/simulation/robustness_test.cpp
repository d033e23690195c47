// Strange but legal dynamics and damaged experiments on the sample path: a run is either refused
// at set-up with its message or logs every sample, however wild the simulated values become.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "simulation/support/sample_path.h"

namespace {

enum { kTime = 0, kForcingX = 7 };

// Coefficients of (s + 1)^30 in ascending powers: a stable element of order 30.
std::string Order30Denominator() {
  std::string row;
  double c = 1.0;
  for (int k = 0; k <= 30; ++k) {
    row += TrvFormatDouble(c, 17) + " ";
    c = c * (30 - k) / (k + 1);
  }
  return row;
}

// Runs the whole experiment sample by sample and checks that nothing was lost: one row per
// sample, times and forcing values as they would be with any element.
void RunToTheEnd(TrvSamplePath& path, int samples) {
  ASSERT_TRUE(path.Start(samples));
  for (int k = 0; k < samples; ++k) {
    path.state.MouseRaw().At(0, 0) = std::sin(0.05 * k);
    path.Sample();
  }
  ASSERT_EQ(path.data.GetRowCount(), samples);
  const TrvMatrix& frame = *path.data.GetFrame();
  const double dt = path.state.GetSamplePeriod();
  for (int k = 0; k < samples; k += 97) {
    EXPECT_NEAR(frame.At(k, kTime), (k + 1) * dt, 1e-9) << k;
    EXPECT_TRUE(std::isfinite(frame.At(k, kForcingX))) << k;
  }
}

TEST(SamplePathRobustness, WildElementsAndFiltersRunToTheEnd) {
  std::string order30 = "1";
  for (int k = 0; k < 30; ++k) order30 += " 0";
  order30 += "; " + Order30Denominator() + ";";
  struct Case {
    const char* what;
    std::string table;
  };
  const std::vector<Case> cases = {
      {"denominator all zeros", "1 0; 0 0;"},
      {"everything zero", "0 0 0; 0 0 0;"},
      {"order 30", order30},
      {"unstable, overflows to inf and nan", "1 0; -10 1;"},
      {"unstable oscillation", "1 0 0; 1 -1 1;"},
      {"improper", "1 0 1; 1 1 0;"},
      {"nearly zero leading coefficient", "1 0; 1 1e-300;"},
      {"nan coefficient", "nan 0; 0 1;"},
      {"infinite coefficient", "1 0; inf 1;"},
      {"huge coefficients", "1e308 0; 1 1e-308;"},
  };
  const int samples = 10000;  // 100 s: long enough for the unstable ones to overflow
  for (const Case& c : cases) {
    for (const bool asFilter : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (asFilter ? " as mouse filter" : " as element"));
      TrvSamplePathSetup setup;
      setup.dimension = 3;
      setup.experimentTime = samples * setup.sampleTime;
      if (asFilter) {
        setup.mouseFilter = c.table.c_str();
      } else {
        setup.element = c.table.c_str();
      }
      TrvSamplePath path(setup);
      TrvMessageCapture messages;
      RunToTheEnd(path, samples);
      messages.Take();
    }
  }
}

// Every plain number of a saved experiment replaced by an extreme value, then run again: the
// set-up refuses it with a message, or the run logs every sample it is given.
TEST(SamplePathRobustness, ExperimentWithAnExtremeNumberIsRefusedOrRuns) {
  TrvSamplePathSetup setup;
  setup.dimension = 3;
  setup.inputDelay = 0.05;
  TrvSamplePath recorded(setup);
  TrvMessageCapture messages;
  RunToTheEnd(recorded, 200);
  messages.Take();
  recorded.experiment.GetOutputSettings()->SetRawData(recorded.data.GetFrame());
  const std::string text = recorded.experiment.ToString();

  // Plain items only: the numbers that start a line of the five section texts outside tables.
  std::vector<std::pair<std::size_t, std::size_t>> items;
  bool inTable = false;
  for (std::size_t line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    std::size_t begin = line;
    const std::string whole = text.substr(line, end - line);
    if (whole.find("<MAT>") != std::string::npos) inTable = true;
    if (!inTable) {
      while (begin < end && text[begin] == '<') begin = text.find('>', begin) + 1;
      double value = 0.0;
      if (begin < end && TrvTryParseDouble(text.substr(begin, end - begin), value))
        items.push_back({begin, end - begin});
    }
    if (whole.find("<NMAT>") != std::string::npos) inTable = false;
    line = end + 1;
  }
  ASSERT_GE(items.size(), 50u);  // every plain item but the three names

  for (const char* value : {"nan", "inf", "-1e308"}) {
    for (const auto& item : items) {
      std::string damaged = text;
      damaged.replace(item.first, item.second, value);
      SCOPED_TRACE(std::string(value) + " in place of '" + text.substr(item.first, item.second) +
                   "' at byte " + std::to_string(item.first));
      TrvSamplePath path(setup);
      messages.Take();
      ASSERT_EQ(path.experiment.LoadFromString(damaged), TrvExperimentSettings::kLoaded);
      path.state.InitFrom(&path.experiment);
      path.state.SetCountDown(0.0);
      const bool started = path.dynamics->SetSystemDynamics(&path.experiment) &&
                           path.dynamics->Init(&path.state) &&
                           path.data.Init(&path.state, 300) == 1;
      const std::string console = messages.Take();
      if (!started) {
        EXPECT_NE(console.find("ERROR"), std::string::npos) << console;
        continue;
      }
      messages.Take();
      int taken = 0;
      for (; taken < 300 && !path.state.IsRunDone(); ++taken) path.Sample();
      messages.Take();
      EXPECT_EQ(path.data.GetRowCount(), taken);
    }
  }
}

}  // namespace
