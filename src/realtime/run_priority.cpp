#include "realtime/run_priority.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "realtime/realtime_kit.h"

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

// The thread RealtimeKit raised, for the CPU-time signal below; 0 when none.
std::atomic<long> raisedThread{0};

// RealtimeKit makes the process promise a bound on real-time CPU time without blocking; past
// the soft bound the kernel signals, past the hard one it kills. A loop stuck that long (a
// frame that never ends) loses its priority here instead of the whole session.
void DropOnCpuLimit(int) {
  const long tid = raisedThread.load();
  if (tid == 0) return;
  sched_param normal{};
  sched_setscheduler(static_cast<pid_t>(tid), SCHED_OTHER | SCHED_RESET_ON_FORK, &normal);
}

std::string PolicyName(int policy) {
  switch (policy & ~SCHED_RESET_ON_FORK) {
    case SCHED_FIFO:
      return "SCHED_FIFO";
    case SCHED_RR:
      return "SCHED_RR";
    default:
      return "policy " + std::to_string(policy);
  }
}

bool IsRealTime(int policy) {
  const int plain = policy & ~SCHED_RESET_ON_FORK;
  return plain == SCHED_FIFO || plain == SCHED_RR;
}

}  // namespace

TrvRunPriority::TrvRunPriority(bool wanted) {
  if (!wanted) {
    report_ = "real-time priority: not granted: not asked for";
    return;
  }
  oldPolicy_ = sched_getscheduler(0);
  sched_param old{};
  sched_getparam(0, &old);
  oldPriority_ = old.sched_priority;
  sched_param raised{};
  raised.sched_priority = kPriority;
  std::string ownRefusal;
  std::string kitRefusal;
  if (sched_setscheduler(0, SCHED_FIFO, &raised) == 0) {
    source_ = Source::kOwn;
  } else {
    ownRefusal = std::strerror(errno);
    kitRefusal = AskRealtimeKit();
    if (kitRefusal.empty()) source_ = Source::kRealtimeKit;
  }
  // Only what is mapped now, and page by page as it is touched: the run allocates nothing
  // more, and nothing is read in just to be locked.
  if (kMayLockMemory && mlockall(MCL_CURRENT | MCL_ONFAULT) == 0) locked_ = true;

  const std::string granted =
      PolicyName(sched_getscheduler(0)) + " " + std::to_string(kPriority) + ")";
  switch (source_) {
    case Source::kOwn:
      report_ = "real-time priority: own (" + granted;
      break;
    case Source::kRealtimeKit:
      report_ = "real-time priority: through RealtimeKit (" + granted;
      break;
    case Source::kNone:
      report_ = "real-time priority: not granted: own refused (" + ownRefusal + "), RealtimeKit " +
                kitRefusal;
      break;
  }
  report_ += locked_ ? ", memory locked" : ", memory not locked";
}

std::string TrvRunPriority::AskRealtimeKit() {
  rlimit oldLimit{};
  getrlimit(RLIMIT_RTTIME, &oldLimit);
  rlimit bounded = oldLimit;
  if (bounded.rlim_max == RLIM_INFINITY ||
      bounded.rlim_max > static_cast<rlim_t>(kTrvRealtimeKitMaxRtTimeUs)) {
    bounded.rlim_max = kTrvRealtimeKitMaxRtTimeUs;
  }
  // Half the hard bound leaves the signal time to drop the priority before the kill.
  bounded.rlim_cur = bounded.rlim_max / 2;
  if (setrlimit(RLIMIT_RTTIME, &bounded) != 0) {
    return std::string("not asked (RLIMIT_RTTIME: ") + std::strerror(errno) + ")";
  }
  const long tid = syscall(SYS_gettid);
  raisedThread.store(tid);
  struct sigaction drop {};
  drop.sa_handler = DropOnCpuLimit;
  sigemptyset(&drop.sa_mask);
  sigaction(SIGXCPU, &drop, nullptr);

  std::string refusal = TrvAskRealtimeKit(getpid(), static_cast<pid_t>(tid), kPriority);
  if (refusal.empty() && !IsRealTime(sched_getscheduler(0))) {
    refusal = "answered yes, but the thread's scheduling did not change";
  }
  if (!refusal.empty()) {
    raisedThread.store(0);
    return "refused (" + refusal + ")";
  }
  return "";
}

TrvRunPriority::~TrvRunPriority() {
  if (source_ == Source::kOwn) {
    sched_param old{};
    old.sched_priority = oldPriority_;
    sched_setscheduler(0, oldPolicy_, &old);
  } else if (source_ == Source::kRealtimeKit) {
    // RealtimeKit has no call to give priority back; the thread may always lower its own,
    // keeping the reset-on-fork mark the daemon set, which it may not clear.
    raisedThread.store(0);
    sched_param old{};
    old.sched_priority = oldPriority_;
    sched_setscheduler(0, (oldPolicy_ & ~SCHED_RESET_ON_FORK) | SCHED_RESET_ON_FORK, &old);
  }
  if (locked_) munlockall();
}
