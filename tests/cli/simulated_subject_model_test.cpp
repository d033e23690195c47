// The model subject alone (its discrete precision model, remnant and parameter checks) and its
// run through the sample path (clock, device, limits, failures).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "simulation/runtime_state.h"
#include "simulation/simulated_subject.h"

namespace {

const double kPi = 3.141592653589793;

// Parameters not set here keep their defaults; tests that need a remnant or a preview gain set it
// on the returned copy.
TrvSubjectParameters Model(double K, double TL, double TI, double tau) {
  TrvSubjectParameters p;
  p.gain = K;
  p.lead = TL;
  p.lag = TI;
  p.delay = tau;
  return p;
}

// Responses to a unit impulse at sample 0.
std::vector<double> ImpulseResponse(const TrvSubjectParameters& p, double dt, int samples) {
  TrvSimulatedSubject subject(p);
  // Reset fixes the sample time and has to succeed before the first Respond. Each Respond call
  // then advances the subject by one sample, so the calls must be made in order and without gaps.
  EXPECT_TRUE(subject.Reset(dt));
  std::vector<double> out;
  for (int k = 0; k < samples; ++k) out.push_back(subject.Respond(0, k == 0 ? 1.0 : 0.0));
  return out;
}

TEST(SubjectModel, WholeSampleDelayShiftsTheResponseAndAFractionSplitsIt) {
  // 0.03 s at 0.01 s per sample is 3 samples, so the impulse comes out whole at index 3, scaled by
  // the gain 2. The comparison is exact: nothing may leak into neighbouring samples.
  const std::vector<double> whole = ImpulseResponse(Model(2.0, 0, 0, 0.03), 0.01, 6);
  EXPECT_EQ(whole, (std::vector<double>{0, 0, 0, 2.0, 0, 0}));
  // 0.025 s is 2.5 samples, so the unit impulse is shared equally between indices 2 and 3.
  const std::vector<double> half = ImpulseResponse(Model(1.0, 0, 0, 0.025), 0.01, 6);
  EXPECT_NEAR(half[2], 0.5, 1e-12);
  EXPECT_NEAR(half[3], 0.5, 1e-12);
  EXPECT_NEAR(half[0] + half[1] + half[4] + half[5], 0.0, 1e-12);
}

// Steady-state gain and phase of the model for a sine of w rad/s, fitted over whole periods.
std::complex<double> MeasuredResponse(const TrvSubjectParameters& p, double dt, double w) {
  TrvSimulatedSubject subject(p);
  EXPECT_TRUE(subject.Reset(dt));
  // Skips the first 20 s, 2000 samples at 0.01 s, so that the start-up transient has died out
  // before the sum begins.
  const int settle = static_cast<int>(20.0 / dt);
  // The period is rounded to whole samples: w = 2 and dt = 0.01 give 314.16, hence 314. Summing
  // over whole periods makes the part of the product that swings at 2w cancel, leaving the
  // constant part that holds gain and phase.
  const int period = static_cast<int>(std::round(2.0 * kPi / w / dt));
  std::complex<double> sum = 0.0;
  for (int k = 0; k < settle + 10 * period; ++k) {
    const double t = k * dt;
    const double y = subject.Respond(0, std::sin(w * t));
    if (k >= settle) sum += y * std::polar(1.0, -w * t);
  }
  // y = |H| sin(wt + phi) correlates with e^(-jwt) to (|H| / 2j) e^(j phi) per sample.
  return sum / (10.0 * period) * std::complex<double>(0.0, 2.0);
}

struct LeadLagCase {
  double lead;
  double lag;
};

class SubjectLeadLag : public ::testing::TestWithParam<LeadLagCase> {};

TEST_P(SubjectLeadLag, FollowsTheContinuousModelAtLowFrequency) {
  const double K = 2.0, tau = 0.1, dt = 0.01, w = 2.0;
  const LeadLagCase c = GetParam();
  const std::complex<double> s(0.0, w);
  // For a lead of 0.5 s and no lag at w = 2, the lead term is 1 + j, so the expected gain is 2 *
  // 1.414 = 2.83 and the phase 45 degrees less 11.5 for the 0.1 s delay.
  const std::complex<double> model =
      K * (1.0 + c.lead * s) / (1.0 + c.lag * s) * std::exp(-s * tau);
  const std::complex<double> measured = MeasuredResponse(Model(K, c.lead, c.lag, tau), dt, w);
  EXPECT_NEAR(std::abs(measured) / std::abs(model), 1.0, 0.01);
  EXPECT_NEAR(std::arg(measured / model) * 180.0 / kPi, 0.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(LeadLagLeadAndLag, SubjectLeadLag,
                         ::testing::Values(LeadLagCase{0.5, 0.0}, LeadLagCase{0.0, 0.3},
                                           LeadLagCase{0.4, 0.1}));

TEST(SubjectModel, RemnantIsZeroMeanGaussianOfTheGivenDeviation) {
  // With gain 0 and an error of 0 the output consists of the remnant alone.
  TrvSubjectParameters p = Model(0.0, 0, 0, 0);
  p.remnant = 0.5;
  TrvSimulatedSubject subject(p);
  ASSERT_TRUE(subject.Reset(0.01));
  // For independent samples of deviation 0.5 the mean scatters by 0.5 / sqrt(40000) = 0.0025, so
  // the tolerance of 0.01 below is four standard errors. Fewer samples would need wider
  // tolerances.
  const int n = 40000;
  double sum = 0, squares = 0, beyondTwoSigma = 0;
  for (int k = 0; k < n; ++k) {
    const double y = subject.Respond(0, 0.0);
    sum += y;
    squares += y * y;
    // 1.0 is two deviations of 0.5.
    beyondTwoSigma += std::fabs(y) > 1.0 ? 1 : 0;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  EXPECT_NEAR(std::sqrt(squares / n), 0.5, 0.01);
  EXPECT_NEAR(beyondTwoSigma / n, 0.0455, 0.005);  // the normal law's two-sided tail
}

TEST(SubjectModel, UnusableParametersAreNamed) {
  struct Case {
    TrvSubjectParameters p;
    const char* word;
  };
  TrvSubjectParameters base;
  std::vector<Case> cases;
  // The case is reset from the valid base before each change, so exactly one parameter is bad and
  // the message has to name that one.
  Case c{base, "gain"};
  c.p.gain = std::nan("");
  cases.push_back(c);
  c = {base, "lead"};
  c.p.lead = -0.1;
  cases.push_back(c);
  c = {base, "lag"};
  c.p.lag = -1;
  cases.push_back(c);
  c = {base, "delay"};
  c.p.delay = INFINITY;
  cases.push_back(c);
  c = {base, "remnant"};
  c.p.remnant = -0.5;
  cases.push_back(c);
  c = {base, "preview gain"};
  c.p.previewGain = INFINITY;
  cases.push_back(c);
  c = {base, "seed"};
  c.p.seed = TrvSimulatedSubject::kMaxSeed + 1;
  cases.push_back(c);
  for (const Case& item : cases) {
    // Check names the problem in text and Reset has to refuse the same parameters; an empty text
    // means they are usable.
    EXPECT_NE(TrvSimulatedSubject::Check(item.p).find(item.word), std::string::npos) << item.word;
    TrvSimulatedSubject subject(item.p);
    EXPECT_FALSE(subject.Reset(0.01)) << item.word;
  }
  EXPECT_EQ(TrvSimulatedSubject::Check(base), "");

  // Against an experiment of 30 s: a delay as long as the run is refused, a shorter one not.
  const TrvExperimentSettings experiment;
  TrvSubjectParameters late = base;
  late.delay = 30.0;
  EXPECT_NE(TrvSimulatedSubject::CheckFor(late, experiment).find("shorter than the experiment"),
            std::string::npos);
  late.delay = 29.0;
  EXPECT_EQ(TrvSimulatedSubject::CheckFor(late, experiment), "");
  // The delay of 29 s is still acceptable here, so the refusal shows that CheckFor also covers the
  // subject's own parameters and not just their match with the experiment.
  late.lag = -1.0;
  EXPECT_NE(TrvSimulatedSubject::CheckFor(late, experiment).find("lag"), std::string::npos);

  // Only the pursuit display shows the target that a preview gain anticipates.
  TrvSubjectParameters anticipating = base;
  anticipating.previewGain = 0.5;
  EXPECT_EQ(TrvSimulatedSubject::CheckFor(anticipating, experiment), "");
  TrvExperimentSettings compensatory;
  compensatory.GetGeneralSettings()->SetTaskType(2);
  EXPECT_NE(TrvSimulatedSubject::CheckFor(anticipating, compensatory).find("pursuit task"),
            std::string::npos);
}

TEST(SubjectRun, RunsOnAVirtualClockForTheExperimentTimeWithoutCountDown) {
  TrvExperimentSettings experiment;  // 30 s at 0.02 s, 1024 rows kept
  TrvSimulatedSubject subject{TrvSubjectParameters()};
  const TrvMatrix* frame = subject.RunExperiment(&experiment);
  ASSERT_NE(frame, nullptr) << subject.GetRunError();
  ASSERT_EQ(frame->Rows(), 1024);
  // The first row is stamped one sample after the start: row 0 at 0.02 s and row 1023 at 20.48 s.
  // The run itself goes on to 30 s, beyond the rows kept.
  for (int r : {0, 1, 511, 1023}) EXPECT_NEAR(frame->At(r, 0), (r + 1) * 0.02, 1e-9);
  EXPECT_NEAR(subject.GetRunSeconds(), 30.0, 1e-9);
  EXPECT_EQ(subject.GetRuntimeState().GetCountDown(), 0.0);
  EXPECT_DOUBLE_EQ(experiment.GetOutputSettings()->GetTimeOnTarget(),
                   subject.GetRuntimeState().GetTimeOnTarget());
  EXPECT_GT(subject.GetRuntimeState().GetTimeOnTarget(), 0.0);
}

// The experiment's horizontal forcing function at t, summed here from its table; 0 before the run.
double Target(const TrvExperimentSettings& experiment, double t) {
  const TrvMatrix& sines = *experiment.GetForcingFunctionSettings()->GetSineTable(0);
  double sum = 0.0;
  for (int r = 0; r < sines.Rows(); ++r) {
    // The columns are amplitude, frequency in rad/s and phase in rad.
    sum += sines.At(r, 0) * std::sin(sines.At(r, 1) * t + sines.At(r, 2));
  }
  return t < 0.0 ? 0.0 : sum;
}

TEST(SubjectRun, PreviewGainAddsTheTargetAheadByThePreviewLessTheDelay) {
  struct Case {
    double previewTime;  // s
    double delay;        // s
  };
  // The preview is in turn longer than the delay, equal to it, absent and shorter. In the last two
  // the target is answered late, by 0.2 s and 0.26 s, so the first rows expect 0.
  const Case cases[] = {{0.3, 0.1}, {0.5, 0.5}, {0.0, 0.2}, {0.04, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.previewTime) + " s ahead, " + std::to_string(c.delay) +
                 " s late");
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetPreviewTime(c.previewTime);
    // A pass-through device: the logged input is the subject's output of the same sample.
    experiment.GetInputSettings()->SetMouseFilter(new TrvMatrix("1 0; 1 0"));
    // Gain 0 removes the response to the error, leaving only the previewed target in the output.
    TrvSubjectParameters feedforwardOnly = Model(0.0, 0, 0, c.delay);
    feedforwardOnly.previewGain = 0.5;
    TrvSimulatedSubject subject(feedforwardOnly);
    const TrvMatrix* frame = subject.RunExperiment(&experiment);
    ASSERT_NE(frame, nullptr) << subject.GetRunError();
    // Row r is sample r + 1, which answers the target shown at sample r - 1.
    int compared = 0;
    for (int r = 0; r < frame->Rows(); ++r) {
      // With a preview of 0.3 s and a delay of 0.1 s, row 10 expects half the target at 9 * 0.02 +
      // 0.2 = 0.38 s.
      const double expected = 0.5 * Target(experiment, (r - 1) * 0.02 + c.previewTime - c.delay);
      if (std::fabs(expected) >= 1.0) continue;  // clamped to the device's range
      ASSERT_NEAR(frame->At(r, 1), expected, 1e-6) << "row " << r;
      ++compared;
    }
    // Guards the skip above: if too many rows were clamped, the comparison would prove little.
    EXPECT_GT(compared, 900);
  }
}

TEST(SubjectRun, APreviewWithoutPreviewGainChangesNoRow) {
  TrvExperimentSettings plain;
  TrvExperimentSettings previewed;
  previewed.GetGeneralSettings()->SetPreviewTime(1.0);
  TrvSubjectParameters p = Model(2.0, 0.1, 0.05, 0.2);
  p.remnant = 0.05;
  // Both subjects share the same parameters, seed included, so their remnants are identical and
  // the rows can be compared for exact equality.
  TrvSimulatedSubject first(p);
  TrvSimulatedSubject second(p);
  const TrvMatrix* a = first.RunExperiment(&plain);
  const TrvMatrix* b = second.RunExperiment(&previewed);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->Rows(), b->Rows());
  for (int r = 0; r < a->Rows(); ++r) {
    for (int col = 0; col < a->Cols(); ++col) ASSERT_EQ(a->At(r, col), b->At(r, col)) << r;
  }
}

TEST(SubjectRun, WritesTheExperimentsDeviceWithinItsLimits) {
  // Device 3 is left out because the run refuses it, as the test of refused experiments below
  // checks.
  for (int device : {1, 2, 4}) {
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetInputDevice(device);
    TrvSimulatedSubject subject{Model(100.0, 0, 0, 0.2)};  // far beyond the device range
    const TrvMatrix* frame = subject.RunExperiment(&experiment);
    ASSERT_NE(frame, nullptr) << subject.GetRunError();
    double largest = 0.0;
    // The lower bound on this peak shows that the output really was driven to the limit; without
    // it a silent device would pass.
    for (int r = 0; r < frame->Rows(); ++r) largest = std::max(largest, std::fabs(frame->At(r, 1)));
    // The first-order input filter does not overshoot a raw value held within +-1.
    EXPECT_GT(largest, 0.9) << "device " << device;
    EXPECT_LE(largest, 1.0 + 1e-12) << "device " << device;
  }
}

TEST(SubjectRun, ExperimentsThatCannotRunAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    void (*spoil)(TrvExperimentSettings&);
    const char* word;
  };
  // Each entry spoils one setting of a default experiment and gives a word the refusal must
  // contain. The endless run would need 5e13 samples at 0.02 s, so it has to be refused up front.
  // The input delay of 30 s equals the default run time.
  const Case cases[] = {
      {"zero sample time",
       [](TrvExperimentSettings& e) { e.GetGeneralSettings()->SetSampleTime(0); }, "sample time"},
      {"endless run",
       [](TrvExperimentSettings& e) { e.GetGeneralSettings()->SetExperimentTime(1e12); },
       "experiment time"},
      {"two devices", [](TrvExperimentSettings& e) { e.GetGeneralSettings()->SetInputDevice(3); },
       "input device"},
      {"unknown task", [](TrvExperimentSettings& e) { e.GetGeneralSettings()->SetTaskType(7); },
       "task system"},
      {"delay as long as the run",
       [](TrvExperimentSettings& e) { e.GetInputSettings()->SetInputDelay(30.0); }, "delay"},
  };
  for (const Case& c : cases) {
    TrvExperimentSettings experiment;
    c.spoil(experiment);
    TrvSimulatedSubject subject{TrvSubjectParameters()};
    EXPECT_EQ(subject.RunExperiment(&experiment), nullptr) << c.what;
    EXPECT_NE(subject.GetRunError().find(c.word), std::string::npos)
        << c.what << ": " << subject.GetRunError();
  }
  TrvSimulatedSubject subject{TrvSubjectParameters()};
  // A null experiment has to give a null frame, not a crash.
  EXPECT_EQ(subject.RunExperiment(nullptr), nullptr);
}

}  // namespace
