/*
 * Checks how TrvMatrix is read from text such as "1 2; 3 4" and written back, and the string
 * helpers Split, Trim, GetBetween, GetBetweenLast, EraseBetween and TimeStamp. Most tests walk
 * through a table of inputs and expected results. The locale test changes the C and C++ locales of
 * the whole process and has to restore both, since other tests in the same process depend on them.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <vector>

#include "common/matrix_rows.h"
#include "common/required_tool.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/text.h"

namespace {

struct ParseCase {
  const char* text;
  bool ok;
  Rows values;
};

// The first row fixes the number of columns: later rows are cut or filled with zeros, and a word
// that is no number reads as 0. In these texts a semicolon makes the rules stricter, as each row
// then needs a space and a number. So "5" parses and "5;" does not, while "1 ;2 ;" does.
const ParseCase kParseCases[] = {
    {"1 0; 0 1;", true, {{1, 0}, {0, 1}}},
    {"1 0; 0 1", true, {{1, 0}, {0, 1}}},
    {"40 0; 40 1", true, {{40, 0}, {40, 1}}},
    {"1 2", true, {{1, 2}}},
    {" 3 4", true, {{3, 4}}},
    {"1   2", true, {{1, 2}}},
    {"5", true, {{5}}},
    {"-2.5e-3", true, {{-0.0025}}},
    {"abc", true, {{0}}},
    {"", true, {{0}}},
    {"1 ;2 ;", true, {{1}, {2}}},
    {"1 2; 3 4 5", true, {{1, 2}, {3, 4}}},
    {"1 2; 3", true, {{1, 2}, {3, 0}}},
    {"1.5e+099 x; 7 2", true, {{1.5e99, 0}, {7, 2}}},
    {"1; 2", false, {}},
    {"5;", false, {}},
    {"1 2;3", false, {}},
    {"1 2;  ;", false, {}},
    // A row of one space holds no number either, also after the last semicolon.
    {"1 2; ;", false, {}},
    {"1 0; 0 1; ", false, {}},
    {" ;", false, {}},
};

TEST(TrvMatrixFromString, Grammar) {
  for (const ParseCase& c : kParseCases) {
    TrvMatrix m(std::string(c.text));
    ASSERT_EQ(m.IsValid(), c.ok) << '"' << c.text << '"';
    if (c.ok)
      EXPECT_EQ(ToRows(m), c.values) << '"' << c.text << '"';
    else
      EXPECT_EQ(m.GetError(), "ERROR: Matrix Failed to Initialize from string");
  }
}

TEST(TrvMatrixFromString, CharPointerConstructorAndFailedReparse) {
  // A string literal selects the char pointer constructor, whose failure text differs from that of
  // the std::string one.
  TrvMatrix m("1 2; 3 4");
  EXPECT_EQ(ToRows(m), Rows({{1, 2}, {3, 4}}));
  // A failed parse leaves the matrix as it was.
  EXPECT_FALSE(m.FromString("1; 2"));
  EXPECT_TRUE(m.IsValid());
  EXPECT_EQ(ToRows(m), Rows({{1, 2}, {3, 4}}));
  TrvMatrix bad("7;");
  EXPECT_EQ(bad.GetError(), "ERROR: Matrix Failed to Initialize from char*");
  // The cast selects the same constructor for a null pointer, which must give an invalid matrix.
  TrvMatrix null(static_cast<const char*>(nullptr));
  EXPECT_FALSE(null.IsValid());
}

TEST(TrvMatrixFromString, RefusesMoreElementsThanTheLimit) {
  // 4097 numbers in the first row and 4097 rows: 16785409 elements, just above the limit,
  // in a text of a few kilobytes.
  std::string text;
  // The columns come from the first row and the rows from the semicolons, so about 20 KB of text
  // asks for a huge matrix. The limit has to apply to the product of both.
  for (int c = 0; c < 4097; ++c) text += "1 ";
  for (int r = 1; r < 4097; ++r) text += "; 1";
  TrvMatrix m(0, 0);
  TrvMessageCapture messages;
  EXPECT_FALSE(m.FromString(text));
  EXPECT_EQ(messages.Take(),
            "ERROR: Matrix text holds more than 16777216 elements [in TrvMatrix::FromString()]\n");
  EXPECT_EQ(TrvMatrix::kMaxElements, 16777216);
}

TEST(TrvMatrixFromString, TextFormsUseTheCLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the buffer it
  // returns.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  TRV_REQUIRE_OR_SKIP(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale");
  std::locale::global(std::locale("de_DE.UTF-8"));
  TrvMatrix m("0.02 1.5; 1234567 -0.5");
  EXPECT_EQ(ToRows(m), Rows({{0.02, 1.5}, {1234567, -0.5}}));
  EXPECT_EQ(m.ToString(), "0.02, 1.5\n1.23457e+06, -0.5\n\n");
  // Matlab files keep every digit: a script that reads them gets the program's doubles.
  EXPECT_EQ(m.ToMatlabString(), "[\n0.02 \t1.5\n1234567 \t-0.5\n];\n");
  // Setting a named global C++ locale also sets the C locale, so the saved C locale has to be
  // restored after it.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(TextHelpers, Split) {
  struct Case {
    const char* text;
    const char* delimiter;
    int found;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"abc", ";", 0, {}},
      {"a;b;c", ";", 2, {"a", "b", "c"}},
      {"a;b;", ";", 2, {"a", "b"}},
      {";a", ";", 1, {"a"}},
      // The search restarts one past the delimiter's end, so a delimiter right after another
      // stays in the next piece.
      {"a;;b", ";", 1, {"a", ";b"}},
      {"a;;;b", ";", 2, {"a", ";", "b"}},
      {"1::2::3", "::", 2, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    // Split appends to the vector and returns the number of delimiters it used, not of pieces.
    // Without a delimiter it appends nothing, not even the whole text, and an empty first or last
    // piece is dropped.
    std::vector<std::string> out = {"kept"};
    EXPECT_EQ(Split(c.text, c.delimiter, out), c.found) << c.text;
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << c.text;
  }
}

TEST(TextHelpers, TrimAndBetween) {
  // The second argument is a set of characters to strip from both ends; blanks inside the text
  // stay.
  EXPECT_EQ(Trim("  \tx y\t ", " \t"), "x y");
  EXPECT_EQ(Trim("   ", " "), "");
  EXPECT_EQ(Trim("abc", ""), "abc");

  const std::string text = "<a>one</a><a>two</a>";
  EXPECT_EQ(GetBetween(text, "<a>", "</a>"), "one");
  EXPECT_EQ(GetBetweenLast(text, "<a>", "</a>"), "two");
  EXPECT_EQ(GetBetween(text, "<b>", "</a>"), "");
  EXPECT_EQ(GetBetween(text, "<a>", "</b>"), "");
  // A closing marker in front of the opening one does not count, so the result is empty.
  EXPECT_EQ(GetBetween("]x[", "[", "]"), "");

  std::string erased = "keep<x>drop</x>tail<x>more</x>";
  // The markers go along with the text between them, and only the first pair is removed.
  EraseBetween(erased, "<x>", "</x>");
  EXPECT_EQ(erased, "keeptail<x>more</x>");
  std::string untouched = "a<x>b";
  EraseBetween(untouched, "<x>", "</x>");
  EXPECT_EQ(untouched, "a<x>b");
}

TEST(TextHelpers, TimeStampHasTheAsctimeLayout) {
  const std::string stamp = TimeStamp();
  // "Www Mmm dd hh:mm:ss yyyy\n\n"
  ASSERT_EQ(stamp.size(), 26u);
  // The usual 25 character asctime text already ends in a newline, and a second one follows. The
  // size is asserted first because substr throws when it starts past the end.
  EXPECT_EQ(stamp.substr(24), "\n\n");
  EXPECT_EQ(stamp[3], ' ');
  EXPECT_EQ(stamp[13], ':');
  EXPECT_EQ(stamp[16], ':');
}

}  // namespace
