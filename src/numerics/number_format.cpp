#include "numerics/number_format.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace {

// One C locale object for the whole process; strtod_l never consults the global locale.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The C locale's white space, without a call per character (long tables are read through it).
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string TrvFormatDouble(double value) {
  return TrvFormatDouble(value, 6);
}

void TrvAppendDouble(std::string& out, double value) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
  if (result.ec != std::errc()) {
    out += "nan";
    return;
  }
  out.append(buffer, result.ptr);
}

void TrvAppendRoundTrip(std::string& out, double value) {
  // Without a precision to_chars gives the shortest form that parses back exactly.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (result.ec != std::errc()) {
    out += "nan";
    return;
  }
  out.append(buffer, result.ptr);
}

std::string TrvFormatRoundTrip(double value) {
  std::string text;
  TrvAppendRoundTrip(text, value);
  return text;
}

std::string TrvFormatDouble(double value, int significantDigits) {
  if (significantDigits < 1) significantDigits = 1;
  if (significantDigits > 17) significantDigits = 17;
  // to_chars is locale-independent and gives exactly the printf "%.<n>g" text.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general,
                              significantDigits);
  if (result.ec != std::errc()) return "nan";
  return std::string(buffer, result.ptr);
}

double TrvParseDouble(const char* text, const char** end) {
  if (text == nullptr) {
    if (end != nullptr) *end = text;
    return 0.0;
  }
  // from_chars is several times faster than strtod and is right for the plain decimal numbers
  // of every file; signs written as '+', hexadecimal and out-of-range values go to strtod_l.
  const char* start = text;
  while (IsSpace(*start)) ++start;
  if (*start != '+') {
    const char* last = start;
    while (*last != '\0' && !IsSpace(*last)) ++last;
    double value = 0.0;
    const auto result = std::from_chars(start, last, value, std::chars_format::general);
    if (result.ec == std::errc() && *result.ptr != 'x' && *result.ptr != 'X') {
      if (end != nullptr) *end = result.ptr;
      return value;
    }
  }
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, CLocale());
  if (end != nullptr) *end = stop;
  return value;
}

double TrvParseDouble(const char* text, const char* limit, const char** end) {
  const char* start = text;
  while (start < limit && IsSpace(*start)) ++start;
  const char* last = start;
  while (last < limit && *last != '\0' && !IsSpace(*last)) ++last;
  if (start < last && *start != '+') {
    double value = 0.0;
    const auto result = std::from_chars(start, last, value, std::chars_format::general);
    if (result.ec == std::errc() &&
        (result.ptr == last || (*result.ptr != 'x' && *result.ptr != 'X'))) {
      if (end != nullptr) *end = result.ptr;
      return value;
    }
  }
  // The rare forms from_chars leaves to strtod, on a terminated copy of the one token.
  const std::string token(start, last);
  char* stop = nullptr;
  const double value = strtod_l(token.c_str(), &stop, CLocale());
  if (end != nullptr) *end = stop == token.c_str() ? text : start + (stop - token.c_str());
  return value;
}

double TrvParseDouble(const std::string& text) {
  return TrvParseDouble(text.c_str(), nullptr);
}

bool TrvTryParseDouble(const std::string& text, double& value) {
  std::size_t first = 0;
  while (first < text.size() && IsSpace(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && IsSpace(text[last - 1])) --last;
  if (first == last) return false;
  const std::string core = text.substr(first, last - first);
  const char* end = nullptr;
  double parsed = TrvParseDouble(core.c_str(), &end);
  if (end != core.c_str() + core.size()) return false;
  value = parsed;
  return true;
}

long long TrvParseInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate toward the sign's side so that LLONG_MIN itself is reachable.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    if (negative) {
      if (value < (LLONG_MIN + digit) / 10) return LLONG_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (LLONG_MAX - digit) / 10) return LLONG_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}
