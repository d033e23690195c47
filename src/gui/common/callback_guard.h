// GTK calls handlers through C frames, which an exception must never cross: every handler runs
// its body through TrvGuard, which reports anything thrown as an error line and goes on.
#pragma once

#include <exception>

// Posts "ERROR: <what> [in <place>]" on the message channel; never throws.
void TrvReportEscapedFailure(const char* place, const char* what) noexcept;

template <typename Body>
void TrvGuard(const char* place, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    TrvReportEscapedFailure(place, error.what());
  } catch (...) {
    TrvReportEscapedFailure(place, "unknown failure");
  }
}
