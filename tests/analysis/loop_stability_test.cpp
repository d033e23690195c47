// The stability check of the loop a fitted subject closes around the controlled element, for
// one fit and for the models of an axis checked side by side.
#include "analysis/loop_stability.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/discrete_response.h"
#include "analysis/loop_chain.h"
#include "analysis/subject_fit.h"
#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"

namespace {

TrvSubjectFit Subject(double gain, double lead, double lag, double delay) {
  TrvSubjectFit fit;
  fit.gain = gain;
  fit.lead = lead;
  fit.lag = lag;
  fit.delay = delay;
  return fit;
}

// Around an integrator K e^(-s tau) / s turns unstable above K = pi / (2 tau), 7.9 at 0.2 s
// (a little lower with the chain's own delay); a gain that overflows is unstable too.
TEST(LoopStability, EachFitIsJudgedAloneAndSideBySideAlike) {
  TrvExperimentSettings experiment;
  TrvLoopChain chain;
  std::string problem;
  ASSERT_TRUE(TrvMakeLoopChain(experiment, chain, problem)) << problem;
  TrvMatrix integrator(2, 2);
  integrator.At(0, 0) = 1.0;
  integrator.At(0, 1) = 0.0;
  integrator.At(1, 0) = 0.0;
  integrator.At(1, 1) = 1.0;
  TrvDiscreteResponse element;
  ASSERT_TRUE(TrvMakeDiscreteResponse(integrator, chain.samplePeriod, 3, element, problem))
      << problem;

  struct Case {
    const char* what;
    TrvSubjectFit fit;
    bool stable;
  };
  const Case cases[] = {
      {"gain 1, tau 0.2 s", Subject(1.0, 0.0, 0.0, 0.2), true},
      {"gain 20, tau 0.2 s", Subject(20.0, 0.0, 0.0, 0.2), false},
      {"a lead and a lag", Subject(2.0, 0.5, 0.1, 0.1), true},
      {"a gain that overflows", Subject(1e300, 0.0, 0.0, 0.2), false},
  };
  const int count = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
  const TrvSubjectFit* fits[count];
  for (int i = 0; i < count; ++i) {
    fits[i] = &cases[i].fit;
    EXPECT_EQ(TrvFittedLoopStable(element, chain, cases[i].fit), cases[i].stable) << cases[i].what;
  }
  bool together[count];
  TrvFittedLoopsStable(element, chain, fits, count, together);
  for (int i = 0; i < count; ++i) EXPECT_EQ(together[i], cases[i].stable) << cases[i].what;
  // In any order: the loop that overflows stops early and leaves the others running.
  const TrvSubjectFit* reversed[count] = {fits[3], fits[2], fits[1], fits[0]};
  TrvFittedLoopsStable(element, chain, reversed, count, together);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(together[i], cases[count - 1 - i].stable) << cases[count - 1 - i].what;
  }
}

}  // namespace
