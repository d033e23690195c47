/*
 * Loads an experiment file and then checks its text a second time for damage. TrvCliLoadExperiment
 * rules out the plain cases in order (missing, folder, unreadable, blank), reads the whole text
 * and gives it to the experiment's loader. TrvCliFindDamage then compares the same text with what
 * was loaded, since a successful load does not prove that every section was there. The first
 * problem found ends the work and becomes the message.
 */
#include "cli/experiment_loading.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "experiment/experiment_settings.h"
#include "numerics/text.h"

namespace {

// The markers around one section, and a plural name that fits into "the ... are missing or cut
// off".
struct Section {
  const char* open;
  const char* close;
  const char* name;
};

// These sections are all required. They are checked in this order, so the first damaged one is the
// one reported.
const Section kSections[] = {
    {"<GS>", "<NGS>", "general settings"},
    {"<SS>", "<NSS>", "system settings"},
    {"<FFS>", "<NFFS>", "forcing-function settings"},
    {"<IS>", "<NIS>", "input settings"},
    {"<OS>", "<NOS>", "output settings"},
};

// "<MAT>" does not occur inside "<NMAT>", so the opening and closing markers of tables can be
// counted separately.
int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

// The text of the second table block of the output section (the logged data).
std::string RawDataBlock(const std::string& outputText) {
  const std::size_t first = outputText.find("<NMAT>");
  if (first == std::string::npos) return "";
  // 6 is the length of "<NMAT>", so the search for the second table starts right behind the end of
  // the first.
  return GetBetween(outputText.substr(first + 6), "<MAT>", "<NMAT>");
}

}  // namespace

std::string TrvCliFindDamage(const std::string& text, const TrvExperimentSettings& experiment) {
  std::string outputText;
  for (const Section& section : kSections) {
    const std::size_t open = text.find(section.open);
    // The search starts at the opening marker, so a closing marker before it does not count. When
    // the opening one is missing, npos is passed on and both cases meet in the test below.
    const std::size_t close = open == std::string::npos ? open : text.find(section.close, open);
    if (open == std::string::npos || close == std::string::npos) {
      return std::string("the ") + section.name + " are missing or cut off";
    }
    const std::size_t begin = open + std::string(section.open).size();
    const std::string body = text.substr(begin, close - begin);
    if (Count(body, "<MAT>") != Count(body, "<NMAT>")) {
      return std::string("a table of the ") + section.name + " is cut off";
    }
    // The comparison needs a std::string: two char pointers would be compared by address. The body
    // is kept for the check of the logged data after the loop.
    if (std::string(section.open) == "<OS>") outputText = body;
  }
  const std::string raw = Trim(RawDataBlock(outputText), " \t\r\n");
  const TrvMatrix* data = experiment.GetOutputSettings()->GetRawData();
  // A blank block without data is in order, as in an experiment not yet run; text that gave no
  // matrix is damage.
  if (!raw.empty() && data == nullptr) return "the logged data cannot be read";
  if (data != nullptr && data->Cols() != TrvOutputSettings::kRawDataColumns) {
    return "the logged data have " + std::to_string(data->Cols()) + " columns instead of " +
           std::to_string(TrvOutputSettings::kRawDataColumns);
  }
  return "";
}

bool TrvCliLoadExperiment(const std::string& path, TrvExperimentSettings& experiment,
                          std::string& problem) {
  std::error_code error;
  // The error_code overload does not throw when the query fails, so the result is judged by the
  // status alone.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    problem = path + ": no such file";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    problem = path + ": a folder, not an experiment file";
    return false;
  }
  // Binary mode keeps the bytes as they are in the file, without translating line ends.
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in.is_open()) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!in.is_open() || in.bad()) {
    problem = path + ": the file cannot be read";
    return false;
  }
  // Tested before loading, so that a file of blanks is called empty and not another kind of file.
  if (Trim(text, " \t\r\n").empty()) {
    problem = path + ": the file is empty";
    return false;
  }
  const int loaded = experiment.LoadFromString(text);
  if (loaded == TrvExperimentSettings::kNotAnExperiment) {
    problem = path +
              ": not an experiment file of this Tarvik version (an older format, or "
              "another kind of file)";
    return false;
  }
  if (loaded != TrvExperimentSettings::kLoaded) {
    problem = path + ": the file is damaged and cannot be read";
    return false;
  }
  const std::string damage = TrvCliFindDamage(text, experiment);
  if (!damage.empty()) {
    problem = path + ": the file is damaged: " + damage;
    return false;
  }
  return true;
}
