/*
 * Joins the pieces that tee_ hands to Add into whole lines, an unfinished end waiting in partial_,
 * and keeps those that start with an error or warning prefix.
 */
#include "numerics/warning_lines.h"

#include <utility>

namespace {

// "FATAL ERROR" lines of the engines count as errors.
bool IsWarning(const std::string& line) {
  return line.rfind("ERROR:", 0) == 0 || line.rfind("WARNING:", 0) == 0 ||
         line.rfind("FATAL ERROR", 0) == 0;
}

}  // namespace

TrvWarningLines::TrvWarningLines(std::function<void(const std::string& line)> onLine)
    : onLine_(std::move(onLine)), tee_([this](const std::string& text) { Add(text); }) {}

void TrvWarningLines::Add(const std::string& text) {
  partial_ += text;
  std::size_t end;
  while ((end = partial_.find('\n')) != std::string::npos) {
    const std::string line = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    if (!IsWarning(line)) continue;
    // Stored before the callback runs, so onLine already finds the line in Lines().
    lines_.push_back(line);
    if (onLine_) onLine_(line);
  }
}
