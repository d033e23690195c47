#include "experiment/checked_loading.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "experiment/experiment_settings.h"
#include "experiment/file_sections.h"
#include "numerics/text.h"

namespace {

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

// The text of the second table block of the output section (the logged data).
std::string RawDataBlock(const std::string& outputText) {
  const std::size_t first = outputText.find(kTrvTableClose);
  if (first == std::string::npos) return "";
  return GetBetween(outputText.substr(first + std::string(kTrvTableClose).size()), kTrvTableOpen,
                    kTrvTableClose);
}

}  // namespace

std::string TrvFindExperimentDamage(const std::string& text,
                                    const TrvExperimentSettings& experiment) {
  std::string outputText;
  for (const TrvFileSection* entry : kTrvFileSections) {
    const TrvFileSection& section = *entry;
    const std::size_t open = text.find(section.open);
    const std::size_t close = open == std::string::npos ? open : text.find(section.close, open);
    if (open == std::string::npos || close == std::string::npos) {
      return std::string("the ") + section.name + " are missing or cut off";
    }
    const std::size_t begin = open + std::string(section.open).size();
    const std::string body = text.substr(begin, close - begin);
    if (Count(body, kTrvTableOpen) != Count(body, kTrvTableClose)) {
      return std::string("a table of the ") + section.name + " is cut off";
    }
    if (entry == &kTrvOutputSection) outputText = body;
  }
  const std::string raw = Trim(RawDataBlock(outputText), " \t\r\n");
  const TrvMatrix* data = experiment.GetOutputSettings()->GetRawData();
  if (!raw.empty() && data == nullptr) return "the logged data cannot be read";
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
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in.is_open()) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!in.is_open() || in.bad()) {
    problem = path + ": the file cannot be read";
    return TrvCheckedLoad::kRefused;
  }
  if (Trim(text, " \t\r\n").empty()) {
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
