// Builds the data set of every plot picture on demand, for one drawing-area size, from the
// experiment (settings, logged data, step results, editor preview data) and the current
// per-axis analysis results. Every builder returns a new data set owned by the caller, or
// null when its inputs are missing.
#pragma once

#include "numerics/object.h"

class TrvAnalysisResults;
class TrvExperimentSettings;
class TrvList;
class TrvMatrix;
class TrvPlotDataSet;
class TrvPlotSeries;
struct TrvPlotArea;

class TrvPlotter : public TrvObject {
 public:
  TrvPlotter() = default;
  ~TrvPlotter() override;
  TrvPlotter(const TrvPlotter&) = delete;
  TrvPlotter& operator=(const TrvPlotter&) = delete;

  // None of these is owned. Results must be the analysis engine's current object of the axis
  // (or null): the engine destroys a results object when it analyses the axis again.
  void SetExperiment(TrvExperimentSettings* experiment) { experiment_ = experiment; }
  void SetHorizontalResults(TrvAnalysisResults* results) { horizontal_ = results; }
  void SetVerticalResults(TrvAnalysisResults* results) { vertical_ = results; }
  TrvExperimentSettings* GetExperiment() const { return experiment_; }
  // axis 1 horizontal, 2 vertical; null for any other axis.
  TrvAnalysisResults* GetResults(int axis) const;

  double GetMargin() const { return margin_; }  // pixels
  // The pilot response also draws the subject model fitted to it (lead-lag with delay,
  // through the experiment's loop chain) as a red curve, when the fit succeeds. Off by
  // default: the fit costs milliseconds on every build of the page.
  void SetShowSubjectFit(bool show) { showSubjectFit_ = show; }
  bool GetShowSubjectFit() const { return showSubjectFit_; }
  bool GetInvertY() const { return invertY_; }

  // Builders. axis: 1 horizontal, 2 vertical (null for another axis). (left, top, width,
  // height) is the drawing area in pixels.
  TrvPlotDataSet* TimeHistories1(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* TimeHistories2(int axis, int left, int top, int width, int height) const;
  // Time histories 1 retitled for the step-response task.
  TrvPlotDataSet* StepTimeHistories(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* ForcingFunction(int axis, int left, int top, int width, int height) const;
  // The sine table being edited (the experiment's preview table), drawn as ForcingFunction;
  // the axis's own forcing function while there is no preview table.
  TrvPlotDataSet* PreviewForcingFunction(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* BothForcingFunctions(int left, int top, int width, int height) const;
  TrvPlotDataSet* StepPhase(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* StepDifficulty(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* ForcingPsd(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* InputPsd(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* OutputPsd(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* ErrorPsd(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* PilotResponse(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* SystemResponse(int axis, int left, int top, int width, int height) const;
  TrvPlotDataSet* OpenLoopPreview(int left, int top, int width, int height) const;

  // Power spectral density of a full N-point spectrum (list of TrvComplex) sampled every
  // sampleTime seconds: N/2 points, x = 2*pi*m/(N*dt) rad/s, y = |X[m]|^2/(N/2), m = i + 1.
  // A new unnamed series owned by the caller; null for a spectrum of fewer than 2 values.
  static TrvPlotSeries* PsdSeries(const TrvList& spectrum, double sampleTime);

 private:
  TrvPlotArea Area(int left, int top, int width, int height) const;
  TrvPlotDataSet* TimeHistories(int axis, const int* columns, const char* const* names,
                                const int* colours, int count, bool firstPlot,
                                const TrvPlotArea& area) const;
  TrvPlotSeries* ForcingSeries(int axis, const TrvPlotArea& area) const;
  // The sum of a 3-column sine table over the experiment time; null without such a table.
  TrvPlotSeries* SineSumSeries(const TrvMatrix* table, const TrvPlotArea& area) const;
  // Takes series (may be null) into a forcing-function data set of the axis.
  TrvPlotDataSet* ForcingPlot(int axis, TrvPlotSeries* series, const TrvPlotArea& area) const;
  TrvPlotDataSet* Psd(int axis, int which, const TrvPlotArea& area) const;

  double margin_ = 60.0;
  bool invertY_ = true;  // y grows upwards on screen
  bool showSubjectFit_ = false;
  TrvExperimentSettings* experiment_ = nullptr;
  TrvAnalysisResults* horizontal_ = nullptr;
  TrvAnalysisResults* vertical_ = nullptr;
};
