#include "numerics/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

void SetReason(std::string* reason, const std::string& text) {
  if (reason != nullptr) *reason = text;
}

// The text of errno, taken at once before another call can change it.
void SetSystemReason(std::string* reason) {
  SetReason(reason, std::strerror(errno));
}

mode_t ModeFor(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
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

bool MakeFolder(const std::filesystem::path& folder, std::string* reason) {
  if (folder.empty()) return true;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  if (error) {
    SetReason(reason, error.message());
    return false;
  }
  return true;
}

// Makes the rename itself survive a power cut; a folder that cannot be synced loses nothing.
void SyncFolder(const std::filesystem::path& folder) {
  const std::string name = folder.empty() ? "." : folder.string();
  int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool TrvReplaceFile(const std::string& path, const std::string& contents, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, "no file name given");
    return false;
  }
  std::filesystem::path target(path);
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    SetReason(reason, std::strerror(EISDIR));
    return false;
  }
  if (!MakeFolder(target.parent_path(), reason)) return false;
  // Same folder as the target, so the final rename never crosses file systems.
  std::filesystem::path pattern = target.parent_path() / ("." + name + ".XXXXXX");
  std::string patternText = pattern.string();
  std::vector<char> temporary(patternText.begin(), patternText.end());
  temporary.push_back('\0');

  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    SetSystemReason(reason);
    return false;
  }
  bool ok = WriteAll(fd, contents) && fchmod(fd, ModeFor(path)) == 0 && fsync(fd) == 0;
  if (!ok) SetSystemReason(reason);
  if (close(fd) != 0 && ok) {
    ok = false;
    SetSystemReason(reason);
  }
  if (ok && std::rename(temporary.data(), path.c_str()) != 0) {
    ok = false;
    SetSystemReason(reason);
  }
  if (!ok) {
    unlink(temporary.data());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool TrvReadWholeFile(const std::string& path, std::string& found, std::string* reason) {
  found.clear();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    SetSystemReason(reason);
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      SetSystemReason(reason);
      close(fd);
      found.clear();
      return false;
    }
    if (n == 0) break;
    found.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

bool TrvAppendFile(const std::string& path, const std::string& contents, std::string* reason) {
  std::string old;
  if (!TrvReadWholeFile(path, old, reason)) return false;
  return TrvReplaceFile(path, old + contents, reason);
}
