// Asks the operating system to favour the tracking loop while a run lasts: real-time
// scheduling (at a modest priority, above every ordinary process, below the kernel's own
// real-time threads) for the thread that runs the loop, and the process's memory locked, so
// that a busy machine neither preempts the loop nor pages out what it touches. A process that
// may not raise its own priority (a normal user without an rtprio limit) asks RealtimeKit for
// it. Both are dropped back when the object goes. Neither is needed for a run: refused
// requests are only reported.
#pragma once

#include <string>

class TrvRunPriority {
 public:
  // The real-time priority asked for (1..99; RealtimeKit grants up to 20 by default): low, as
  // the loop needs to beat ordinary processes, not the kernel's interrupt threads.
  static const int kPriority = 10;

  enum class Source { kNone, kOwn, kRealtimeKit };

  // Asks for both for the calling thread when wanted; otherwise changes nothing and says so.
  explicit TrvRunPriority(bool wanted);
  // Restores the calling thread's scheduling as it was before, and unlocks.
  ~TrvRunPriority();
  TrvRunPriority(const TrvRunPriority&) = delete;
  TrvRunPriority& operator=(const TrvRunPriority&) = delete;

  bool IsSchedulingGranted() const { return source_ != Source::kNone; }
  Source GetSource() const { return source_; }
  bool IsMemoryLocked() const { return locked_; }
  // One line: "real-time priority: own (SCHED_FIFO 10), memory locked", "real-time priority:
  // through RealtimeKit (SCHED_RR 10), memory not locked" or "real-time priority: not
  // granted: <reason>, memory not locked".
  const std::string& Report() const { return report_; }

 private:
  // RealtimeKit for the calling thread; empty when granted, else why not.
  std::string AskRealtimeKit();

  Source source_ = Source::kNone;
  bool locked_ = false;
  int oldPolicy_ = 0;
  int oldPriority_ = 0;
  std::string report_;
};
