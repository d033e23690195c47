// The subject-model fit and the loop chain it divides out: exact data give the parameters
// back, noisy data land within their standard errors, and unusable data say why.
#include "analysis/subject_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "analysis/loop_chain.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"

namespace {

using Complex = std::complex<double>;

// The default forcing bins: prime multiples of 2 pi / 20.48 s.
std::vector<double> Bins() {
  std::vector<double> omegas;
  // The lowest bin is 2 * 2 pi / 20.48 = 0.61 rad/s and the highest, k = 101, is 30.99 rad/s. At a
  // sample time of 0.02 s the highest turns z by 0.62 rad per sample, well below the Nyquist limit
  // of pi.
  for (int k : {2, 3, 5, 11, 17, 29, 41, 59, 79, 101}) omegas.push_back(k * 2.0 * M_PI / 20.48);
  return omegas;
}

// Each case sets up an experiment, lets TrvMakeLoopChain read it and compares chain.At(w) at every
// bin with gain * filter * z^-pureSamples, z = e^(j w dt). The bound of 1e-12 is relative to the
// expected magnitude, so it is as strict where the filter attenuates as where it passes.
TEST(LoopChain, IsLoopOrderFilterGainAndDelayBufferOfTheExperimentsDevice) {
  // The filter b / (s + b) stepped with a zero-order hold answers one sample late:
  // (1 - a) z^-1 / (1 - a z^-1), a = e^(-b dt).
  struct Case {
    const char* what;
    int device;
    // Row 0 of the text is the numerator and row 1 the denominator, in rising powers of s: "10 0;
    // 10 1" is 10 / (10 + s), so that case has to give pole = 10 to match.
    const char* filter;  // null: the default 40 / (s + 40), or 2 / 1 when pole is 0
    double gain, delay, dt;
    double pole;      // b, or 0 for the static gain 2
    // The joystick case works out as 0.1 / 0.02 = 5 rows, hence 4 samples of buffer, plus 1 for
    // the loop order: 5. With delay equal to dt there is 1 row and 1 - 1 = 0 samples of buffer,
    // which leaves the loop order alone.
    int pureSamples;  // loop order plus delay buffer
  };
  const Case cases[] = {
      {"default mouse", TrvInputDevice::kMouse, nullptr, 1.0, 0.0, 0.02, 40.0, 1},
      {"keyboard", TrvInputDevice::kKeyboard, "10 0; 10 1", 2.5, 0.0, 0.01, 10.0, 1},
      {"joystick, 0.1 s delay: 5 rows, used 4 later", TrvInputDevice::kJoystick, nullptr, 1.0, 0.1,
       0.02, 40.0, 5},
      {"a delay of one sample period has no buffer", TrvInputDevice::kMouse, nullptr, 1.0, 0.02,
       0.02, 40.0, 1},
      {"static gain filter", TrvInputDevice::kMouse, nullptr, 1.0, 0.0, 0.02, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentSettings experiment;
    TrvGeneralSettings* general = experiment.GetGeneralSettings();
    TrvInputSettings* input = experiment.GetInputSettings();
    general->SetInputDevice(c.device);
    general->SetSampleTime(c.dt);
    input->SetInputDelay(c.delay);
    // All three devices get the same gain, so the expected value needs just c.gain whichever
    // device the case selects.
    input->SetMouseGain(c.gain);
    input->SetJoystickGain(c.gain);
    input->SetKeyboardGain(c.gain);
    if (c.filter != nullptr) {
      // Each setter gets a matrix of its own, and nothing here deletes them. The joystick filter
      // is not set because its case runs on the default.
      input->SetMouseFilter(new TrvMatrix(c.filter));
      input->SetKeyboardFilter(new TrvMatrix(c.filter));
    } else if (c.pole == 0.0) {
      TrvMatrix* gainOnly = new TrvMatrix(2, 1);  // 2 / 1
      gainOnly->At(0, 0) = 2.0;
      gainOnly->At(1, 0) = 1.0;
      // ASSERT, because the expected value below holds only with this filter in place.
      ASSERT_TRUE(input->SetMouseFilter(gainOnly));
    }
    TrvLoopChain chain;
    std::string problem;
    ASSERT_TRUE(TrvMakeLoopChain(experiment, chain, problem)) << problem;
    EXPECT_EQ(chain.PureDelaySamples(), c.pureSamples);
    for (double w : Bins()) {
      const Complex z = std::polar(1.0, w * c.dt);
      Complex filter = 2.0;
      if (c.pole > 0.0) {
        // With b = 40 and dt = 0.02, a = e^(-0.8) = 0.449. The numerator 1 - a makes the filter's
        // gain 1 at zero frequency, so c.gain is the whole static gain.
        const double a = std::exp(-c.pole * c.dt);
        filter = (1.0 - a) / z / (1.0 - a / z);
      }
      const Complex expected = c.gain * filter * std::pow(z, -double(c.pureSamples));
      EXPECT_LT(std::abs(chain.At(w) - expected), 1e-12 * std::abs(expected)) << w;
    }
  }
}

TEST(LoopChain, UnknownDeviceIsRefused) {
  TrvExperimentSettings experiment;
  experiment.GetGeneralSettings()->SetInputDevice(3);  // mouse and joystick: no one device
  TrvLoopChain chain;
  std::string problem;
  EXPECT_FALSE(TrvMakeLoopChain(experiment, chain, problem));
  // Only the word is looked for, so the message can be reworded as long as it names the device.
  EXPECT_NE(problem.find("device"), std::string::npos);
}

TrvLoopChain DefaultChain() {
  TrvExperimentSettings experiment;
  TrvLoopChain chain;
  std::string problem;
  // EXPECT and not ASSERT: ASSERT returns without a value and does not compile in a function that
  // returns one. On failure the error is recorded and the chain is returned all the same.
  EXPECT_TRUE(TrvMakeLoopChain(experiment, chain, problem));
  return chain;
}

struct Truth {
  TrvSubjectModel model;
  // Lead, lag and delay are in seconds; a parameter that the model leaves out is given as 0.
  double gain, lead, lag, delay;
};

std::vector<TrvFitPoint> Points(const Truth& t, const TrvLoopChain& chain, double noise,
                                unsigned seed) {
  // The fit type doubles as the generator: its At(w) times the chain's gives the data, so
  // TrvFitSubject has to divide the same chain out to find the four numbers again.
  TrvSubjectFit model;
  model.gain = t.gain;
  model.lead = t.lead;
  model.lag = t.lag;
  model.delay = t.delay;
  // A new generator for each call: the same seed gives the same draws at every noise level, so two
  // such data sets differ only in the scale of their noise.
  std::mt19937 random(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<TrvFitPoint> points;
  for (double w : Bins()) {
    TrvFitPoint p;
    p.omega = w;
    const Complex exact = model.At(w) * chain.At(w);
    // Noise in proportion to |Hp|, as a remnant of constant signal-to-noise ratio gives.
    const double sd = noise * std::abs(exact);
    // Drawn one at a time: the order of a call's arguments is the compiler's choice (g++ draws
    // the imaginary part first, and these draws keep its data on every compiler).
    const double imaginary = normal(random);
    const double real = normal(random);
    // Real and imaginary part each get sd / sqrt(2), so the expected squared error of the complex
    // value is sd^2 / 2 + sd^2 / 2 = sd^2, which is the variance reported below.
    p.hp = exact + sd * Complex(real, imaginary) / std::sqrt(2.0);
    // A variance of -1 stands for unknown: the tests expect an unweighted fit from it, and a
    // weighted one from positive variances.
    p.variance = noise > 0.0 ? sd * sd : -1.0;
    points.push_back(p);
  }
  return points;
}

// Other tests pick rows by index (0 gain-delay, 2 lead, 3 lead-lag, 5 lag), so a new row belongs
// at the end.
const Truth kSubjects[] = {
    {TrvSubjectModel::kGainDelay, 3.0, 0.0, 0.0, 0.2},
    {TrvSubjectModel::kGainDelay, 1.5, 0.0, 0.0, 0.4371},  // off the start grid
    {TrvSubjectModel::kLead, 2.0, 0.35, 0.0, 0.15},
    {TrvSubjectModel::kLeadLag, 4.0, 0.8, 0.12, 0.23},
    {TrvSubjectModel::kLeadLag, 1.0, 0.05, 1.5, 0.6},  // a long lag and a long delay
    {TrvSubjectModel::kLag, 2.5, 0.0, 1.5, 0.2},
};

TEST(SubjectFit, ExactDataGiveTheParametersBack) {
  const TrvLoopChain chain = DefaultChain();
  for (const Truth& t : kSubjects) {
    // Some models appear in more than one row; the gain in the trace tells those rows apart.
    SCOPED_TRACE(std::string(TrvSubjectModelName(t.model)) + " K " + std::to_string(t.gain));
    const TrvSubjectFit fit = TrvFitSubject(Points(t, chain, 0.0, 1), chain, t.model);
    ASSERT_TRUE(fit.ok) << fit.problem;
    EXPECT_NEAR(fit.gain, t.gain, 1e-7 * std::fabs(t.gain));
    EXPECT_NEAR(fit.lead, t.lead, 1e-7);
    EXPECT_NEAR(fit.lag, t.lag, 1e-7);
    EXPECT_NEAR(fit.delay, t.delay, 1e-8);
    EXPECT_LT(fit.rmsResidual, 1e-8);
    EXPECT_FALSE(fit.weighted);
    // A parameter the model leaves out has no error.
    if (t.model == TrvSubjectModel::kGainDelay || t.model == TrvSubjectModel::kLead) {
      EXPECT_EQ(fit.lagError, 0.0);
    }
    if (t.model == TrvSubjectModel::kGainDelay || t.model == TrvSubjectModel::kLag) {
      EXPECT_EQ(fit.leadError, 0.0);
    }
  }
}

TEST(SubjectFit, NoisyDataLandWithinThreeStandardErrorsThatShrinkWithTheNoise) {
  const TrvLoopChain chain = DefaultChain();
  // The lead-lag subject has all four parameters, so every standard error can be checked.
  const Truth t = kSubjects[3];
  double previousDelayError = INFINITY;
  // The larger noise comes first, because the delay error is compared with the one from the
  // previous level; INFINITY lets the first level pass.
  for (double noise : {0.1, 0.02}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE("noise " + std::to_string(noise) + " seed " + std::to_string(seed));
      const TrvSubjectFit fit = TrvFitSubject(Points(t, chain, noise, seed), chain, t.model);
      ASSERT_TRUE(fit.ok) << fit.problem;
      EXPECT_TRUE(fit.weighted);
      EXPECT_GT(fit.delayError, 0.0);
      // The comparison is strict, so a standard error of 0 fails as well. An estimate with normal
      // errors strays beyond three of them in about 0.3 % of cases, and fixed seeds keep the 40
      // comparisons repeatable.
      EXPECT_LT(std::fabs(fit.gain - t.gain), 3.0 * fit.gainError);
      EXPECT_LT(std::fabs(fit.lead - t.lead), 3.0 * fit.leadError);
      EXPECT_LT(std::fabs(fit.lag - t.lag), 3.0 * fit.lagError);
      EXPECT_LT(std::fabs(fit.delay - t.delay), 3.0 * fit.delayError);
      // One seed is enough here: its draws are the same at both levels, with noise five times
      // smaller at the second.
      if (seed == 1) {
        EXPECT_LT(fit.delayError, previousDelayError);
        previousDelayError = fit.delayError;
      }
    }
  }
}

// A bin whose U/E has collapsed onto -1/Hsys gets a tiny printed variance (it is
// |Hp + 1/Hsys|^2 times a factor of the signal-to-noise ratio). With the factor and the element
// known, the fit takes the variance of its own model's Hp there and is not pulled by the bin.
TEST(SubjectFit, ABinCollapsedOntoMinusOneOverTheElementDoesNotPullTheFit) {
  const TrvLoopChain chain = DefaultChain();
  const Truth t = kSubjects[5];  // lag subject, on the element Hsys = 2
  const Complex inverseElement = 0.5;
  std::vector<TrvFitPoint> points = Points(t, chain, 0.0, 1);
  for (TrvFitPoint& p : points) {
    p.inverseElement = inverseElement;
    p.varianceFactor = 1.0 / 400.0;  // S/N 400
    p.variance = std::norm(p.hp + inverseElement) * p.varianceFactor;
  }
  TrvFitPoint& collapsed = points.back();
  collapsed.hp = -inverseElement + Complex(0.01, 0.0);
  collapsed.varianceFactor = 1.0 / 5.0;  // S/N 5
  collapsed.variance = std::norm(collapsed.hp + inverseElement) * collapsed.varianceFactor;

  const TrvSubjectFit followed = TrvFitSubject(points, chain, t.model);
  ASSERT_TRUE(followed.ok) << followed.problem;
  EXPECT_NEAR(followed.gain, t.gain, 0.02 * t.gain);
  EXPECT_NEAR(followed.lag, t.lag, 0.02 * t.lag);
  EXPECT_NEAR(followed.delay, t.delay, 0.01);
  // The same bins with only their printed variances: the collapsed bin drags the fit away.
  for (TrvFitPoint& p : points) p.varianceFactor = -1.0;
  const TrvSubjectFit printed = TrvFitSubject(points, chain, t.model);
  EXPECT_GT(std::fabs(printed.delay - t.delay), 10.0 * std::fabs(followed.delay - t.delay))
      << printed.delay << " against " << followed.delay;
}

TEST(SubjectFit, UnusableDataSayWhyThereIsNoFit) {
  const TrvLoopChain chain = DefaultChain();
  std::vector<TrvFitPoint> two = Points(kSubjects[3], chain, 0.0, 1);
  // Two complex points are four real numbers, no more than the four parameters of lead-lag, so
  // nothing would be left over to judge the fit by.
  two.resize(2);
  TrvSubjectFit fit = TrvFitSubject(two, chain, TrvSubjectModel::kLeadLag);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.problem.find("too few"), std::string::npos);

  std::vector<TrvFitPoint> zero = Points(kSubjects[0], chain, 0.0, 1);
  for (TrvFitPoint& p : zero) p.hp = 0.0;
  fit = TrvFitSubject(zero, chain, TrvSubjectModel::kLead);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.problem.find("zero"), std::string::npos);

