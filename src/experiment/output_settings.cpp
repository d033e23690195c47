#include "experiment/output_settings.h"

#include <string_view>

#include "experiment/section_text.h"
#include "numerics/owned_matrix.h"
#include "numerics/text_sink.h"

bool TrvOutputSettings::SetRawData(const TrvMatrix* table) {
  if (table == nullptr || !table->IsValid() || table->Cols() != kRawDataColumns) return false;
  TrvOwnedMatrix copy = TrvCopyTable(table);
  // A copy that could not be allocated is no data; the stored table stays.
  if (!copy->IsValid()) return false;
  TrvOwnedMatrix runEnd(new TrvMatrix(1, 1));
  runEnd->At(0, 0) = copy->Rows();
  rawData = std::move(copy);
  runEndTable = std::move(runEnd);
  limitCount = TrvRunLimitCount();
  return true;
}

bool TrvOutputSettings::AdoptRawData(TrvMatrix* table) {
  return TrvStoreValidTable(rawData, table);
}

bool TrvOutputSettings::SetRunEndTable(TrvMatrix* table) {
  return TrvStoreValidTable(runEndTable, table);
}

void TrvOutputSettings::AddStepResult(const TrvStepResult& result) {
  stepResults.push_back(result);
  stepResultCount = static_cast<int>(stepResults.size());
}

void TrvOutputSettings::ClearStepResults() {
  stepResults.clear();
  stepResultCount = 0;
}

std::string TrvOutputSettings::ToString() const {
  std::string text;
  if (rawData) text.reserve(static_cast<std::size_t>(rawData->Count()) * 21 + 4096);
  TrvTextSink sink(text);
  WriteText(sink);
  return text;
}

void TrvOutputSettings::WriteText(TrvTextSink& out) const {
  TrvSectionWriter head;
  head.Double(timeOnTarget);
  head.Int(static_cast<int>(stepResults.size()));
  head.Matrix(runEndTable.get());
  out.Append(head.Result());
  TrvWriteTableItem(out, rawData.get());
  TrvSectionWriter w;
  w.Line("<STRVECT>");
  for (const TrvStepResult& result : stepResults) {
    w.Double(result.horizontalDifficulty);
    w.Double(result.verticalDifficulty);
    w.Double(result.time);
  }
  w.Line("<NSTRVECT>");
  if (limitCount.Known()) {
    w.Int(limitCount.samples);
    w.Int(limitCount.atLimit[0]);
    w.Int(limitCount.atLimit[1]);
  }
  out.Append(w.Result());
}

void TrvOutputSettings::FromString(std::string sectionText) {
  *this = TrvOutputSettings();
  // Cut in place: the raw data make this section tens of megabytes.
  std::string& plain = sectionText;
  // The run-end table is blanked (removing it would move the logged data behind it), and the
  // logged data are read where they lie before their span goes.
  TrvOwnedMatrix runEnd(TrvTableFromBlock(TrvBlankBlock(plain, "<MAT>", "<NMAT>")));
  std::size_t span = 0, begin = 0, end = 0, spanEnd = 0;
  TrvOwnedMatrix raw;
  if (TrvFindBlock(plain, "<MAT>", "<NMAT>", span, begin, end, spanEnd)) {
    raw.reset(TrvTableFromBlock(std::string_view(plain).substr(begin, end - begin)));
    plain.erase(span, spanEnd - span);
  } else {
    raw.reset(TrvTableFromBlock(std::string_view()));
  }
  std::string steps = TrvCutBlock(plain, "<STRVECT>", "<NSTRVECT>");

  TrvSectionReader r(plain);
  int count = 0;
  r.Double(timeOnTarget);
  r.Int(count);
  TrvRunLimitCount limits;
  if (r.Int(limits.samples) && r.Int(limits.atLimit[0]) && r.Int(limits.atLimit[1]) &&
      limits.Plausible()) {
    limitCount = limits;
  }

  // The count comes from the file: read at most that many results, and only those the
  // block really holds, so a huge count costs nothing.
  TrvSectionReader stepReader(steps);
  for (int i = 0; i < count; ++i) {
    TrvStepResult result;
    if (!stepReader.Double(result.horizontalDifficulty) ||
        !stepReader.Double(result.verticalDifficulty) || !stepReader.Double(result.time)) {
      break;
    }
    AddStepResult(result);
  }

  // Both tables are kept as read: a raw-data table of another width is stored too, and
  // the run-end table is not recomputed.
  SetRunEndTable(runEnd.release());
  AdoptRawData(raw.release());
}
