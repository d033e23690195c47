/*
 * Tracks a step series inside the experiment itself: the count lives in the system settings, the
 * results in the output settings. Finishing a run raises only the count.
 */
#include "experiment/step_series.h"

#include <climits>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"

bool TrvIsStepTask(const TrvExperimentSettings& experiment) {
  return experiment.GetGeneralSettings()->GetTaskType() == TrvTask::kStep;
}

bool TrvStepSeriesOpen(const TrvExperimentSettings& experiment) {
  const TrvSystemSettings* system = experiment.GetSystemSettings();
  // With 3 repeats, counts 1 and 2 are open; 0 has nothing to continue.
  return system->GetCurrentStep() > 0 && system->GetCurrentStep() < system->GetStepRepeats();
}

void TrvStartStepSeries(TrvExperimentSettings& experiment) {
  experiment.GetOutputSettings()->ClearStepResults();
  experiment.GetSystemSettings()->SetCurrentStep(0);
}

bool TrvFinishStepRun(TrvExperimentSettings& experiment) {
  TrvSystemSettings* system = experiment.GetSystemSettings();
  // A damaged file may hold any count; it must not overflow.
  if (system->GetCurrentStep() < INT_MAX) system->SetCurrentStep(system->GetCurrentStep() + 1);
  // Using >= also ends a series whose loaded count is already past its repeats.
  return system->GetCurrentStep() >= system->GetStepRepeats();
}