  std::vector<TrvFitPoint> broken = Points(kSubjects[0], chain, 0.0, 1);
  // One NaN among ten points is enough for a refusal; the other nine are not fitted without it.
  broken[4].hp = Complex(NAN, 0.0);
  fit = TrvFitSubject(broken, chain, TrvSubjectModel::kGainDelay);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.problem.find("usable"), std::string::npos);
}

TEST(SubjectFit, FitsThatDescribeNoSubjectAreNotReliableAndSayWhy) {
  const TrvLoopChain chain = DefaultChain();
  struct Case {
    const char* what;
    Truth subject;
    const char* reason;
  };
  // The data are exact, so the refusals come from the limits on the parameters and not from a poor
  // match. A lag of 25 s gives w * TI = 15 even at the lowest bin, 0.61 rad/s: the subject looks
  // like an integrator of gain 40 / 25 = 1.6, and gain and lag can hardly be told apart.
  const Case cases[] = {
      {"a negative gain", {TrvSubjectModel::kGainDelay, -1.5, 0.0, 0.0, 0.4371}, "not positive"},
      {"a delay beyond a second", {TrvSubjectModel::kGainDelay, 2.0, 0.0, 0.0, 1.3}, "edge"},
      {"a lag beyond 10 s", {TrvSubjectModel::kLeadLag, 40.0, 0.0, 25.0, 0.2}, "TI runs"},
      {"a lead beyond 10 s", {TrvSubjectModel::kLead, 0.1, 15.0, 0.0, 0.2}, "TL runs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrvSubjectFit fit =
        TrvFitSubject(Points(c.subject, chain, 0.0, 1), chain, c.subject.model);
    EXPECT_FALSE(fit.ok);
    EXPECT_NE(fit.problem.find(c.reason), std::string::npos) << fit.problem;
  }
  // Noise far above the signal: the fit finds no subject, for one reason or another.
  Truth faint = {TrvSubjectModel::kGainDelay, 3.0, 0.0, 0.0, 0.2};
  // At noise 3 the standard deviation is three times |Hp|. Which check refuses the fit may differ
  // from seed to seed, so the text only has to be non-empty.
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const TrvSubjectFit noisy = TrvFitSubject(Points(faint, chain, 3.0, seed), chain, faint.model);
    EXPECT_FALSE(noisy.ok) << seed;
    EXPECT_FALSE(noisy.problem.empty());
  }
}

