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

namespace {

// A new empty temporary file beside path (the folder made when missing), its name in
// temporary and its descriptor returned; -1 with reason set on failure.
int MakeTemporary(const std::string& path, std::string& temporary, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, "no file name given");
    return -1;
  }
  std::filesystem::path target(path);
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    SetReason(reason, std::strerror(EISDIR));
    return -1;
  }
  if (!MakeFolder(target.parent_path(), reason)) return -1;
  // Same folder as the target, so the final rename never crosses file systems.
  std::filesystem::path pattern = target.parent_path() / ("." + name + ".XXXXXX");
  std::string patternText = pattern.string();
  std::vector<char> buffer(patternText.begin(), patternText.end());
  buffer.push_back('\0');
  int fd = mkstemp(buffer.data());
  if (fd < 0) {
    SetSystemReason(reason);
    return -1;
  }
  temporary = buffer.data();
  return fd;
}

// Gives the written temporary the target's permissions, flushes it and renames it over path;
// removes it on any failure. ok: whether the writing before succeeded (reason already set).
bool FinishTemporary(const std::string& path, const std::string& temporary, int fd, bool ok,
                     std::string* reason) {
  if (ok && (fchmod(fd, ModeFor(path)) != 0 || fsync(fd) != 0)) {
    ok = false;
    SetSystemReason(reason);
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    SetSystemReason(reason);
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    SetSystemReason(reason);
  }
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(std::filesystem::path(path).parent_path());
  return true;
}

// Runs a caller's writer; a throw becomes "out of memory", a failure without a reason "the
// file could not be written".
bool RunWriter(const std::function<bool(std::string* why)>& write, std::string* reason) {
  std::string why = "the file could not be written";
  bool ok = false;
  try {
    ok = write(&why);
  } catch (...) {
    why = "out of memory";
  }
  if (!ok) SetReason(reason, why);
  return ok;
}

}  // namespace

bool TrvReplaceFile(const std::string& path, const std::string& contents, std::string* reason) {
  std::string temporary;
  const int fd = MakeTemporary(path, temporary, reason);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, contents);
  if (!ok) SetSystemReason(reason);
  return FinishTemporary(path, temporary, fd, ok, reason);
}

bool TrvReplaceFileWith(const std::string& path,
                        const std::function<bool(int fd, std::string* reason)>& write,
                        std::string* reason) {
  std::string temporary;
  const int fd = MakeTemporary(path, temporary, reason);
  if (fd < 0) return false;
  const bool ok = RunWriter([&](std::string* why) { return write(fd, why); }, reason);
  return FinishTemporary(path, temporary, fd, ok, reason);
}

bool TrvReplaceFileBy(
    const std::string& path,
    const std::function<bool(const std::string& temporary, std::string* reason)>& write,
    std::string* reason) {
  std::string temporary;
  const int fd = MakeTemporary(path, temporary, reason);
  if (fd < 0) return false;
  const bool ok = RunWriter([&](std::string* why) { return write(temporary, why); }, reason);
  // The writer wrote through its own descriptor; fsync through ours reaches the same file,
  // unless the writer replaced it, in which case it is opened again.
  const int written = open(temporary.c_str(), O_RDWR);
  close(fd);
  if (written < 0) {
    if (ok) SetSystemReason(reason);
    unlink(temporary.c_str());
    return false;
  }
  return FinishTemporary(path, temporary, written, ok, reason);
}

bool TrvReadWholeFile(const std::string& path, std::string& found, std::string* reason) {
  found.clear();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    SetSystemReason(reason);
    return false;
  }
  // A file of known size is read straight into the string, without a bounce through a small
  // buffer: the longest run is tens of megabytes. A file that grows meanwhile is read on.
  struct stat info;
  std::size_t size = 0;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    size = static_cast<std::size_t>(info.st_size);
  found.resize(size);
  std::size_t filled = 0;
  char more[65536];
  for (;;) {
    const bool inside = filled < found.size();
    ssize_t n =
        inside ? read(fd, &found[filled], found.size() - filled) : read(fd, more, sizeof(more));
    if (n < 0) {
      if (errno == EINTR) continue;
      SetSystemReason(reason);
      close(fd);
      found.clear();
      return false;
    }
    if (n == 0) break;
    if (inside) {
      filled += static_cast<std::size_t>(n);
    } else {
      found.append(more, static_cast<std::size_t>(n));
      filled = found.size();
    }
  }
  found.resize(filled);
  close(fd);
  return true;
}

bool TrvAppendFile(const std::string& path, const std::string& contents, std::string* reason) {
  std::string old;
  if (!TrvReadWholeFile(path, old, reason)) return false;
  return TrvReplaceFile(path, old + contents, reason);
}
