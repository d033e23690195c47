/*
 * Holds one X connection in a function-local static and pins drivers by walking the loaded
 * libraries, so pinning affects only drivers already loaded when it is called.
 */
#include "common/x_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

bool HoldXDisplay() {
  setenv("LP_NUM_THREADS", "0", 0);
  static Display* held = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Once connected, later calls skip the loop; after a failure, each call retries for another 10
  // s.
  while (held == nullptr && std::chrono::steady_clock::now() < deadline) {
    held = XOpenDisplay(nullptr);
    if (held == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return held != nullptr;
}

void PinGraphicsDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
          // RTLD_NOLOAD loads nothing new; RTLD_NODELETE keeps the library mapped even after its
          // last dlclose.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // A nonzero value would end the walk early.
        return 0;
      },
      nullptr);
}