// On exact data a model richer than the subject holds its extra parameters at their bound,
// fits as well as the subject's own model, and the automatic choice takes the simpler one.
TEST(SubjectFit, RicherModelsHoldTheirExtraParametersAtTheBoundAndAutoTakesTheSubjectsModel) {
  const TrvLoopChain chain = DefaultChain();
  // One subject for each model: gain-delay, lead, lead-lag and lag.
  const Truth subjects[] = {kSubjects[0], kSubjects[2], kSubjects[3], kSubjects[5]};
  for (const Truth& t : subjects) {
    SCOPED_TRACE(TrvSubjectModelName(t.model));
    const TrvSubjectFits fits = TrvFitSubjectModels(Points(t, chain, 0.0, 1), chain);
    ASSERT_EQ(fits.chosen, static_cast<int>(t.model));
    EXPECT_EQ(fits.Chosen().model, t.model);
    const TrvSubjectFit& leadLag = fits.Of(TrvSubjectModel::kLeadLag);
    ASSERT_TRUE(leadLag.ok) << leadLag.problem;
    EXPECT_EQ(leadLag.lagAtBound, t.lag == 0.0);
    EXPECT_EQ(leadLag.leadAtBound, t.lead == 0.0);
    // A parameter held at its bound is not counted as free. For the gain-delay subject lead-lag
    // holds both lead and lag, so 4 - 2 = 2 remain, as many as gain-delay itself has.
    EXPECT_EQ(leadLag.freeParameters, fits.Chosen().freeParameters);
    if (t.model == TrvSubjectModel::kGainDelay) {
      EXPECT_TRUE(fits.Of(TrvSubjectModel::kLead).leadAtBound);
    }
  }
}

