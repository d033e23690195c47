// A full disk without mounting one: while a FileSizeLimit lives, the process may write only
// `bytes` into any file, and a write beyond that fails with EFBIG ("File too large") instead
// of raising SIGXFSZ. Tests use it to make a writer fail half way.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // False when the limit could not be set (the test must then not trust its failure).
  bool active() const { return active_; }

 private:
  struct rlimit old_ {};
  void (*oldHandler_)(int) = nullptr;
  bool active_ = false;
};
