/*
 * Retries the connection every 50 ms until it succeeds or time runs out, and keeps it in a static
 * that later calls find already open.
 */
#include "realtime/support/x_display.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool HoldXDisplay() {
  setenv("LP_NUM_THREADS", "0", 0);
  static Display* held = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (held == nullptr && std::chrono::steady_clock::now() < deadline) {
    held = XOpenDisplay(nullptr);
    if (held == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return held != nullptr;
}
