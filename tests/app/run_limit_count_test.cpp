// The samples at the input device's limit counted while a run goes, kept with the run: they
// must agree with the count undone from the logged rows where those can show it, stand in for
// it where they cannot (an input filter of higher order), and survive a save and a load.
#include <gtest/gtest.h>

#include <string>

#include "analysis/saturation.h"
#include "app/experiment_controller.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "simulation/simulated_subject.h"

namespace {

// A disturbance on K/s^2 drives the simulated subject's output past the mouse's range, with
// the measurement window at the end of the run (the logging ring goes round).
void SetUpClampedRun(TrvExperimentSettings& experiment, const TrvMatrix* filter) {
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  general.SetTaskType(TrvTask::kDisturbance);
  general.SetMeasurementWindow(kTrvWindowAtEnd);
  ASSERT_TRUE(experiment.GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("2 0 0; 0 0 1")));
  if (filter != nullptr) {
    ASSERT_TRUE(experiment.GetInputSettings()->SetMouseFilter(new TrvMatrix(*filter)));
  }
}

TrvSubjectParameters ClampedSubject() {
  TrvSubjectParameters p;
  p.gain = 0.75;
  p.lead = 1.0;
  return p;
}

TEST(RunLimitCount, EveryInputFilterHasItsSamplesAtTheLimitCountedAndKeptWithTheRun) {
  const TrvMatrix secondOrder("100 0 0; 100 20 1");
  const TrvMatrix thirdOrder("1000 0 0 0; 1000 300 30 1");
  struct Case {
    const char* what;
    const TrvMatrix* filter;  // null: the default 40 / (s + 40)
    bool fromRows;            // the logged rows can show the count
  };
  const Case cases[] = {
      {"default first-order filter", nullptr, true},
      {"second-order filter", &secondOrder, false},
      {"third-order filter", &thirdOrder, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentController controller;
    TrvExperimentSettings& experiment = *controller.GetExperiment();
    SetUpClampedRun(experiment, c.filter);
    TrvSimulatedSubject subject(ClampedSubject());
    ASSERT_TRUE(controller.RunAndAnalyse(subject)) << controller.GetRunOutcome().text;

    const TrvRunLimitCount kept = experiment.GetOutputSettings()->GetLimitCount();
    const int rows = experiment.GetOutputSettings()->GetRawData()->Rows();
    ASSERT_TRUE(kept.Known());
    EXPECT_EQ(kept.samples, rows);
    EXPECT_GT(kept.AtLimit(1), rows / 100);
    EXPECT_EQ(kept.AtLimit(2), 0) << "the vertical axis is not in use";

    // Where the rows show it, the count from them (independent of the run's) is the same.
    const TrvSaturation saturation = TrvCountSaturation(experiment, 1);
    ASSERT_TRUE(saturation.known) << saturation.why;
    EXPECT_EQ(saturation.duringRun, !c.fromRows);
    EXPECT_EQ(saturation.samples, rows);
    EXPECT_EQ(saturation.atLimit, kept.AtLimit(1));
    EXPECT_NE(TrvSaturationWarning(saturation, 1), "");
    EXPECT_EQ(TrvSaturationLine(saturation, experiment, 1).find("counted during the run") !=
                  std::string::npos,
              !c.fromRows);

    // The file keeps it, and the loader's damage check takes the file as whole.
    const std::string text = experiment.ToString();
    TrvExperimentSettings loaded;
    ASSERT_EQ(loaded.LoadFromString(text), 1);
    EXPECT_EQ(TrvFindExperimentDamage(text, loaded), "");
    const TrvSaturation reloaded = TrvCountSaturation(loaded, 1);
    ASSERT_TRUE(reloaded.known) << reloaded.why;
    EXPECT_EQ(reloaded.atLimit, saturation.atLimit);
  }
}

TEST(RunLimitCount, AnAverageCountsEverySampleOfItsRunsAndAReplacingRunStartsAnew) {
  const TrvMatrix secondOrder("100 0 0; 100 20 1");
  TrvExperimentController controller;
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  SetUpClampedRun(experiment, &secondOrder);
  experiment.GetGeneralSettings()->SetAverageRuns(true);
  TrvSimulatedSubject subject(ClampedSubject());
  TrvSubjectParameters calm = ClampedSubject();
  calm.gain = 0.0;  // never moves: nothing at the limit
  TrvSimulatedSubject still(calm);

  ASSERT_TRUE(controller.RunAndAnalyse(subject));
  const TrvRunLimitCount first = experiment.GetOutputSettings()->GetLimitCount();
  ASSERT_GT(first.AtLimit(1), 0);
  ASSERT_TRUE(controller.RunAndAnalyse(still));
  const TrvRunLimitCount both = experiment.GetOutputSettings()->GetLimitCount();
  EXPECT_EQ(both.samples, 2 * first.samples);
  EXPECT_EQ(both.AtLimit(1), first.AtLimit(1));
  EXPECT_NEAR(TrvCountSaturation(experiment, 1).Share(), first.AtLimit(1) / (2.0 * first.samples),
              1e-12);

  experiment.GetGeneralSettings()->SetAverageRuns(false);
  ASSERT_TRUE(controller.RunAndAnalyse(still));
  EXPECT_EQ(experiment.GetOutputSettings()->GetLimitCount().samples, first.samples);
  EXPECT_EQ(experiment.GetOutputSettings()->GetLimitCount().AtLimit(1), 0);
}

}  // namespace
