// GTK calls handlers through C frames, which an exception must never cross: every handler runs
// its body through TrvGuard, which reports anything thrown as an error line and goes on.
#pragma once

#include <exception>
#include <iostream>

template <typename Body>
void TrvGuard(const char* place, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    std::cout << "ERROR: " << error.what() << " [in " << place << "]" << std::endl;
  } catch (...) {
    std::cout << "ERROR: unknown failure [in " << place << "]" << std::endl;
  }
}
