#include "numerics/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <locale>

namespace {

struct FormatCase {
  double value;
  const char* text;
};

// The texts a default-configured stream (printf "%g") writes.
const FormatCase kFormatCases[] = {
    {0.02, "0.02"},
    {9.99e99, "9.99e+99"},
    {1.0, "1"},
    {-2.0, "-2"},
    {1e-5, "1e-05"},
    {123456.0, "123456"},
    {1234567.0, "1.23457e+06"},
    {0.0001, "0.0001"},
    {3.14159265358979, "3.14159"},
    {-1e300, "-1e+300"},
    {0.0, "0"},
    {-INFINITY, "-inf"},
    {INFINITY, "inf"},
    {NAN, "nan"},
    {100000.0, "100000"},
    {1e6, "1e+06"},
};

void ExpectCNumbers() {
  for (const FormatCase& c : kFormatCases) EXPECT_EQ(TrvFormatDouble(c.value), c.text) << c.text;
  EXPECT_EQ(TrvFormatDouble(0.1, 17), "0.10000000000000001");
  EXPECT_DOUBLE_EQ(TrvParseDouble("0.02"), 0.02);
  EXPECT_DOUBLE_EQ(TrvParseDouble("  -1.5e+099xyz"), -1.5e99);
  double value = 0.0;
  EXPECT_TRUE(TrvTryParseDouble(" 2.5 ", value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  // A comma is not a decimal separator in any file.
  EXPECT_FALSE(TrvTryParseDouble("2,5", value));
  EXPECT_DOUBLE_EQ(TrvParseDouble("2,5"), 2.0);
}

TEST(NumberFormat, WritesLikePercentG) {
  ExpectCNumbers();
}

TEST(NumberFormat, StaysInCLocaleUnderCommaDecimalLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 missing";
  std::locale::global(std::locale("de_DE.UTF-8"));
  // Proves the locale really is comma-decimal, so the checks below mean something.
  char probe[32];
  std::snprintf(probe, sizeof(probe), "%g", 0.5);
  EXPECT_STREQ(probe, "0,5");

  ExpectCNumbers();
  EXPECT_EQ(TrvFormatDouble(1234567.0, 10), "1234567");

  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(NumberFormat, SeventeenDigitsReadBackExactly) {
  const double values[] = {0.1, 1.0 / 3.0, -2.718281828459045e-200, 6.02214076e23, 5e-324};
  for (double v : values) EXPECT_EQ(TrvParseDouble(TrvFormatDouble(v, 17)), v);
}

TEST(NumberFormat, ParsePrefixLikeAtof) {
  struct Case {
    const char* text;
    double value;
    int consumed;
  };
  const Case cases[] = {
      {"", 0.0, 0},   {"abc", 0.0, 0},   {"  7", 7.0, 3},           {"+4.5e1;", 45.0, 6},
      {"1e", 1.0, 1}, {"-.5 ", -0.5, 3}, {"9.99e+099", 9.99e99, 9}, {"1e400", HUGE_VAL, 5},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(TrvParseDouble(c.text, &end), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  double value = 0.0;
  EXPECT_FALSE(TrvTryParseDouble("", value));
  EXPECT_FALSE(TrvTryParseDouble("1 2", value));
  EXPECT_TRUE(TrvTryParseDouble("-inf", value));
  EXPECT_TRUE(std::isinf(value));
}

TEST(NumberFormat, ParseIntegerSaturates) {
  struct Case {
    const char* text;
    long long value;
  };
  const Case cases[] = {
      {"42", 42},
      {"  -17abc", -17},
      {"+3", 3},
      {"x1", 0},
      {"", 0},
      {"2.9", 2},
      {"99999999999999999999", LLONG_MAX},
      {"-99999999999999999999", LLONG_MIN},
      {"-9223372036854775808", LLONG_MIN},
      {"9223372036854775807", LLONG_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(TrvParseInteger(c.text), c.value) << c.text;
}

}  // namespace
