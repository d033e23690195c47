// Real-time priority for a run: granted or refused, it is reported, and the process's own
// scheduling is back as it was afterwards.
#include "realtime/run_priority.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RunPriority, IsReportedAndDroppedBackAfterTheRun) {
  const int policy = sched_getscheduler(0);
  {
    TrvRunPriority priority(true);
    if (priority.IsSchedulingGranted()) {
      EXPECT_NE(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
      const bool own = priority.GetSource() == TrvRunPriority::Source::kOwn;
      EXPECT_EQ(
          priority.Report().rfind(own ? "real-time priority: own (SCHED_FIFO 10)"
                                      : "real-time priority: through RealtimeKit (SCHED_RR 10)",
                                  0),
          0u)
          << priority.Report();
    } else {
      EXPECT_EQ(priority.Report().rfind("real-time priority: not granted: ", 0), 0u);
    }
  }
  EXPECT_EQ(sched_getscheduler(0), policy);
}

TEST(RunPriority, WithoutPermissionTheRunGoesOnAtNormalPriority) {
  // In a child that gives up root (when it has it) and every real-time budget.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0) _exit(11);
    // Nor a RealtimeKit to ask: the system bus is one that does not exist.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tarvik-test-bus", 1);
    bool ok = true;
    {
      TrvRunPriority priority(true);
      ok = ok && !priority.IsSchedulingGranted();
      ok = ok && priority.Report().rfind("real-time priority: not granted: own refused (", 0) == 0;
      ok = ok && priority.Report().find("RealtimeKit refused (no system bus") != std::string::npos;
    }
    ok = ok && sched_getscheduler(0) == SCHED_OTHER;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RunPriority, NotAskedForChangesNothing) {
  const int policy = sched_getscheduler(0);
  TrvRunPriority priority(false);
  EXPECT_FALSE(priority.IsSchedulingGranted());
  EXPECT_FALSE(priority.IsMemoryLocked());
  EXPECT_EQ(priority.Report(), "real-time priority: not granted: not asked for");
  EXPECT_EQ(sched_getscheduler(0), policy);
}

}  // namespace
