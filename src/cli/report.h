// The texts the commands print: the main settings of an experiment, and per analysed axis the
// score, the time-domain statistics and the frequency-domain table of the last analysis.
#pragma once

#include <ostream>
#include <vector>

class TrvAnalysisEngine;
class TrvExperimentSettings;

// Summary line and main settings.
void TrvCliPrintInfo(const TrvExperimentSettings& experiment, std::ostream& out);

// Per analysed axis: score, time on target, crossover, statistics and the frequency table
// ("No Results" for an axis without a describing function).
void TrvCliPrintAnalysis(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                         std::ostream& out);

// The frequency table alone, as comma-separated values with 17 significant digits: the
// header line, then one line per analysed axis with results and forcing sine. Returns the
// number of axes written.
int TrvCliPrintCsv(const TrvExperimentSettings& experiment, const TrvAnalysisEngine& engine,
                   std::ostream& out);

// The header line of the table.
extern const char kTrvCliCsvHeader[];
