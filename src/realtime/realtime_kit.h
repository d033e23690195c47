// Asks RealtimeKit, the system's real-time broker on the system D-Bus, to raise one thread of
// this process to round-robin real-time scheduling. It is how a normal user's program gets
// real-time priority: the daemon grants it by its own policy (an active desktop session, or a
// polkit rule) and watches that the thread cannot lock up the machine.
#pragma once

#include <sys/types.h>

#include <string>

// The largest RLIMIT_RTTIME (microseconds of real-time CPU without blocking) RealtimeKit accepts
// by default; a process asking must not allow itself more.
const long kTrvRealtimeKitMaxRtTimeUs = 200000;

// Asks for thread tid of process pid at priority (1..RealtimeKit's maximum, 20 by default).
// Empty when granted, otherwise why not ("no system bus: ...", the daemon's refusal).
std::string TrvAskRealtimeKit(pid_t pid, pid_t tid, int priority);
