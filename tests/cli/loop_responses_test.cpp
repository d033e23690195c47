// Ho and Hc are the loop as it ran: with a noise-free subject and the window after the run-in,
// each agrees at every forcing bin with what the logged signals show. In the following tasks
// (e = f - y) that is Ho = Y/E and Hc = Y/F; in the disturbance task (the forcing enters at
// the element's input, e = -y, so u = -Ho (f + u)) it is Ho = -U/(F + U) and Hc = -U/F.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "simulation/simulated_subject.h"

namespace {

using Complex = std::complex<double>;

Complex AtBin(const TrvList* pair, int i) {
  const TrvComplex* value = pair->GetAs<TrvList>(1)->GetAs<TrvComplex>(i);
  return Complex(value->re, value->im);
}

Complex Listed(const TrvList* list, int i) {
  const TrvComplex* value = list->GetAs<TrvComplex>(i);
  return Complex(value->re, value->im);
}

TrvSubjectParameters Subject(double gain, double lead) {
  TrvSubjectParameters subject;
  subject.gain = gain;
  subject.lead = lead;
  return subject;
}

TEST(LoopResponses, HoAndHcAgreeWithTheLoggedSignalsAtEveryBin) {
  struct Case {
    const char* element;
    std::vector<double> numerator, denominator;  // ascending powers of s
    TrvSubjectParameters subject;
  };
  // A subject that keeps each loop stable: below unit gain on K, the default on K/s, a lead
  // on K/s^2.
  const Case elements[] = {
      {"2", {2}, {1}, Subject(0.3, 0.0)},
      {"1/s", {1, 0}, {0, 1}, Subject(3.0, 0.0)},
      {"1/s^2", {1, 0, 0}, {0, 0, 1}, Subject(2.0, 1.0)},
  };
  double worstGain = 0.0, worstPhase = 0.0;
  for (bool disturbance : {false, true}) {
    for (int rate : {50, 100}) {
      for (const Case& c : elements) {
        SCOPED_TRACE(std::string(disturbance ? "disturbance" : "pursuit") + " at " +
                     std::to_string(rate) + " Hz, element " + c.element);
        // Made here, not through a file: forcing frequencies stored with six digits are not
        // exactly periodic in the window.
        TrvExperimentController controller;
        TrvExperimentSettings& experiment = *controller.GetExperiment();
        TrvGeneralSettings& general = *experiment.GetGeneralSettings();
        general.SetTaskType(disturbance ? TrvTask::kDisturbance : TrvTask::kPursuit);
        general.SetSampleTime(1.0 / rate);
        // 40 s: the K/s^2 loop's start-up transient needs a run-in of more than the 9.5 s a
        // 30 s run leaves (it is still 1 % of the top bins then).
        general.SetExperimentTime(40.0);
        general.SetMeasurementWindow(kTrvWindowAtEnd);
        TrvMatrix* table = new TrvMatrix(2, static_cast<int>(c.numerator.size()));
        for (std::size_t k = 0; k < c.numerator.size(); ++k) {
          table->At(0, static_cast<int>(k)) = c.numerator[k];
          table->At(1, static_cast<int>(k)) = c.denominator[k];
        }
        ASSERT_TRUE(experiment.GetSystemSettings()->SetHorizontalSystem(table));
        experiment.GetForcingFunctionSettings()->RegenerateAll(general.GetMeasurementTime());
        TrvSimulatedSubject simulated(c.subject);
        ASSERT_TRUE(controller.RunAndAnalyse(simulated)) << controller.GetRunOutcome().text;
        const TrvAnalysisResults& r = *controller.GetAnalysisEngine()->getHorizontalResults();
        ASSERT_NE(r.GetOpenLoopResponse(), nullptr);
        for (int i = 0; i < r.GetOpenLoopResponse()->Count(); ++i) {
          const Complex y = AtBin(r.GetOutputSpectrum(), i);
          const Complex e = AtBin(r.GetErrorSpectrum(), i);
          const Complex u = AtBin(r.GetInputSpectrum(), i);
          const Complex f = AtBin(r.GetForcingSpectrum(), i);
          const Complex measured[2] = {disturbance ? -u / (f + u) : y / e,
                                       disturbance ? -u / f : y / f};
          const Complex shown[2] = {Listed(r.GetOpenLoopResponse(), i),
                                    Listed(r.GetClosedLoopResponse(), i)};
          for (int k = 0; k < 2; ++k) {
            const double gain = std::abs(std::abs(shown[k]) / std::abs(measured[k]) - 1.0);
            const double phase = std::fabs(std::arg(shown[k] / measured[k])) * 180.0 / M_PI;
            EXPECT_LT(gain, 0.005) << (k == 0 ? "Ho" : "Hc") << " bin " << i;
            EXPECT_LT(phase, 0.5) << (k == 0 ? "Ho" : "Hc") << " bin " << i;
            worstGain = std::max(worstGain, gain);
            worstPhase = std::max(worstPhase, phase);
          }
        }
      }
    }
  }
  RecordProperty("worst_gain_percent", std::to_string(100.0 * worstGain));
  RecordProperty("worst_phase_degrees", std::to_string(worstPhase));
  std::printf("worst agreement: %.3g %% in gain, %.3g degrees in phase\n", 100.0 * worstGain,
              worstPhase);
}

}  // namespace
