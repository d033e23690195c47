// The application's spine: owns the current experiment and the engines that act on it, runs
// one tracking run, folds the finished frame into the stored data (replace or average), analyses
// it and hands the results to the plotter; also writes the experiment out as Matlab scripts.
#pragma once

#include <functional>
#include <string>

#include "app/run_outcome.h"
#include "experiment/limit_count.h"
#include "numerics/object.h"

class TrvAnalysisEngine;
class TrvExperimentSettings;
class TrvFrameSource;
class TrvMatrix;
class TrvPlotter;
class TrvRealTimeEngine;

class TrvExperimentController : public TrvObject {
 public:
  // Builds a default experiment, a real-time engine, an analysis engine and a plotter, and
  // introduces the experiment to the real-time engine and the plotter.
  TrvExperimentController();
  ~TrvExperimentController() override;
  TrvExperimentController(const TrvExperimentController&) = delete;
  TrvExperimentController& operator=(const TrvExperimentController&) = delete;

  // All owned by the controller; never null after construction.
  TrvExperimentSettings* GetExperiment() const { return experiment_; }
  TrvAnalysisEngine* GetAnalysisEngine() const { return analysisEngine_; }
  TrvPlotter* GetPlotter() const { return plotter_; }
  TrvRealTimeEngine* GetRealTimeEngine() const { return realTimeEngine_; }

  // One tracking run on the real-time engine, then FoldAndAnalyse of its frame; the engine is
  // replaced afterwards whatever happened. False when the run did not take place or its
  // frame was refused; GetRunOutcome tells which.
  bool RunAndAnalyse();
  // The same with any frame source (a simulated subject, a script); the real-time engine is
  // left as it is. Nothing starts unless StartProblem finds nothing (the outcome is then
  // not-started with its reason). In a step task the run continues the open series or starts
  // a new one, and counts in it once analysed.
  bool RunAndAnalyse(TrvFrameSource& source);

  // Why the current experiment may not be run, or empty: an input delay the loop cannot hold,
  // a controlled element of an axis in use or the device's input filter that cannot be stepped
  // in finite numbers, a task system or loop that cannot be set up from the settings. Every
  // front end and frame source is refused by this one rule, before any window opens.
  std::string StartProblem() const;

  // A new series of step runs: the step results are cleared and the count starts at 0.
  void StartStepSeries();
  // The real-time engine's priority line of the last RunAndAnalyse ("real-time priority: ...").
  const std::string& GetLastRunPriority() const { return lastRunPriority_; }

  // The path every frame source takes once its run has finished: folds frame (rows of 13
  // logged columns, kept by the caller) into the stored data, adds a step result for
  // step-response tasks, analyses and hands the results to the plotter. runSeconds: duration
  // of the run, stored with the step result. limits: the frame's samples at the device's
  // limit as the source counted them, kept with the stored runs (joined over an average).
  // False, with nothing changed, for a null or invalid frame, one of other than 13 columns,
  // or one that could not be copied.
  bool FoldAndAnalyse(const TrvMatrix* frame, double runSeconds,
                      const TrvRunLimitCount& limits = TrvRunLimitCount());

  // Asked, with the run's duration in s, when a run that ended early (fewer rows than the
  // measurement window, outside the step task) would meet stored runs: true keeps it beside
  // them, as a run of its own after them, false leaves it out; either way the stored runs and
  // their results stay. Without a question the early run is folded as any other.
  void SetEarlyRunQuestion(std::function<bool(double runSeconds)> keep) {
    keepEarlyRun_ = std::move(keep);
  }

  // How the last RunAndAnalyse or FoldAndAnalyse ended, with the reason when it failed.
  const TrvRunOutcome& GetRunOutcome() const { return outcome_; }

  // Forgets the analysis results of both axes and hands none to the plotter, so that views
  // and plots show nothing of an experiment that is no longer current (after New, a load, a
  // change of dimension).
  void ClearResults();

  // Analyses the current experiment without a new run (after loading one with data).
  bool AnalyseLoaded();

  // Replaces the real-time engine by a fresh one that refers to the current experiment.
  void ResetRealTimeEngine();

  // Replaces the experiment by a default one; the last analysis results stay.
  void NewExperiment();

  // Matlab script of the stored raw data / of the settings, statistics and estimated
  // describing functions; a new file (numbered 0) or a block appended with the next number.
  // A missing folder is made. True when the whole file was written; otherwise false after a
  // message line naming the system's reason (also put in reason when not null), and the file
  // at path is left as it was.
  bool WriteRawDataMatlab(const std::string& path, bool append, std::string* reason = nullptr);
  bool WriteEstimatedDataMatlab(const std::string& path, bool append,
                                std::string* reason = nullptr);

  // Every variable of both Matlab scripts (block 0) as native variables of one .mat file:
  // MAT 5, or the HDF5-based 7.3 form when mat73. Written and reported like the scripts.
  bool WriteMatFile(const std::string& path, bool mat73, std::string* reason = nullptr);

  // Banner or append header of a block for the file at path; sets n to the block's number.
  std::string MakeMatlabHeader(const std::string& path, bool append, int& n) const;

 private:
  // False when the frame could not be copied into the output settings (nothing changed).
  bool FoldFrame(const TrvMatrix& frame, const TrvRunLimitCount& limits);
  // Appends frame after the stored rows as a run of its own; false when it cannot be joined.
  bool KeepBeside(const TrvMatrix& frame);
  bool Refuse(const std::string& why);
  bool NotStarted(const std::string& why);
  void AddStepResult(double runSeconds);
  void HandOverResults();
  std::string RawDataBlock(int n) const;
  std::string EstimatedDataBlock(int n) const;
  std::string HeaderFor(const std::string& existing, bool append, int& n) const;
  bool WriteMatlab(const std::string& path, bool append, bool estimated, std::string* reason) const;

  TrvRealTimeEngine* realTimeEngine_ = nullptr;
  TrvAnalysisEngine* analysisEngine_ = nullptr;
  TrvPlotter* plotter_ = nullptr;
  TrvExperimentSettings* experiment_ = nullptr;
  TrvRunOutcome outcome_;
  std::string lastRunPriority_;
  std::function<bool(double)> keepEarlyRun_;
  double onTargetBefore_ = 0.0;  // s, of the stored runs, kept when an early run is not folded
};
