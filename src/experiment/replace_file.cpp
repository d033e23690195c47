/*
 * Fills a temporary file beside the target, sets its mode, syncs it and renames it into place. The
 * rename comes last, so the path never names a half-written file.
 */
#include "experiment/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

mode_t ModeFor(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  // umask can only be read by setting it, so the second call restores it; mask 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    // write may accept fewer bytes than asked, so the loop resumes after those taken.
    ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool TrvReplaceFile(const std::string& path, const std::string& contents) {
  if (path.empty()) return false;
  std::filesystem::path target(path);
  std::string name = target.filename().string();
  if (name.empty()) return false;
  // Same folder as the target, so the final rename never crosses file systems.
  std::filesystem::path pattern = target.parent_path() / ("." + name + ".XXXXXX");
  std::string patternText = pattern.string();
  std::vector<char> temporary(patternText.begin(), patternText.end());
  temporary.push_back('\0');

  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp creates the file private to its owner, hence the explicit mode.
  bool ok = WriteAll(fd, contents) && fchmod(fd, ModeFor(path)) == 0 && fsync(fd) == 0;
  // close comes first in the expression so that it runs even after a failure.
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.data(), path.c_str()) == 0;
  if (!ok) unlink(temporary.data());
  return ok;
}
