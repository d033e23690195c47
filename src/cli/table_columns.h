// The columns of `tarvik-cli table`: one list in code from which the header, every row and the
// README's column table come, so a column is added in one place. Each file is read and
// analysed on its own (one controller per file), so files can be analysed in parallel.
#pragma once

#include <string>
#include <vector>

class TrvAnalysisEngine;
class TrvAnalysisResults;
class TrvExperimentSettings;
struct TrvRunTiming;
struct TrvSaturation;
struct TrvSubjectFit;

// One analysed axis of one file, as the columns read it.
struct TrvTableAxis {
  const std::string& path;  // as given on the command line or found in a folder
  const TrvExperimentSettings& experiment;
  const TrvAnalysisEngine& engine;
  int axis;                           // 1 horizontal, 2 vertical
  const TrvAnalysisResults* results;  // null: no describing function on this axis
  const TrvSubjectFit& fit;           // the lead-lag fit; !ok when there is none
  const TrvRunTiming& timing;         // of the logged rows
  int warnings;                       // measurement and timing warnings of the file
  const TrvSaturation& saturation;    // of the axis, counted once for its columns
};

struct TrvTableColumn {
  const char* name;  // snake_case, stable
  const char* unit;  // "" for none
  const char* meaning;
  // The cell's text: numbers in the shortest form that reads back exactly, empty where the
  // value does not exist (no fit, no crossover, not a finite number).
  std::string (*value)(const TrvTableAxis& row);
};

// The columns of a row per file and axis (`--per axis`).
const std::vector<TrvTableColumn>& TrvTableAxisColumns();
// The columns that lead every row per bin (`--per bin`); the analyse --csv columns follow.
const std::vector<TrvTableColumn>& TrvTableBinLeadColumns();
// The names of the per-bin columns, the lead columns then those of analyse --csv.
std::vector<std::string> TrvTableHeader(bool perBin);

// What one file gives: its rows of cells, or why it gives none.
struct TrvTableFile {
  bool ok = false;
  std::string problem;  // names the file; without "ERROR: "
  std::vector<std::vector<std::string>> rows;
};

// Reads and analyses the file at path and makes its rows. Touches nothing shared: files can
// be done on several threads at once.
TrvTableFile TrvTableRowsOfFile(const std::string& path, bool perBin);
