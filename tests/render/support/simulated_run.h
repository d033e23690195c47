// A complete experiment for plot tests: a simulated compensatory run on both axes (a subject
// of gain 2 and 0.2 s delay on 1/s dynamics, with a little remnant), analysed, with editor
// preview data and step results, handed to a plotter.
#pragma once

#include <memory>

#include "analysis/analysis_engine.h"
#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"

struct SimulatedRun {
  // dimension 1, 2 or 3; logs sampleCount rows (the largest power of two in the run).
  explicit SimulatedRun(int dimension = 3, double sampleTime = 0.02, double experimentTime = 30.0);

  // Analyses the experiment again and hands the current results to the plotter.
  void Analyse();

  TrvExperimentSettings experiment;
  TrvAnalysisEngine engine;
  TrvPlotter plotter;
};
