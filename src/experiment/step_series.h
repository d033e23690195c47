// The series of step runs of a step-response experiment: currentStep of stepRepeats runs are
// done, each with its step result. The command line and the main window start and advance a
// series through these, so both keep the same count.
#pragma once

class TrvExperimentSettings;

bool TrvIsStepTask(const TrvExperimentSettings& experiment);

// True when the series saved with the experiment is begun and not complete
// (0 < currentStep < stepRepeats), so that the next step run continues it.
bool TrvStepSeriesOpen(const TrvExperimentSettings& experiment);

// A new series: the step results are cleared and currentStep is 0.
void TrvStartStepSeries(TrvExperimentSettings& experiment);

// After one step run: currentStep is raised by one. True when the series is then complete
// (currentStep >= stepRepeats).
bool TrvFinishStepRun(TrvExperimentSettings& experiment);
