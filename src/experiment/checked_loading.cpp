#include "experiment/checked_loading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/file_sections.h"
#include "experiment/measurement_check.h"
#include "experiment/section_text.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "numerics/replace_file.h"
#include "numerics/text.h"

namespace {

// The table tags of a section text[begin, end), found in one pass over it: the logged data
// make the output section tens of megabytes, and every search of it reads all of it.
struct TableTags {
  int opens = 0;
  int closes = 0;
  // The first close tag, and the first open and close tags after it (npos when none): the
  // run-end table's end and the logged data's tags.
  std::size_t firstClose = std::string::npos;
  std::size_t openAfterFirst = std::string::npos;
  std::size_t closeAfterFirst = std::string::npos;
};

TableTags FindTableTags(const std::string& text, std::size_t begin, std::size_t end) {
  const std::size_t openSize = std::string(kTrvTableOpen).size();
  const std::size_t closeSize = std::string(kTrvTableClose).size();
  TableTags tags;
  const char* const data = text.data();
  const char* at = data + begin;
  const char* const stop = data + std::min(end, text.size());
  while (at < stop) {
    at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(stop - at)));
    if (at == nullptr) break;
    const std::size_t pos = static_cast<std::size_t>(at - data);
    const bool afterFirst =
        tags.firstClose != std::string::npos && pos >= tags.firstClose + closeSize;
    if (pos + openSize <= end && text.compare(pos, openSize, kTrvTableOpen) == 0) {
      ++tags.opens;
      if (afterFirst && tags.openAfterFirst == std::string::npos) tags.openAfterFirst = pos;
    } else if (pos + closeSize <= end && text.compare(pos, closeSize, kTrvTableClose) == 0) {
      ++tags.closes;
      if (tags.firstClose == std::string::npos) {
        tags.firstClose = pos;
      } else if (afterFirst && tags.closeAfterFirst == std::string::npos) {
        tags.closeAfterFirst = pos;
      }
    }
    ++at;
  }
  return tags;
}

// Whether the second table block of the output section (the logged data), whose tags are
// `tags`, holds anything but white space.
bool RawDataWritten(const std::string& text, const TableTags& tags) {
  const std::size_t from = tags.openAfterFirst;
  const std::size_t to = tags.closeAfterFirst;
  const std::size_t openSize = std::string(kTrvTableOpen).size();
  if (from == std::string::npos || to == std::string::npos || to < from + openSize) return false;
  const std::size_t content = text.find_first_not_of(" \t\r\n", from + openSize);
  return content != std::string::npos && content < to;
}

// Where the output section's tags lie (npos when missing), looked up once: the search for its
// close tag reads all the logged data.
struct OutputTags {
  std::size_t open;
  std::size_t close;
};

OutputTags FindOutputTags(const std::string& text) {
  const std::size_t open = text.find(kTrvOutputSection.open);
  return {open, open == std::string::npos ? open : text.find(kTrvOutputSection.close, open)};
}

// The plain items of the general settings, in file order, as messages name them.
struct GeneralItem {
  const char* name;
  char kind;  // 'd' double, 'i' int, 'b' bool, 't' text
};
const GeneralItem kGeneralItems[] = {
    {"sample time", 'd'},      {"auxiliary period", 'd'}, {"frame time", 'd'},
    {"reserved value B", 'd'}, {"reserved value A", 'd'}, {"experiment time", 'd'},
    {"dimension", 'i'},        {"task type", 'i'},        {"input device", 'i'},
    {"experiment name", 't'},  {"file name", 't'},        {"subject name", 't'},
    {"window mode", 'b'},      {"window width", 'i'},     {"window height", 'i'},
    {"screen width", 'i'},     {"screen height", 'i'},    {"averaging", 'b'},
    {"run count", 'i'}};

