// A saved experiment is the experiment: reloading a simulated run from its file text must give
// the very analysis the run gave, bit for bit, so that a table made later from the archive
// agrees with what was shown after the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "simulation/simulated_subject.h"

namespace {

// Every per-bin number of both axes, in one list.
std::vector<double> Table(const TrvAnalysisEngine& engine) {
  std::vector<double> values;
  for (const TrvAnalysisResults* r : {engine.getHorizontalResults(), engine.getVerticalResults()}) {
    if (r == nullptr) continue;
    for (const TrvArray* a : {r->GetPilotMagnitude(), r->GetPilotPhase(), r->GetOpenLoopMagnitude(),
                              r->GetOpenLoopPhase(), r->GetClosedLoopMagnitude(),
                              r->GetClosedLoopPhase(), r->GetBiasMagnitude(), r->GetGainVariance(),
                              r->GetPhaseVariance(), r->GetSignalToNoise()}) {
      if (a == nullptr) continue;
      for (int i = 0; i < a->Count(); ++i) values.push_back(a->Get(i));
    }
    values.push_back(r->GetCrossoverFrequency());
  }
  return values;
}

TEST(SavedAnalysis, ReloadedRunAnalysesToTheIdenticalTable) {
  // A disturbance task on K/s^2 at 50 Hz with the window at the end: the case whose top bins
  // were percent off when the forcing sines were stored with six digits.
  TrvExperimentController controller;
  TrvExperimentSettings* experiment = controller.GetExperiment();
  TrvGeneralSettings* general = experiment->GetGeneralSettings();
  general->SetTaskType(TrvTask::kDisturbance);
  general->SetDimension(TrvDimension::kBoth);
  general->SetSampleTime(0.02);
  general->SetMeasurementWindow(kTrvWindowAtEnd);
  general->SetExperimentTime(60.0);
  experiment->GetForcingFunctionSettings()->RegenerateAll(general->GetMeasurementTime());
  ASSERT_TRUE(experiment->GetSystemSettings()->SetHorizontalSystem(new TrvMatrix("2 0 0; 0 0 1")));
  ASSERT_TRUE(experiment->GetSystemSettings()->SetVerticalSystem(new TrvMatrix("2 0 0; 0 0 1")));
  TrvSubjectParameters subject;
  subject.gain = 0.75;
  subject.lead = 1.0;
  subject.remnant = 0.01;
  TrvSimulatedSubject simulated(subject);
  ASSERT_TRUE(controller.RunAndAnalyse(simulated));
  const std::vector<double> afterRun = Table(*controller.GetAnalysisEngine());
  ASSERT_GT(afterRun.size(), 100u);

  TrvExperimentController reloaded;
  ASSERT_EQ(reloaded.GetExperiment()->LoadFromString(experiment->ToString()), 1);
  ASSERT_TRUE(reloaded.AnalyseLoaded());
  EXPECT_EQ(Table(*reloaded.GetAnalysisEngine()), afterRun);
}

}  // namespace
