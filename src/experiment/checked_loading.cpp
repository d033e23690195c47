#include "experiment/checked_loading.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "experiment/experiment_settings.h"
#include "experiment/file_sections.h"
#include "experiment/section_text.h"
#include "experiment/setting_codes.h"
#include "numerics/number_format.h"
#include "numerics/replace_file.h"

namespace {

// Occurrences of word in text[begin, end); the sections are searched in place, since the
// output section of the longest run is tens of megabytes.
int Count(const std::string& text, const std::string& word, std::size_t begin, std::size_t end) {
  int n = 0;
  for (std::size_t at = text.find(word, begin); at != std::string::npos && at + word.size() <= end;
       at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

// Whether the second table block of the output section text[begin, end) (the logged data)
// holds anything but white space.
bool RawDataWritten(const std::string& text, std::size_t begin, std::size_t end) {
  const std::string open = kTrvTableOpen;
  const std::string close = kTrvTableClose;
  const std::size_t first = text.find(close, begin);
  if (first == std::string::npos || first >= end) return false;
  const std::size_t rest = first + close.size();
  const std::size_t from = text.find(open, rest);
  const std::size_t to = text.find(close, rest);
  if (from == std::string::npos || to == std::string::npos || from >= end || to > end ||
      to < from + open.size())
    return false;
  const std::size_t content = text.find_first_not_of(" \t\r\n", from + open.size());
  return content != std::string::npos && content < to;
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
  return "";
}

}  // namespace

std::string TrvFindExperimentDamage(const std::string& text,
                                    const TrvExperimentSettings& experiment) {
  std::size_t outputBegin = 0, outputEnd = 0;
  for (const TrvFileSection* entry : kTrvFileSections) {
    const TrvFileSection& section = *entry;
    const std::size_t open = text.find(section.open);
    const std::size_t close = open == std::string::npos ? open : text.find(section.close, open);
    if (open == std::string::npos || close == std::string::npos) {
      return std::string("the ") + section.name + " are missing or cut off";
    }
    const std::size_t begin = open + std::string(section.open).size();
    if (Count(text, kTrvTableOpen, begin, close) != Count(text, kTrvTableClose, begin, close)) {
      return std::string("a table of the ") + section.name + " is cut off";
    }
    if (entry == &kTrvOutputSection) {
      outputBegin = begin;
      outputEnd = close;
    }
    if (entry == &kTrvGeneralSection) {
      const std::string items = GeneralItemDamage(text.substr(begin, close - begin));
      if (!items.empty()) return items;
    }
  }
  const std::string impossible = ImpossibleValues(experiment);
  if (!impossible.empty()) return impossible;
  const TrvMatrix* data = experiment.GetOutputSettings()->GetRawData();
  if (data == nullptr && RawDataWritten(text, outputBegin, outputEnd))
    return "the logged data cannot be read";
  if (data != nullptr && data->Cols() != TrvOutputSettings::kRawDataColumns) {
    return "the logged data have " + std::to_string(data->Cols()) + " columns instead of " +
           std::to_string(TrvOutputSettings::kRawDataColumns);
  }
  return "";
}

TrvCheckedLoad TrvLoadCheckedExperiment(const std::string& path, TrvExperimentSettings& experiment,
                                        std::string& problem) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    problem = path + ": no such file";
    return TrvCheckedLoad::kRefused;
  }
  if (std::filesystem::is_directory(status)) {
    problem = path + ": a folder, not an experiment file";
    return TrvCheckedLoad::kRefused;
  }
  // Read in one piece: the longest run is tens of megabytes.
  std::string text;
  std::string why;
  if (!TrvReadWholeFile(path, text, &why)) {
    problem = path + ": the file cannot be read";
    return TrvCheckedLoad::kRefused;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    problem = path + ": the file is empty";
    return TrvCheckedLoad::kRefused;
  }
  const int loaded = experiment.LoadFromString(text);
  if (loaded == TrvExperimentSettings::kNotAnExperiment) {
    problem = path +
              ": not an experiment file of this Tarvik version (an older format, or "
              "another kind of file)";
    return TrvCheckedLoad::kRefused;
  }
  if (loaded != TrvExperimentSettings::kLoaded) {
    problem = path + ": the file is damaged and cannot be read";
    return TrvCheckedLoad::kRefused;
  }
  const std::string damage = TrvFindExperimentDamage(text, experiment);
  if (!damage.empty()) {
    problem = path + ": the file is damaged: " + damage;
    return TrvCheckedLoad::kDamaged;
  }
  return TrvCheckedLoad::kLoaded;
}