// The tolerant reader gives every item after an unreadable one its default, so a single
// bad item would quietly turn the file into a new experiment; name the first such item.
std::string GeneralItemDamage(const std::string& body) {
  TrvSectionReader reader(body);
  for (const GeneralItem& item : kGeneralItems) {
    double d = 0.0;
    int i = 0;
    bool b = false;
    std::string t;
    const bool read = item.kind == 'd'   ? reader.Double(d)
                      : item.kind == 'i' ? reader.Int(i)
                      : item.kind == 'b' ? reader.Bool(b)
                                         : reader.Text(t);
    if (!read) return std::string("the general settings' ") + item.name + " cannot be read";
  }
  return "";
}

// Values no experiment can run or be analysed with, whatever the loader made of them.
std::string ImpossibleValues(const TrvExperimentSettings& experiment) {
  const TrvGeneralSettings* general = experiment.GetGeneralSettings();
  const double sampleTime = general->GetSampleTime();
  if (!std::isfinite(sampleTime) || sampleTime <= 0.0) {
    return "the sample time (" + TrvFormatDouble(sampleTime) + " s) is not a positive number";
  }
  const double seconds = general->GetExperimentTime();
  if (!std::isfinite(seconds) || seconds <= 0.0) {
    return "the experiment time (" + TrvFormatDouble(seconds) + " s) is not a positive number";
  }
  if (general->GetSampleCount() < 1) {
    return "the experiment time (" + TrvFormatDouble(seconds) + " s) is shorter than one sample (" +
           TrvFormatDouble(sampleTime) + " s)";
  }
  const int task = general->GetTaskType();
  if (task < TrvTask::kPursuit || task > TrvTask::kStep) {
    return "the task type " + std::to_string(task) + " is none of 1 to 4";
  }
  const double preview = general->GetPreviewTime();
  if (!std::isfinite(preview) || preview < 0.0 || preview > TrvGeneralSettings::kMaxPreviewTime) {
    return "the preview time (" + TrvFormatDouble(preview) + " s) is not between 0 and 2 s";
  }
  // The loop would cut a longer delay short while the file still says it.
  return TrvInputDelayProblem(experiment);
}

}  // namespace

namespace {

// The damage the text alone shows, in the order it is reported; rawWritten tells whether the
// logged-data table holds anything, for the check against what was loaded. output: where the
// output section's tags lie in text.
std::string TextDamage(const std::string& text, const OutputTags& output, bool& rawWritten) {
  rawWritten = false;
  TableTags outputTables;
  for (const TrvFileSection* entry : kTrvFileSections) {
    const TrvFileSection& section = *entry;
    const bool isOutput = entry == &kTrvOutputSection;
    const std::size_t open = isOutput ? output.open : text.find(section.open);
    const std::size_t close = isOutput                    ? output.close
                              : open == std::string::npos ? open
                                                          : text.find(section.close, open);
    if (open == std::string::npos || close == std::string::npos) {
      return std::string("the ") + section.name + " are missing or cut off";
    }
    const std::size_t begin = open + std::string(section.open).size();
    const TableTags tables = FindTableTags(text, begin, close);
    if (tables.opens != tables.closes) {
      return std::string("a table of the ") + section.name + " is cut off";
    }
    if (isOutput) outputTables = tables;
    if (entry == &kTrvGeneralSection) {
      const std::string items = GeneralItemDamage(text.substr(begin, close - begin));
      if (!items.empty()) return items;
    }
  }
  rawWritten = RawDataWritten(text, outputTables);
  return "";
}

// The damage of what was loaded from a text whose own check found none.
std::string LoadedDamage(const TrvExperimentSettings& experiment, bool rawWritten) {
  const std::string impossible = ImpossibleValues(experiment);
  if (!impossible.empty()) return impossible;
  const TrvMatrix* data = experiment.GetOutputSettings()->GetRawData();
  if (data == nullptr && rawWritten) return "the logged data cannot be read";
  if (data != nullptr && data->Cols() != TrvOutputSettings::kRawDataColumns) {
    return "the logged data have " + std::to_string(data->Cols()) + " columns instead of " +
           std::to_string(TrvOutputSettings::kRawDataColumns);
  }
  return "";
}

}  // namespace

