// Asks the operating system to favour the tracking loop while a run lasts: real-time
// scheduling (first-in-first-out at a modest priority, above every ordinary process, below
// the kernel's own real-time threads) and the process's memory locked, so that a busy
// machine neither preempts the loop nor pages out what it touches. Both are dropped back when
// the object goes. Neither is needed for a run: refused requests are only reported.
#pragma once

#include <string>

class TrvRunPriority {
 public:
  // The real-time priority asked for: low, as the loop needs to beat ordinary processes, not
  // the kernel's interrupt threads.
  static const int kPriority = 10;

  // Asks for both when wanted; otherwise changes nothing and reports so.
  explicit TrvRunPriority(bool wanted);
  // Restores the scheduling policy and priority that were in force before, and unlocks.
  ~TrvRunPriority();
  TrvRunPriority(const TrvRunPriority&) = delete;
  TrvRunPriority& operator=(const TrvRunPriority&) = delete;

  bool IsSchedulingGranted() const { return scheduling_; }
  bool IsMemoryLocked() const { return locked_; }
  // One line: "priority: real-time (SCHED_FIFO 10), memory locked", or "priority: normal
  // (real-time scheduling refused: <reason>)", or "priority: normal (not asked for)".
  const std::string& Report() const { return report_; }

 private:
  bool scheduling_ = false;
  bool locked_ = false;
  int oldPolicy_ = 0;
  int oldPriority_ = 0;
  std::string report_;
};
