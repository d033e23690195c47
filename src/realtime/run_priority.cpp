#include "realtime/run_priority.h"

#include <sched.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

namespace {

// The sanitizers reserve terabytes of shadow memory; locking the process would pin it.
#if defined(__SANITIZE_ADDRESS__)
const bool kMayLockMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool kMayLockMemory = false;
#else
const bool kMayLockMemory = true;
#endif
#else
const bool kMayLockMemory = true;
#endif

}  // namespace

TrvRunPriority::TrvRunPriority(bool wanted) {
  if (!wanted) {
    report_ = "priority: normal (not asked for)";
    return;
  }
  oldPolicy_ = sched_getscheduler(0);
  sched_param old{};
  sched_getparam(0, &old);
  oldPriority_ = old.sched_priority;
  sched_param raised{};
  raised.sched_priority = kPriority;
  std::string refusal;
  if (sched_setscheduler(0, SCHED_FIFO, &raised) == 0) {
    scheduling_ = true;
  } else {
    refusal = std::strerror(errno);
  }
  // Only what is mapped now, and page by page as it is touched: the run allocates nothing
  // more, and nothing is read in just to be locked.
  if (kMayLockMemory && mlockall(MCL_CURRENT | MCL_ONFAULT) == 0) locked_ = true;

  if (scheduling_) {
    report_ = "priority: real-time (SCHED_FIFO " + std::to_string(kPriority) + ")";
  } else {
    report_ = "priority: normal (real-time scheduling refused: " + refusal + ")";
  }
  report_ += locked_ ? ", memory locked" : ", memory not locked";
}

TrvRunPriority::~TrvRunPriority() {
  if (scheduling_) {
    sched_param old{};
    old.sched_priority = oldPriority_;
    sched_setscheduler(0, oldPolicy_, &old);
  }
  if (locked_) munlockall();
}