// The fits are filled in by hand, so the rule is tested apart from any fitting. In the first case
// -59.5 lies within 2 of -60 but has 4 free parameters against 3, and -40 is too far off, so index
// 1 wins. In the second, -58.5 is within 2 and has only 2 free parameters, so index 0 wins.
TEST(SubjectFit, ModelChoiceTakesTheLowestCriterionAndOnATieTheFewerFreeParameters) {
  struct Case {
    const char* what;
    double criterion[3];  // gain-delay, lead, lead-lag
    int free[3];
    bool reliable[3];
    int chosen;
  };
  const Case cases[] = {
      {"clearly lower", {-40, -60, -59.5}, {2, 3, 4}, {true, true, true}, 1},
      {"within 2: fewer free parameters", {-58.5, -60, -59}, {2, 3, 4}, {true, true, true}, 0},
      {"equal free parameters: the lower criterion",
       {-40, -60, -61},
       {2, 3, 3},
       {true, true, true},
       2},
      {"an exact tie of equal freedom: the simpler model",
       {-40, -60, -60},
       {2, 3, 3},
       {true, true, true},
       1},
      {"only reliable fits count", {-40, -60, -80}, {2, 3, 4}, {true, true, false}, 1},
      {"none reliable", {-40, -60, -80}, {2, 3, 4}, {false, false, false}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvSubjectFits fits;
    // Models past the third keep their constructed state; the case that expects -1 relies on that
    // state not being ok.
    for (int m = 0; m < 3; ++m) {
      fits.models[m].model = static_cast<TrvSubjectModel>(m);
      fits.models[m].ok = c.reliable[m];
      fits.models[m].criterion = c.criterion[m];
      fits.models[m].freeParameters = c.free[m];
    }
    TrvChooseSubjectModel(fits);
    EXPECT_EQ(fits.chosen, c.chosen);
  }
}

TEST(SubjectFit, ModelNamesReadBack) {
  for (int m = 0; m < kTrvSubjectModelCount; ++m) {
    TrvSubjectModel read = TrvSubjectModel::kGainDelay;
    ASSERT_TRUE(
        TrvSubjectModelFromName(TrvSubjectModelName(static_cast<TrvSubjectModel>(m)), read));
    EXPECT_EQ(static_cast<int>(read), m);
  }
  TrvSubjectModel read;
  // The refusal is all that counts: read has no initial value and is not looked at afterwards.
  EXPECT_FALSE(TrvSubjectModelFromName("precision", read));
}

}  // namespace
