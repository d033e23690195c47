#include "numerics/safe_file_name.h"

#include <cstring>

std::string TrvSafeFileName(const std::string& text) {
  static const char kAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_.";
  std::string safe = text;
  for (char& c : safe) {
    // strchr would find the terminating zero for a zero byte.
    if (c == '\0' || std::strchr(kAllowed, c) == nullptr) c = '_';
  }
  return safe;
}
