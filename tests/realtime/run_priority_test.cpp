// Real-time priority for a run: granted or refused, it is reported, and the process's own
// scheduling is back as it was afterwards.
#include "realtime/run_priority.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RunPriority, IsReportedAndDroppedBackAfterTheRun) {
  const int policy = sched_getscheduler(0);
  {
    TrvRunPriority priority(true);
    if (priority.IsSchedulingGranted()) {
      EXPECT_EQ(sched_getscheduler(0), SCHED_FIFO);
      EXPECT_EQ(priority.Report().rfind("priority: real-time (SCHED_FIFO 10)", 0), 0u);
    } else {
      EXPECT_EQ(priority.Report().rfind("priority: normal (real-time scheduling refused: ", 0), 0u);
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
    bool ok = true;
    {
      TrvRunPriority priority(true);
      ok = ok && !priority.IsSchedulingGranted();
      ok =
          ok && priority.Report().rfind("priority: normal (real-time scheduling refused: ", 0) == 0;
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
  EXPECT_EQ(priority.Report(), "priority: normal (not asked for)");
  EXPECT_EQ(sched_getscheduler(0), policy);
}

}  // namespace
