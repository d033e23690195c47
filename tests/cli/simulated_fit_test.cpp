// End to end: the fitted subject model of a simulated run gives back the simulated subject's
// own parameters, the device chain and loop delays divided out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "simulation/simulated_subject.h"

namespace {

// The true parameters of a simulated subject, with lead, lag and delay in seconds, and the model
// fitted to its run. The model may have more parameters than the subject uses; the surplus ones
// then have a true value of 0.
struct FitCase {
  const char* name;
  TrvSubjectModel model;
  double gain, lead, lag, delay;
};

// Runs the subject `runs` times (seeds firstSeed, firstSeed + 1, ...), averaged, with the
// window after a run-in, and fits the given axis (1 horizontal, 2 vertical).
TrvSubjectFit SimulateAndFit(const FitCase& c, double remnant, int runs, int firstSeed = 1,
                             int axis = 1) {
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetMeasurementWindow(kTrvWindowAtEnd);
  // With this setting the run has to yield results for both axes; the two branches at the end
  // expect them.
  experiment->GetGeneralSettings()->SetDimension(3);
  TrvSubjectParameters subject;
  subject.gain = c.gain;
  subject.lead = c.lead;
  subject.lag = c.lag;
  subject.delay = c.delay;
  subject.remnant = remnant;
  for (int run = 0; run < runs; ++run) {
    // Averaging is off for run 0, so the average starts afresh, and on for the runs that follow.
    // Each run gets its own seed, because a repeated seed would repeat the same remnant and
    // averaging could not reduce it.
    experiment->GetGeneralSettings()->SetAverageRuns(run > 0);
    subject.seed = firstSeed + run;
    TrvSimulatedSubject simulated(subject);
    if (!controller.RunAndAnalyse(simulated)) {
      // The ASSERT macros need a function returning void, so the failure is recorded by hand and a
      // default fit is returned.
      ADD_FAILURE() << controller.GetRunOutcome().text;
      return TrvSubjectFit();
    }
  }
  const TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  if (axis == 2) {
    EXPECT_TRUE(engine->hasVerticalResults());
    return engine->getVerticalResults()->GetSubjectFits()->Of(c.model);
  }
  EXPECT_TRUE(engine->hasHorizontalResults());
  return engine->getHorizontalResults()->GetSubjectFits()->Of(c.model);
}

class SimulatedFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SimulatedFit, NoiseFreeSubjectIsFoundToOnePercentAndTwoMilliseconds) {
  const FitCase& c = GetParam();
  const TrvSubjectFit fit = SimulateAndFit(c, 0.0, 1);
  ASSERT_TRUE(fit.ok) << fit.problem;
  // The tolerances of gain, lead and lag are relative. For a true value of 0 the tolerance is 0 as
  // well, so the GainDelay case demands a lead and lag of exactly 0.
  EXPECT_NEAR(fit.gain, c.gain, 0.01 * c.gain);
  EXPECT_NEAR(fit.lead, c.lead, 0.01 * c.lead);
  EXPECT_NEAR(fit.lag, c.lag, 0.01 * c.lag);
  EXPECT_NEAR(fit.delay, c.delay, 0.002);
}

TEST_P(SimulatedFit, WithRemnantAndFourRunsTheSubjectLiesWithinThreeStandardErrors) {
  const FitCase& c = GetParam();
  const TrvSubjectFit fit = SimulateAndFit(c, 0.05, 4);
  ASSERT_TRUE(fit.ok) << fit.problem;
  EXPECT_TRUE(fit.weighted);
  EXPECT_GT(fit.gainError, 0.0);
  // Gain and delay belong to each fitted model and need a real, positive error, hence the strict
  // comparison. Lead and lag may be absent from the model with value and error both 0, where 0 < 0
  // would fail but 0 <= 0 holds.
  EXPECT_LT(std::fabs(fit.gain - c.gain), 3.0 * fit.gainError)
      << fit.gain << " +- " << fit.gainError;
  EXPECT_LE(std::fabs(fit.lead - c.lead), 3.0 * fit.leadError)
      << fit.lead << " +- " << fit.leadError;
  EXPECT_LE(std::fabs(fit.lag - c.lag), 3.0 * fit.lagError) << fit.lag << " +- " << fit.lagError;
  EXPECT_LT(std::fabs(fit.delay - c.delay), 3.0 * fit.delayError)
      << fit.delay << " +- " << fit.delayError;
}

INSTANTIATE_TEST_SUITE_P(
    Models, SimulatedFit,
    ::testing::Values(FitCase{"GainDelay", TrvSubjectModel::kGainDelay, 3.0, 0.0, 0.0, 0.2},
                      FitCase{"Lead", TrvSubjectModel::kLead, 2.0, 0.3, 0.0, 0.14},
                      FitCase{"LeadLag", TrvSubjectModel::kLeadLag, 2.0, 0.3, 0.1, 0.2}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// A model richer than the subject has to stay a human subject: left free, a lead-lag fit of a
// gain-delay subject (seeds 11..14, both axes) once gave TI = -0.049 s with tau 0.29 s
// horizontally and TL = -0.032 s vertically, trading lead, lag and delay without limit.
TEST(SimulatedFit, RicherModelsKeepLeadLagAndDelayNonNegativeAndFindTheSubject) {
  const FitCase cases[] = {
      {"gain-delay subject, lead model", TrvSubjectModel::kLead, 3.0, 0.0, 0.0, 0.2},
      {"gain-delay subject, lead-lag model", TrvSubjectModel::kLeadLag, 3.0, 0.0, 0.0, 0.2},
      {"lead subject, lead-lag model", TrvSubjectModel::kLeadLag, 2.0, 0.3, 0.0, 0.14},
  };
  for (const FitCase& c : cases) {
    // These are first seeds: four runs each use seeds 11 to 14 and 3 to 6.
    for (int seed : {11, 3}) {
      for (int axis : {1, 2}) {
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed) + ", axis " +
                     std::to_string(axis));
        const TrvSubjectFit fit = SimulateAndFit(c, 0.05, 4, seed, axis);
        ASSERT_TRUE(fit.ok) << fit.problem;
        EXPECT_GE(fit.lead, 0.0);
        EXPECT_GE(fit.lag, 0.0);
        EXPECT_GE(fit.delay, 0.0);
        const struct {
          bool atBound;
          double value, error;
        } bounded[] = {{fit.leadAtBound, fit.lead, fit.leadError},
                       {fit.lagAtBound, fit.lag, fit.lagError},
                       {fit.delayAtBound, fit.delay, fit.delayError}};
        for (const auto& b : bounded) {
          // A parameter held at its bound must be exactly 0 with no error. The checks below then
          // still pass if its true value is 0, but a lead of 0.3 s wrongly held at 0 fails, since
          // 0.3 <= 0 is false. A delay at its bound fails too.
          if (b.atBound) {
            EXPECT_EQ(b.value, 0.0);
            EXPECT_EQ(b.error, 0.0);
          }
        }
        EXPECT_LT(std::fabs(fit.gain - c.gain), 3.0 * fit.gainError)
            << fit.gain << " +- " << fit.gainError;
        EXPECT_LE(std::fabs(fit.lead - c.lead), 3.0 * fit.leadError)
            << fit.lead << " +- " << fit.leadError;
        EXPECT_LE(std::fabs(fit.lag - c.lag), 3.0 * fit.lagError)
            << fit.lag << " +- " << fit.lagError;
        EXPECT_LT(std::fabs(fit.delay - c.delay), 3.0 * fit.delayError)
            << fit.delay << " +- " << fit.delayError;
      }
    }
  }
}

}  // namespace
