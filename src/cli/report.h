// The texts the commands print: the main settings of an experiment, and per analysed axis the
// score, the time-domain statistics and the frequency-domain table of the last analysis.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class TrvAnalysisEngine;
class TrvExperimentController;
class TrvExperimentSettings;

// Summary line and main settings on out; a timing warning on err.
void TrvCliPrintInfo(const TrvExperimentSettings& experiment, std::ostream& out, std::ostream& err);

// The "timing:" line of the logged data on out, and a "WARNING:" line on err when the timing
// is off; nothing without data.
void TrvCliPrintTiming(const TrvExperimentSettings& experiment, std::ostream& out,
                       std::ostream& err);

// Per analysed axis of a tracking task with a window to analyse: the "saturation:" line on out, and
// its "WARNING: " line on err when the device stood at its limit for more than 1 % of the window.
void TrvCliPrintSaturation(const TrvExperimentSettings& experiment, std::ostream& out,
                           std::ostream& err);

// Per analysed axis: score, time on target, crossover, statistics and the frequency table
// ("No Results" for an axis without a describing function, which gets no score; a step task
// gets none either), then each step result with the difficulty of the axes in use.
void TrvCliPrintAnalysis(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                         std::ostream& out);

// The rows of that table as numbers: the axis code (1, 2), then the columns of
// kTrvCliCsvHeader after "axis". `table --per bin` prints the same rows.
std::vector<std::vector<double>> TrvCliCsvRows(const TrvExperimentSettings& experiment,
                                               const TrvAnalysisEngine& engine);

// The frequency table alone, as comma-separated values with 17 significant digits: the
// header line, then one line per analysed axis with results and forcing sine. Returns the
// number of axes written.
int TrvCliPrintCsv(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                   std::ostream& out);

// Empty when the analysis gave something to show: a describing function on an analysed axis,
// or step results for a step-response task; otherwise why not, for an "ERROR: " line. Every
// command that analyses fails (exit 1) by this one rule.
std::string TrvCliAnalysisProblem(const TrvExperimentSettings& experiment,
                                  const TrvAnalysisEngine& engine);

// The end of `run` and `simulate`, once the file is saved at `saved`: a "WARNING: " line on err
// when a tracking run ended early (how many of the expected samples were logged), then the exit
// code by TrvCliAnalysisProblem, after its "ERROR: " line when nothing could be analysed.
int TrvCliFinishRun(const TrvExperimentController& controller, const std::string& saved,
                    std::ostream& err);

// The header line of the table.
extern const char kTrvCliCsvHeader[];
