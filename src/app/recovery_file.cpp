/*
 * Maps experiment paths to recovery paths and back, and decides from modification times which
 * recovery files are pending. The folder scan applies the same pending test to each candidate
 * name, and that test uses the reverse mapping to find the experiment to compare with. No state is
 * kept between calls; the file system is asked each time.
 */
#include "app/recovery_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "experiment/experiment_settings.h"

namespace {

const char kSuffix[] = ".recovery";
const char kUnsavedSuffix[] = ".unsaved.recovery";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Modification time in nanoseconds, or -1 when the file is missing.
long long ModifiedNs(const std::string& path) {
  struct stat info {};
  // Any other stat failure also gives -1.
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

}  // namespace

std::string TrvRecoveryPathFor(const std::string& experimentPath) {
  return experimentPath + kSuffix;
}

std::string TrvUnsavedRecoveryPath(const std::string& folder, const std::string& safeName) {
  // An empty folder adds no slash, which would otherwise point at the root directory.
  return (folder.empty() ? std::string() : folder + "/") + safeName + kUnsavedSuffix;
}

std::string TrvRecoveredExperimentPath(const std::string& recoveryPath) {
  // The unsaved suffix also ends in ".recovery", so it is tested on its own; otherwise
  // "a.unsaved.recovery" would give "a.unsaved" as its experiment.
  if (EndsWith(recoveryPath, kUnsavedSuffix) || !EndsWith(recoveryPath, kSuffix)) return "";
  return recoveryPath.substr(0, recoveryPath.size() - std::strlen(kSuffix));
}

bool TrvWriteRecovery(const TrvExperimentSettings& experiment, const std::string& recoveryPath,
                      std::string* reason) {
  return experiment.SaveToFile(recoveryPath, reason) == 1;
}

bool TrvRecoveryIsPending(const std::string& recoveryPath) {
  const long long recovery = ModifiedNs(recoveryPath);
  if (recovery < 0) return false;
  const std::string experiment = TrvRecoveredExperimentPath(recoveryPath);
  // A missing experiment has time -1, so an existing recovery file counts as newer. Equal times
  // are not pending.
  return experiment.empty() || recovery > ModifiedNs(experiment);
}

std::vector<std::string> TrvFindPendingRecoveries(const std::string& folder) {
  std::vector<std::pair<long long, std::string>> found;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // A file named just ".recovery" has no experiment name before the suffix.
    if (!EndsWith(name, kSuffix) || name.size() == std::strlen(kSuffix)) continue;
    const std::string path = (folder.empty() ? std::string() : folder + "/") + name;
    // The time is stored once, so the sort compares fixed values even if a file changes meanwhile.
    if (TrvRecoveryIsPending(path)) found.emplace_back(ModifiedNs(path), path);
  }
  closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (const auto& entry : found) paths.push_back(entry.second);
  return paths;
}

bool TrvRemoveRecovery(const std::string& recoveryPath, std::string* reason) {
  // An empty path succeeds without touching the disk. errno is read directly after the failed
  // unlink, before another call can change it.
  if (recoveryPath.empty() || unlink(recoveryPath.c_str()) == 0 || errno == ENOENT) return true;
  if (reason != nullptr) *reason = std::strerror(errno);
  return false;
}
