/*
 * Decides whether a command may write to a path by looking at what is already there. The inputs
 * are compared first, then the first bytes tell the kind of file, and where an experiment is to be
 * written an existing one is loaded to see whether it holds runs. An empty result means go ahead;
 * otherwise it is the text to show the user.
 */
#include "cli/output_rule.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "numerics/message_channel.h"

namespace {

// The first bytes of the file at path.
std::string Prefix(const std::string& path) {
  // Up to 64 bytes are kept: a shorter file gives what it has, and one that cannot be opened gives
  // an empty string.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(64, '\0');
  in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool IsPicture(const std::string& prefix) {
  return StartsWith(prefix, "\x89PNG") || StartsWith(prefix, "%PDF") ||
         StartsWith(prefix, "<?xml") || StartsWith(prefix, "<svg");
}

bool IsExperimentText(const std::string& prefix) {
  const std::size_t begin = prefix.find_first_not_of(" \t\r\n");
  return begin != std::string::npos && prefix.compare(begin, 7, "VERSION") == 0;
}

// A script is text: no experiment file, no picture, no control bytes but line ends and tabs.
bool IsScriptText(const std::string& prefix) {
  if (IsExperimentText(prefix) || IsPicture(prefix)) return false;
  for (char c : prefix) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
  }
  return true;
}

const char kForce[] = "; give --force to replace it";

}  // namespace

bool TrvCliSameFile(const std::string& a, const std::string& b) {
  // A path that does not exist or cannot be looked up counts as a different file.
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

std::string TrvCliOutputProblem(const std::string& path, TrvCliOutputKind kind,
                                const std::vector<std::string>& inputs, bool force) {
  // Tested before force is looked at, so --force cannot overwrite an input.
  for (const std::string& input : inputs) {
    if (TrvCliSameFile(path, input)) {
      return path + " is the input file " + input + "; write the output to another file";
    }
  }
  std::error_code error;
  if (force || !std::filesystem::is_regular_file(path, error)) return "";
  // An empty file has nothing to lose and is replaced freely; one whose size cannot be read is
  // left to the writer.
  if (std::filesystem::file_size(path, error) == 0 || error) return "";
  const std::string prefix = Prefix(path);
  switch (kind) {
    case TrvCliOutputKind::kMatlab:
      if (!IsScriptText(prefix)) return path + " is no Matlab script" + kForce;
      return "";
    case TrvCliOutputKind::kPicture:
      if (!IsPicture(prefix)) return path + " is no picture" + kForce;
      return "";
    case TrvCliOutputKind::kExperiment:
      break;
  }
  if (!IsExperimentText(prefix)) return path + " is no experiment file" + kForce;
  TrvExperimentSettings old;
  TrvMessageCapture quiet;  // the loader's progress lines
  std::string problem;
  if (TrvLoadCheckedExperiment(path, old, problem) == TrvCheckedLoad::kRefused) {
    return path + " is no experiment file that can be read" + kForce;
  }
  const TrvOutputSettings* output = old.GetOutputSettings();
  // Settings without runs do not block, so such an experiment file is replaced without --force.
  if (output->GetRawData() != nullptr || output->GetStepResultCount() > 0) {
    return path + " holds logged runs" + kForce;
  }
  return "";
}

std::string TrvCliRunOutputProblem(const std::string& output, const std::string& input,
                                   bool force) {
  // Decided first, so writing back to the input needs no --force even when it holds logged runs.
  if (TrvCliSameFile(output, input)) return "";
  return TrvCliOutputProblem(output, TrvCliOutputKind::kExperiment, {}, force);
}
