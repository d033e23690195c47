// Post-run analysis: for each axis selected by the experiment's dimension it extracts the
// run's rows from the logged data, estimates the describing function and computes the error
// score; on demand it gives time-domain statistics of the last extracted run.
#pragma once

#include "numerics/object.h"
#include "numerics/owned_matrix.h"

class TrvAnalysisResults;
class TrvExperimentSettings;
class TrvMatrix;

class TrvAnalysisEngine : public TrvObject {
 public:
  TrvAnalysisEngine();
  ~TrvAnalysisEngine() override;
  TrvAnalysisEngine(const TrvAnalysisEngine&) = delete;
  TrvAnalysisEngine& operator=(const TrvAnalysisEngine&) = delete;

  // Analyses run 0 of the axes selected by dimension (1 horizontal, 2 vertical, 3 both;
  // anything else does nothing). A null experiment does nothing.
  void Analyse(TrvExperimentSettings* experiment);

  // Back to the state of a new engine: empty results without a describing function on both
  // axes, scores 0, no extracted run. Results handed out before are destroyed.
  void ClearResults();

  // axis 1 horizontal, 2 vertical. Returns the axis's current results (owned by the engine;
  // null for another axis). When the run's rows cannot be extracted or the estimator returns
  // nothing, results, valid flag and score keep their previous values.
  TrvAnalysisResults* AnalyseAxis(TrvExperimentSettings* experiment, int run, int axis);

  // Rows of run `run` (owned by the engine, valid until the next call), a 1 x 13 zero
  // table when there are no logged data, or the shared error matrix (after a message).
  TrvMatrix* getRawData(TrvExperimentSettings* experiment, int run);

  // Error score in percent over all logged rows: 100 * var(error) / var(forcing function).
  // Leaves score unchanged without logged data of 13 columns; 0 for an axis other than 1, 2.
  void CalcScore(TrvExperimentSettings* experiment, int axis, double& score) const;

  // New 3 x 2 tables owned by the caller, from the last extracted run: rows mean, sample
  // standard deviation, RMS; column 0 x, column 1 y. The shared error matrix on failure.
  TrvMatrix* getErrorStatistics() const;          // error-x, error-y
  TrvMatrix* getInputVelocityStatistics() const;  // velocity_input-x, velocity_input-y
  TrvMatrix* getInputStatistics() const;          // input-x, input-y

  // Results stay owned by the engine and are destroyed when their axis is analysed again.
  TrvAnalysisResults* getHorizontalResults() const { return horizontalResults_; }
  TrvAnalysisResults* getVerticalResults() const { return verticalResults_; }
  double getHorizontalScore() const { return horizontalScore_; }  // percent
  double getVerticalScore() const { return verticalScore_; }      // percent
  // True when the axis's results hold a describing function.
  bool hasHorizontalResults() const { return horizontalValid_; }
  bool hasVerticalResults() const { return verticalValid_; }

 private:
  // AnalyseAxis on run rows already extracted by getRawData; stored tells whether new results
  // replaced the axis's, whose score is computed too when score is true.
  TrvAnalysisResults* AnalyseAxisOn(TrvExperimentSettings* experiment, TrvMatrix* data, int axis,
                                    bool score, bool& stored);
  // The rows CalcScore reads: the logged table, or the run's rows when runs were kept beside
  // the first; null without logged data of 13 columns.
  const TrvMatrix* ScoreRows(TrvExperimentSettings* experiment) const;
  // CalcScore of the axes whose results were just stored, both from one pass over the rows.
  void CalcScores(TrvExperimentSettings* experiment, bool horizontal, bool vertical);
  TrvMatrix* Statistics(int xColumn, int yColumn) const;

  TrvAnalysisResults* horizontalResults_;
  TrvAnalysisResults* verticalResults_;
  TrvOwnedMatrix runData_;
  TrvOwnedMatrix noData_;  // handed out when there are no logged data; never replaces runData_
  bool horizontalValid_ = false;
  bool verticalValid_ = false;
  double horizontalScore_ = 0.0;
  double verticalScore_ = 0.0;
};
