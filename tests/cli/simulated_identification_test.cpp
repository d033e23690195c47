// End to end: the model subject runs through the experiment's own sample path, the frame goes
// through the controller's fold-and-analyse path, and the estimated describing function must
// be the one the subject really applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "app/step_difficulty.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "simulation/simulated_subject.h"

namespace {

using Complex = std::complex<double>;
const double kPi = 3.141592653589793;

// The subject's describing function as the analysis sees it, U(jw)/E(jw) between the logged
// input and the logged error, at the default settings (mouse, filter 40/(s + 40), gain 1):
//   K e^(-jw tau)                        the model
//   * z^-1                               it reads the error of the previous sample
//   * (1 - a) z^-1 / (1 - a z^-1)        the input filter in its zero-order-hold form, whose
//                                        output answers the raw value one sample later,
//                                        a = e^(-40 dt)
//   * 1                                  the mouse gain
// with z = e^(jw dt): two whole samples of loop delay on top of tau.
Complex SeenDescribingFunction(double K, double tau, double dt, double w) {
  const Complex z = std::polar(1.0, w * dt);
  const double a = std::exp(-40.0 * dt);
  const Complex filter = (1.0 - a) / z / (1.0 - a / z);
  return K * std::polar(1.0, -w * tau) / z * filter * 1.0;
}

struct Estimate {
  double omega;
  Complex hp;
  double snr;
};

// The estimates per forcing sine, in rising frequency.
std::vector<Estimate> Estimates(const TrvAnalysisResults& r) {
  std::vector<Estimate> rows;
  const TrvMatrix* sines = r.GetForcingSines();
  for (int i = 0; i < sines->Rows(); ++i) {
    const double phase = r.GetPilotPhase()->Get(i) * kPi / 180.0;
    rows.push_back({sines->At(i, 1), std::polar(r.GetPilotMagnitude()->Get(i), phase),
                    r.GetSignalToNoise()->Get(i)});
  }
  std::sort(rows.begin(), rows.end(),
            [](const Estimate& x, const Estimate& y) { return x.omega < y.omega; });
  return rows;
}

double PhaseDifferenceDegrees(Complex estimate, Complex expected) {
  return std::arg(estimate / expected) * 180.0 / kPi;
}

// Runs the subject `runs` times (seeds seed, seed + 1, ...) with averaging after the first.
void Simulate(TrvExperimentController& controller, TrvSubjectParameters subject, int runs) {
  TrvExperimentSettings* experiment = controller.GetExperiment();
  for (int run = 0; run < runs; ++run) {
    experiment->GetGeneralSettings()->SetAverageRuns(run > 0);
    TrvSimulatedSubject simulated(subject);
    const TrvMatrix* frame = simulated.Run(experiment);
    ASSERT_NE(frame, nullptr) << simulated.GetError();
    ASSERT_TRUE(controller.FoldAndAnalyse(frame, simulated.GetRunSeconds()));
    ++subject.seed;
  }
}

const TrvAnalysisResults& HorizontalResults(TrvExperimentController& controller) {
  TrvAnalysisEngine* engine = controller.GetAnalysisEngine();
  EXPECT_TRUE(engine->hasHorizontalResults());
  return *engine->getHorizontalResults();
}

class IdentificationByTask : public ::testing::TestWithParam<int> {};

TEST_P(IdentificationByTask, NoiseFreeSubjectIsRecoveredAtTheLowestForcingFrequencies) {
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetTaskType(GetParam());
  TrvSubjectParameters subject;  // K = 3, tau = 0.2 s, no lead, lag or remnant
  Simulate(controller, subject, 1);
  if (HasFatalFailure()) return;
  const double dt = experiment->GetGeneralSettings()->GetSampleTime();

  const std::vector<Estimate> rows = Estimates(HorizontalResults(controller));
  ASSERT_GE(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Complex expected = SeenDescribingFunction(3.0, 0.2, dt, rows[i].omega);
    const double magnitudeError = std::abs(rows[i].hp) / std::abs(expected) - 1.0;
    const double phaseError = PhaseDifferenceDegrees(rows[i].hp, expected);
    if (i < 3) {
      EXPECT_NEAR(magnitudeError, 0.0, 0.03) << "w = " << rows[i].omega;
      EXPECT_NEAR(phaseError, 0.0, 4.0) << "w = " << rows[i].omega;
    } else {
      // The start-up transient of the loop dominates the small amplitudes up here.
      std::cout << "task " << GetParam() << ", w = " << rows[i].omega << " rad/s: |Hp| off by "
                << 100.0 * magnitudeError << " %, phase off by " << phaseError << " deg\n";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FollowingAndDisturbance, IdentificationByTask, ::testing::Values(1, 2, 3));

// Summed over every sine: at the lowest ones the leakage of the loop's start-up transient
// into the neighbouring bins outweighs a small remnant.
double TotalSnr(const std::vector<Estimate>& rows) {
  double sum = 0.0;
  for (const Estimate& row : rows) sum += row.snr;
  return sum;
}

TEST(IdentificationWithRemnant, SignalToNoiseFallsAsTheRemnantGrows) {
  double previous = 0.0;
  for (double remnant : {0.0, 0.05, 0.2, 0.8}) {
    TrvExperimentController controller;
    TrvSubjectParameters subject;
    subject.remnant = remnant;
    Simulate(controller, subject, 1);
    if (HasFatalFailure()) return;
    const double snr = TotalSnr(Estimates(HorizontalResults(controller)));
    if (remnant > 0.0) {
      EXPECT_LT(snr, previous) << "remnant " << remnant;
    }
    previous = snr;
  }
}

// Sum over the three lowest sines of the distance of Hp from the subject's own, relative.
double LowFrequencyError(TrvExperimentController& controller) {
  const double dt = controller.GetExperiment()->GetGeneralSettings()->GetSampleTime();
  const std::vector<Estimate> rows = Estimates(HorizontalResults(controller));
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const Complex expected = SeenDescribingFunction(3.0, 0.2, dt, rows[i].omega);
    sum += std::abs(rows[i].hp - expected) / std::abs(expected);
  }
  return sum;
}

TEST(IdentificationWithRemnant, AveragingFourRunsBringsHpCloserThanOneRun) {
  TrvSubjectParameters subject;
  subject.remnant = 0.3;
  subject.seed = 7;
  TrvExperimentController single;
  Simulate(single, subject, 1);
  TrvExperimentController averaged;
  Simulate(averaged, subject, 4);
  if (HasFatalFailure()) return;
  EXPECT_EQ(averaged.GetExperiment()->GetGeneralSettings()->GetRunCount(), 4);
  EXPECT_LT(LowFrequencyError(averaged), LowFrequencyError(single));
}

TEST(IdentificationWithRemnant, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
  TrvSubjectParameters subject;
  subject.remnant = 0.1;
  TrvExperimentSettings experiment;
  TrvSimulatedSubject first(subject);
  TrvSimulatedSubject again(subject);
  subject.seed = 2;
  TrvSimulatedSubject other(subject);
  const TrvMatrix* a = first.Run(&experiment);
  const TrvMatrix* b = again.Run(&experiment);
  const TrvMatrix* c = other.Run(&experiment);
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  ASSERT_TRUE(a->SameSize(*b) && a->SameSize(*c));
  bool allSame = true;
  bool anyDifferent = false;
  for (int r = 0; r < a->Rows(); ++r) {
    allSame = allSame && a->At(r, 1) == b->At(r, 1);
    anyDifferent = anyDifferent || a->At(r, 1) != c->At(r, 1);
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDifferent);
}

TEST(StepSeries, ThreeSimulatedRunsRecordThreeStepResultsWithTheDifficultyOfEach) {
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetTaskType(TrvTask::kStep);
  const TrvSystemSettings* system = experiment->GetSystemSettings();
  const std::vector<TrvStepResult>& results = experiment->GetOutputSettings()->GetStepResults();
  for (int run = 0; run < 3; ++run) {
    TrvSimulatedSubject subject{TrvSubjectParameters()};
    const TrvMatrix* frame = subject.Run(experiment);
    ASSERT_NE(frame, nullptr) << subject.GetError();
    ASSERT_TRUE(controller.FoldAndAnalyse(frame, subject.GetRunSeconds()));
    ASSERT_EQ(results.size(), static_cast<std::size_t>(run + 1));
    // The targets of this run were drawn by the run itself.
    const TrvStepResult& step = results.back();
    EXPECT_DOUBLE_EQ(
        step.horizontalDifficulty,
        TrvStepDifficulty(system->GetStepTargetSize(), system->GetStepHorizontalDistance()));
    EXPECT_DOUBLE_EQ(step.verticalDifficulty, TrvStepDifficulty(system->GetStepTargetSize(),
                                                                system->GetStepVerticalDistance()));
    EXPECT_GT(step.horizontalDifficulty, 0.0);
    // The run ended on its own once the time on target was reached, before the run time.
    EXPECT_GE(step.time, system->GetStepTimeOnTarget());
    EXPECT_LT(step.time, experiment->GetGeneralSettings()->GetExperimentTime());
    EXPECT_EQ(step.time, subject.GetRunSeconds());
  }
}

}  // namespace
