// Writing and reading numbers in every text and file form of Tarvik. Files must look the same
// and read back on every machine, so these always use the C locale ("0.02", never "0,02"),
// whatever setlocale() or std::locale::global() have made the process locale.
#pragma once

#include <string>

// Shortest of fixed and exponent notation with 6 significant digits, as printf "%g" or a
// default-configured output stream: "0.02", "9.99e+99", "1e-05", "-inf", "nan".
std::string TrvFormatDouble(double value);

// Appends TrvFormatDouble(value) to `out` without a temporary string (long tables).
void TrvAppendDouble(std::string& out, double value);

// The shortest text that reads back to the identical double ("0.02", "30", "0.1",
// "1.0000000000000002", "1e+100"): the form of every number written into a file, so that a
// saved experiment reloads to the same values. Same notation rules as above otherwise.
std::string TrvFormatRoundTrip(double value);
void TrvAppendRoundTrip(std::string& out, double value);

// The same with `significantDigits` (1..17) significant digits, as printf "%.<n>g";
// 17 digits read back to the identical double.
std::string TrvFormatDouble(double value, int significantDigits);

// atof-style: skips leading white space and reads the longest prefix that is a number
// (decimal, exponent of any width, "inf", "nan", hexadecimal); 0.0 when there is none.
double TrvParseDouble(const std::string& text);

// The same on a C string; `*end` (when not null) is set to the first character not read,
// which is `text` itself when no number was found.
double TrvParseDouble(const char* text, const char** end);

// The same on the characters [text, limit), which need not end in a zero byte (a number
// inside a long buffer); `*end` as above, never beyond limit.
double TrvParseDouble(const char* text, const char* limit, const char** end);

// True and `value` set when the whole text, after trimming white space, is one number.
bool TrvTryParseDouble(const std::string& text, double& value);

// atoi-style: optional white space and sign, then decimal digits; saturates at the range of
// long long; 0 when there are no digits.
long long TrvParseInteger(const std::string& text);