std::string TrvFindExperimentDamage(const std::string& text,
                                    const TrvExperimentSettings& experiment) {
  bool rawWritten = false;
  const std::string damage = TextDamage(text, FindOutputTags(text), rawWritten);
  return !damage.empty() ? damage : LoadedDamage(experiment, rawWritten);
}

namespace {

// What a file must begin with (after blanks) to be read at all.
const char kVersionWord[] = "VERSION";
// Bytes looked at before the rest of a file is read.
const std::size_t kPrefixBytes = 64;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Why the first bytes of a file are not those of an experiment file, or empty.
std::string PrefixProblem(const std::string& prefix) {
  std::size_t begin = 0;
  while (begin < prefix.size() && IsBlank(prefix[begin])) ++begin;
  const std::string word = prefix.substr(begin, std::string(kVersionWord).size());
  const std::size_t after = begin + word.size();
  if (word == kVersionWord && (after >= prefix.size() || IsBlank(prefix[after]))) return "";
  // Files of the earlier format begin with their version numbers and the general settings.
  if (prefix.find(kTrvGeneralSection.open) != std::string::npos) {
    return "an experiment file of an older format, which this version of Tarvik cannot read";
  }
  return "not an experiment file (it does not begin with \"VERSION\")";
}

// A file cut off inside its logged data, as when a disk fills up: the text with the rows that
// are whole kept and every section closed, so that they load. Empty when the file is not cut
// there. kept: rows kept; stated: rows the table's header gave.
std::string RepairCutData(const std::string& text, const OutputTags& tags, long long& kept,
                          long long& stated) {
  const std::size_t output = tags.open;
  if (output == std::string::npos || tags.close != std::string::npos) return "";
  const std::string tableOpen = kTrvTableOpen;
  const std::string tableClose = kTrvTableClose;
  // The run-end table comes first and must be whole; the logged data follow it.
  const std::size_t runEnd = text.find(tableOpen, output);
  const std::size_t runEndClose =
      runEnd == std::string::npos ? runEnd : text.find(tableClose, runEnd);
  if (runEndClose == std::string::npos) return "";
  const std::size_t data = text.find(tableOpen, runEndClose);
  if (data == std::string::npos) return "";
  const std::size_t first = data + tableOpen.size();
  if (text.find(tableClose, first) != std::string::npos) return "";

  // The last number may be cut in the middle: only numbers followed by a blank are whole.
  std::vector<std::string> words;
  std::size_t at = first;
  while (true) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size()) break;
    std::size_t stop = at;
    while (stop < text.size() && !IsBlank(text[stop])) ++stop;
    if (stop >= text.size()) break;
    words.push_back(text.substr(at, stop - at));
    at = stop;
  }
  if (words.size() < 4) return "";
  stated = TrvParseInteger(words[0]);
  const long long cols = TrvParseInteger(words[1]);
  if (cols != TrvOutputSettings::kRawDataColumns || stated < 1) return "";
  kept = std::min<long long>(stated, static_cast<long long>(words.size() - 4) / cols);
  std::string repaired = text.substr(0, first);
  repaired += std::to_string(kept) + "\n" + std::to_string(cols) + "\n" +
              std::to_string(kept * cols) + "\n" + words[3] + "\n";
  for (long long i = 0; i < kept * cols; ++i) repaired += words[4 + i] + "\n";
  repaired += tableClose + "\n<STRVECT>\n<NSTRVECT>\n" + kTrvOutputSection.close + "\n";
  return repaired;
}

