/*
 * Checks that numbers are written and read the same way whatever locale the process uses.
 * TrvFormatDouble writes a chosen number of significant digits, TrvFormatRoundTrip the shortest
 * text that reads back exactly, and the parsers are compared with fixed tables and with strtod.
 * One test switches the process to a comma-decimal locale and restores it at its end, which the
 * strtod comparison depends on.
 */
#include "numerics/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <random>
#include <string>

#include "common/required_tool.h"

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

// Two tests call this, one in the default locale and one in a comma-decimal locale, so both must
// produce identical texts.
void ExpectCNumbers() {
  for (const FormatCase& c : kFormatCases) EXPECT_EQ(TrvFormatDouble(c.value), c.text) << c.text;
  EXPECT_EQ(TrvFormatDouble(0.1, 17), "0.10000000000000001");
  EXPECT_DOUBLE_EQ(TrvParseDouble("0.02"), 0.02);
  EXPECT_DOUBLE_EQ(TrvParseDouble("  -1.5e+099xyz"), -1.5e99);
  double value = 0.0;
  // TrvTryParseDouble allows blanks around the number but nothing else, while TrvParseDouble reads
  // as far as it can and ignores the rest. That is why "2,5" is refused by the first and gives 2
  // with the second.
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
  // Copied because the next setlocale call may overwrite the returned buffer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  TRV_REQUIRE_OR_SKIP(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale");
  std::locale::global(std::locale("de_DE.UTF-8"));
  // Proves the locale really is comma-decimal, so the checks below mean something.
  char probe[32];
  std::snprintf(probe, sizeof(probe), "%g", 0.5);
  EXPECT_STREQ(probe, "0,5");

  ExpectCNumbers();
  // With ten digits the number needs no exponent, and the locale's grouping dots must not appear
  // in it.
  EXPECT_EQ(TrvFormatDouble(1234567.0, 10), "1234567");

  // This call also sets the C locale, so the saved one is restored after it.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(NumberFormat, SeventeenDigitsReadBackExactly) {
  // Seventeen significant digits are enough to identify each double, down to 5e-324, the smallest
  // one above zero.
  const double values[] = {0.1, 1.0 / 3.0, -2.718281828459045e-200, 6.02214076e23, 5e-324};
  for (double v : values) EXPECT_EQ(TrvParseDouble(TrvFormatDouble(v, 17)), v);
}

// Files hold the shortest text that reads back to the same double: short values look as
// they always did, others keep every bit.
TEST(NumberFormat, RoundTripFormIsShortestAndExact) {
  const FormatCase cases[] = {
      {0.02, "0.02"},
      {30.0, "30"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1.0 + 2.220446049250313e-16, "1.0000000000000002"},
      {9.99e99, "9.99e+99"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
      {INFINITY, "inf"},
      {NAN, "nan"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(TrvFormatRoundTrip(c.value), c.text) << c.text;
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 bits(7);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t word = bits();
    double v = 0.0;
    // Copying random bits into a double reaches the whole range of exponents, very small and very
    // large ones included, which evenly spread values would hardly do.
    std::memcpy(&v, &word, sizeof(v));
    // Infinities and NaN are skipped; NaN would fail the comparison because it is not equal to
    // itself.
    if (!std::isfinite(v)) continue;
    const std::string text = TrvFormatRoundTrip(v);
    EXPECT_EQ(TrvParseDouble(text), v) << text;
    EXPECT_LE(text.size(), TrvFormatDouble(v, 17).size()) << text;
  }
}

TEST(NumberFormat, ParsePrefixLikeAtof) {
  struct Case {
    const char* text;
    double value;
    int consumed;
  };
  // The count includes leading blanks, so "  7" uses 3 characters. An exponent without digits is
  // left unread, hence 1 for "1e", and a text without a number uses none. Numbers out of range are
  // still consumed completely and give an infinity or zero.
  const Case cases[] = {
      {"", 0.0, 0},
      {"abc", 0.0, 0},
      {"  7", 7.0, 3},
      {"+4.5e1;", 45.0, 6},
      {"1e", 1.0, 1},
      {"-.5 ", -0.5, 3},
      {"9.99e+099", 9.99e99, 9},
      {"1e400", HUGE_VAL, 5},
      {"-1e400", -HUGE_VAL, 6},
      {"1e-400", 0.0, 6},
      {"0x10", 16.0, 4},
      {"-0x1p3z", -8.0, 6},
      {"+-1", 0.0, 0},
      {"-", 0.0, 0},
      {"\t-infinity", -INFINITY, 10},
      {"2.5e+3x", 2500.0, 6},
      {"4.9e-324", 4.9e-324, 8},
      {"1.797693134862315708e308", 1.797693134862315708e308, 24},
      {"nan", NAN, 3},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    const double value = TrvParseDouble(c.text, &end);
    // NaN differs from itself, so it needs its own check.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(value)) << c.text;
    else
      EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  double value = 0.0;
  EXPECT_FALSE(TrvTryParseDouble("", value));
  EXPECT_FALSE(TrvTryParseDouble("1 2", value));
  EXPECT_TRUE(TrvTryParseDouble("-inf", value));
  EXPECT_TRUE(std::isinf(value));
}

TEST(NumberFormat, ParseAgreesWithStrtodInTheCLocale) {
  // Texts built from the characters numbers are made of, in every order.
  const char alphabet[] = "0123456789.eE+-xXpaifnINF \t;,";
  std::mt19937 random(7u);
  std::uniform_int_distribution<int> length(0, 12);
  // Both bounds are inclusive and the array ends in a zero byte, so the last usable index is
  // sizeof - 2.
  std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 2);
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
    char* stop = nullptr;
    // strtod follows the C locale of the process, so it is a valid reference only while the
    // decimal separator is a point.
    const double expected = std::strtod(text.c_str(), &stop);
    const char* end = nullptr;
    const double value = TrvParseDouble(text.c_str(), &end);
    // The end pointers must agree too: for a text without a number both parsers give 0, and only
    // the position shows that nothing was read.
    ASSERT_EQ(end, stop) << '"' << text << '"';
    if (std::isnan(expected))
      ASSERT_TRUE(std::isnan(value)) << '"' << text << '"';
    else
      ASSERT_EQ(value, expected) << '"' << text << '"';
  }
}

TEST(NumberFormat, ParseIntegerSaturates) {
  struct Case {
    const char* text;
    long long value;
  };
  // Reading stops at the first character that is no digit, so "2.9" gives 2, and a text without
  // leading digits gives 0. Values beyond the range of long long stop at its nearest end instead
  // of wrapping.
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
