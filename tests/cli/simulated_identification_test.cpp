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
// with z = e^(jw dt): two factors z^-1 on top of tau, which against the continuous filter
// 40/(s + 40) are about 1.5 samples of delay (the filter's hold counts half a sample).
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
    const TrvMatrix* frame = simulated.RunExperiment(experiment);
    ASSERT_NE(frame, nullptr) << simulated.GetRunError();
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

// Relative |Hp| error and phase error (degrees) per bin, rising frequency, of a noise-free
// K = 3, tau = 0.2 s subject on a default 30 s experiment of the task with the window given.
std::vector<std::pair<double, double>> BinErrors(int task, TrvMeasurementWindow window) {
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetTaskType(task);
  experiment->GetGeneralSettings()->SetMeasurementWindow(window);
  Simulate(controller, TrvSubjectParameters(), 1);
  std::vector<std::pair<double, double>> errors;
  if (::testing::Test::HasFatalFailure()) return errors;
  const double dt = experiment->GetGeneralSettings()->GetSampleTime();
  for (const Estimate& row : Estimates(HorizontalResults(controller))) {
    const Complex expected = SeenDescribingFunction(3.0, 0.2, dt, row.omega);
    errors.push_back(
        {std::abs(row.hp) / std::abs(expected) - 1.0, PhaseDifferenceDegrees(row.hp, expected)});
  }
  return errors;
}

TEST_P(IdentificationByTask, WindowAfterARunInRecoversEveryBinWhereTheStartWindowMissesTheTop) {
  const std::vector<std::pair<double, double>> end = BinErrors(GetParam(), kTrvWindowAtEnd);
  const std::vector<std::pair<double, double>> start = BinErrors(GetParam(), kTrvWindowAtStart);
  ASSERT_EQ(end.size(), 10u);
  ASSERT_EQ(start.size(), 10u);
  for (std::size_t i = 0; i < end.size(); ++i) {
    // The exact chain: every bin to 0.1 % in gain, and its phase to a small fraction of the
    // 0.05 sample that is 0.9 degrees at the top bin.
    EXPECT_NEAR(end[i].first, 0.0, 0.001) << "bin " << i;
    EXPECT_NEAR(end[i].second, 0.0, 0.05) << "bin " << i;
    if (i < 3) {
      EXPECT_NEAR(start[i].first, 0.0, 0.03) << "bin " << i;
      EXPECT_NEAR(start[i].second, 0.0, 4.0) << "bin " << i;
    }
  }
  // From rest, the loop's start-up transient leaks into the small high-frequency sines.
  for (std::size_t i = 8; i < 10; ++i) EXPECT_GT(std::fabs(start[i].first), 0.03) << "bin " << i;
}

INSTANTIATE_TEST_SUITE_P(FollowingAndDisturbance, IdentificationByTask, ::testing::Values(1, 2, 3));

// Against the continuous filter 40/(s + 40) the loop adds the sample the subject waits and
// the hold of the filter's input: 1.5 samples, plus 0.066 from the hold's effect on the
// filter's pole at 50 Hz (40 dt = 0.8) -- not two whole samples.
TEST(IdentificationDelay, LoopAddsAboutOneAndAHalfSamplesToTheContinuousFilter) {
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  experiment->GetGeneralSettings()->SetMeasurementWindow(kTrvWindowAtEnd);
  Simulate(controller, TrvSubjectParameters(), 1);
  if (HasFatalFailure()) return;
  const double dt = experiment->GetGeneralSettings()->GetSampleTime();
  for (const Estimate& row : Estimates(HorizontalResults(controller))) {
    const Complex continuous =
        3.0 * std::polar(1.0, -row.omega * 0.2) * (40.0 / Complex(40.0, row.omega));
    const double samples = -std::arg(row.hp / continuous) / (row.omega * dt);
    EXPECT_NEAR(samples, 1.566, 0.001) << "w = " << row.omega;
  }
}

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
  const TrvMatrix* a = first.RunExperiment(&experiment);
  const TrvMatrix* b = again.RunExperiment(&experiment);
  const TrvMatrix* c = other.RunExperiment(&experiment);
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
    const TrvMatrix* frame = subject.RunExperiment(experiment);
    ASSERT_NE(frame, nullptr) << subject.GetRunError();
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