// The text of the experiment file at path, or why it is refused: not a plain file, empty,
// not beginning like an experiment file, too large or unreadable. The beginning is looked at
// before the whole file is read, so a large file of another kind costs little.
std::string ReadExperimentText(const std::string& path, std::string& text) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return path + ": no such file";
  if (error) {
    // A symbolic link loop, a folder that may not be searched: the system's reason.
    return path + ": " + error.message();
  }
  if (std::filesystem::is_directory(status)) return path + ": a folder, not an experiment file";
  // A device or a pipe may never end or never answer; only a plain file is opened.
  if (!std::filesystem::is_regular_file(status)) {
    return path + ": not a regular file (a device, pipe or socket), not an experiment file";
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in.is_open()) {
    return path + ": the file cannot be read" + (error ? ": " + error.message() : "");
  }
  std::string prefix(kPrefixBytes, '\0');
  in.read(&prefix[0], static_cast<std::streamsize>(kPrefixBytes));
  prefix.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return path + ": the file cannot be read";
  if (Trim(prefix, " \t\r\n").empty() && size <= kPrefixBytes) return path + ": the file is empty";
  const std::string kind = PrefixProblem(prefix);
  if (!kind.empty()) return path + ": " + kind;
  if (size > kTrvLargestExperimentFile) {
    return path + ": the file has " + std::to_string(size / 1000000) + " MB, more than the " +
           std::to_string(kTrvLargestExperimentFile / 1000000) +
           " MB an experiment file can have (the longest run needs about 50 MB)";
  }
  // Read again from the start, now that the beginning looks like an experiment file.
  in.close();
  if (!TrvReadWholeFile(path, text)) return path + ": the file cannot be read";
  return "";
}

// Loads the text read from path, repairing a logged table cut short by a crash.
TrvCheckedLoad LoadExperimentText(const std::string& path, std::string text,
                                  TrvExperimentSettings& experiment, std::string& problem) {
  long long kept = 0;
  long long stated = 0;
  OutputTags output = FindOutputTags(text);
  std::string repaired = RepairCutData(text, output, kept, stated);
  const bool cut = !repaired.empty();
  if (cut) {
    text.swap(repaired);
    output = FindOutputTags(text);
  }
  std::string().swap(repaired);
  // The text is checked before the load takes it over, so that it is never copied.
  bool rawWritten = false;
  const std::string textDamage = TextDamage(text, output, rawWritten);
  const int loaded = experiment.LoadFromString(std::move(text));
  if (loaded == TrvExperimentSettings::kNotAnExperiment) {
    problem = path + ": not an experiment file";
    return TrvCheckedLoad::kRefused;
  }
  if (loaded != TrvExperimentSettings::kLoaded) {
    problem = path + ": the file is damaged and cannot be read";
    return TrvCheckedLoad::kRefused;
  }
  std::string damage = !textDamage.empty() ? textDamage : LoadedDamage(experiment, rawWritten);
  if (cut) {
    // The run-end table counts the rows of the stored table, which are fewer now.
    TrvOutputSettings* output = experiment.GetOutputSettings();
    const TrvMatrix* runEnd = output->GetRunEndTable();
    if (runEnd != nullptr && runEnd->IsValid() && runEnd->Rows() > 0 && runEnd->Cols() > 0 &&
        runEnd->At(0, 0) > static_cast<double>(kept)) {
      TrvMatrix* shorter = new TrvMatrix(1, 1);
      shorter->At(0, 0) = static_cast<double>(kept);
      output->SetRunEndTable(shorter);
    }
    const std::string cut = "damaged after row " + std::to_string(kept) + ": " +
                            std::to_string(kept) + " rows kept of the " + std::to_string(stated) +
                            " logged (the file ends inside the logged data)";
    damage = damage.empty() ? cut : cut + "; " + damage;
    problem = path + ": " + damage;
    return TrvCheckedLoad::kDamaged;
  }
  if (!damage.empty()) {
    problem = path + ": the file is damaged: " + damage;
    return TrvCheckedLoad::kDamaged;
  }
  return TrvCheckedLoad::kLoaded;
}

}  // namespace

TrvCheckedLoad TrvLoadCheckedExperiment(const std::string& path, TrvExperimentSettings& experiment,
                                        std::string& problem) {
  std::string text;
  problem = ReadExperimentText(path, text);
  if (!problem.empty()) return TrvCheckedLoad::kRefused;
  return LoadExperimentText(path, std::move(text), experiment, problem);
}
