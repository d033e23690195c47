// Output settings: what the last run, or the running average of several runs, produced
// (file section "<OS>").
#pragma once

#include <string>
#include <vector>

#include "experiment/frame_columns.h"
#include "experiment/limit_count.h"
#include "experiment/owned_table.h"
#include "experiment/step_result.h"
#include "numerics/matrix.h"
#include "numerics/object.h"
#include "numerics/text_sink.h"

class TrvOutputSettings : public TrvObject {
 public:
  // Columns of the stored raw data, those of a logged frame.
  static constexpr int kRawDataColumns = TrvFrameColumn::kCount;

  TrvOutputSettings() = default;
  TrvOutputSettings(TrvOutputSettings&&) = default;
  TrvOutputSettings& operator=(TrvOutputSettings&&) = default;

  std::string ToString() const override;
  // The same text, written to out as it is made (the logged data are tens of megabytes).
  void WriteText(TrvTextSink& out) const;
  // Resets every field to its default, then reads the section text.
  void FromString(std::string sectionText);

  // The logged table, or none before the first run.
  TrvMatrix* GetRawData() const { return rawData.get(); }
  // Stores a copy of a 13-column table (anything else is ignored, the caller keeps it) and
  // a new 1 x 1 run-end table holding its row count; the limit count of the old table goes.
  // Returns whether it was stored (false also when the copy could not be made).
  bool SetRawData(const TrvMatrix* table);
  // Takes ownership of a table of any column count; runEndTable stays. A missing or
  // invalid table is disposed of and the old one stays.
  bool AdoptRawData(TrvMatrix* table);

  // Row r, column 0: row count of rawData at the end of run r; none before the first run.
  TrvMatrix* GetRunEndTable() const { return runEndTable.get(); }
  // Takes ownership; a missing or invalid table is disposed of and the old one stays.
  bool SetRunEndTable(TrvMatrix* table);

  // Samples of the stored runs at the device's limit, as counted during them; not known for
  // data from before the count was kept. Written after the step results, where a reader that
  // knows only the older items stops before it; an implausible count is read as none.
  const TrvRunLimitCount& GetLimitCount() const { return limitCount; }
  void SetLimitCount(const TrvRunLimitCount& count) { limitCount = count; }

  double GetTimeOnTarget() const { return timeOnTarget; }  // s
  void SetTimeOnTarget(double seconds) { timeOnTarget = seconds; }

  // Appends a copy.
  void AddStepResult(const TrvStepResult& result);
  void ClearStepResults();
  const std::vector<TrvStepResult>& GetStepResults() const { return stepResults; }
  int GetStepResultCount() const { return stepResultCount; }

 private:
  double timeOnTarget = 0.0;
  TrvOwnedMatrix rawData;
  TrvOwnedMatrix runEndTable;
  int stepResultCount = 0;
  std::vector<TrvStepResult> stepResults;
  TrvRunLimitCount limitCount;
};
