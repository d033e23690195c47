/*
 * Cuts text by plain substring searches and stamps the local time. Split merely collects what
 * SplitEach visits, and the two GetBetween forms share one bounds check, differing in the end they
 * search from. The open and close markers are looked up independently, so a close found too early
 * gives an empty result, not a search for a later one.
 */
#include "numerics/text.h"

#include <ctime>

int SplitEach(const std::string& text, const std::string& delimiter,
              const std::function<void(const std::string&)>& visit) {
  std::size_t p = text.find(delimiter);
  if (p == std::string::npos) return 0;
  int found = 0;
  std::size_t start = 0;
  while (p != std::string::npos) {
    ++found;
    if (p > start) visit(text.substr(start, p - start));
    start = p + delimiter.size();
    // "a;;b" cut at ";" therefore yields "a" and ";b" and returns 1. A start past the end of the
    // text finds nothing and ends the loop.
    p = text.find(delimiter, start + 1);
  }
  if (start < text.size()) visit(text.substr(start));
  return found;
}

int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& out) {
  return SplitEach(text, delimiter, [&out](const std::string& piece) { out.push_back(piece); });
}

std::string Trim(const std::string& text, const std::string& characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string::npos) return std::string();
  // No check is needed here: first has shown that a character to keep exists.
  const std::size_t last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

namespace {
std::string Between(const std::string& text, std::size_t open, std::size_t openLength,
                    std::size_t close) {
  if (open == std::string::npos || close == std::string::npos) return std::string();
  const std::size_t start = open + openLength;
  // Without this test the unsigned length would wrap round and substr would return the rest of the
  // text.
  if (close < start) return std::string();
  return text.substr(start, close - start);
}
}  // namespace

std::string GetBetween(const std::string& text, const std::string& open, const std::string& close) {
  return Between(text, text.find(open), open.size(), text.find(close));
}

std::string GetBetweenLast(const std::string& text, const std::string& open,
                           const std::string& close) {
  return Between(text, text.rfind(open), open.size(), text.rfind(close));
}

void EraseBetween(std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  const std::size_t end = text.find(close);
  if (start == std::string::npos || end == std::string::npos) return;
  const std::size_t stop = end + close.size();
  if (stop <= start) return;
  text.erase(start, stop - start);
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The _r calls fill local storage, so threads do not share a static buffer; asctime_r needs room
  // for at least 26 characters.
  localtime_r(&now, &local);
  char buffer[64];
  if (asctime_r(&local, buffer) == nullptr) return "\n";
  return std::string(buffer) + "\n";
}
