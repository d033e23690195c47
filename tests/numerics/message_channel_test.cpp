/*
 * Checks the channel that carries program messages to a replaceable sink. A TrvMessage statement
 * collects its parts and posts them as one message when it ends, and TrvPostMessage posts a text
 * directly. Guards, captures and TrvWarningLines put their own sink in place while they live, so
 * they must end in reverse order of creation, as nested blocks ensure.
 */
#include "numerics/message_channel.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "numerics/warning_lines.h"

namespace {

// A locale whose numbers would read "1.234,5": messages must not pick it up.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(MessageChannel, GuardsNestAndEachRestoresTheSinkItReplaced) {
  std::vector<std::string> outer, inner;
  {
    TrvMessageGuard first([&](const std::string& text) { outer.push_back(text); });
    TrvMessage() << "a";
    {
      TrvMessageGuard second([&](const std::string& text) { inner.push_back(text); });
      TrvMessage() << "b";
      {
        // An empty sink discards messages, and "c" reaches the inner sink again once this guard is
        // gone.
        const TrvMessageGuard silent{TrvMessageSink()};
        TrvMessage() << "dropped";
      }
      TrvMessage() << "c";
    }
    TrvMessage() << "d";
    {
      TrvMessageCapture capture;
      TrvMessage() << "e";
      EXPECT_EQ(capture.Take(), "e");
      TrvMessage() << "f";
      EXPECT_EQ(capture.Text(), "f");
    }
    TrvMessage() << "g";
  }
  EXPECT_EQ(outer, (std::vector<std::string>{"a", "d", "g"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"b", "c"}));
}

TEST(MessageChannel, OneStatementIsOneMessageWrittenAsStandardOutputWouldWriteIt) {
  // The locale owns the facet and deletes it. With it an ordinary new stream would write 12.345
  // and 0,02.
  const std::locale saved = std::locale::global(std::locale(std::locale(), new CommaDecimals));
  std::vector<std::string> posted;
  {
    TrvMessageGuard guard([&](const std::string& text) { posted.push_back(text); });
    TrvMessage() << "rows: " << 12345 << ", dt " << 0.02 << ", " << 1e6 << std::endl;
    TrvMessage();  // nothing written, nothing posted
    TrvPostMessage("as is");
  }
  std::locale::global(saved);
  EXPECT_EQ(posted, (std::vector<std::string>{"rows: 12345, dt 0.02, 1e+06\n", "as is"}));
}

namespace {

TEST(WarningLines, PicksErrorsAndWarningsWhileTheSinkBeforeGetsEveryLine) {
  TrvMessageCapture everything;
  std::vector<std::string> seen;
  {
    TrvWarningLines warnings([&seen](const std::string& line) { seen.push_back(line); });
    // Lines are put together across messages, so these two calls give one warning.
    TrvPostMessage("WARNING: in two ");
    TrvPostMessage("parts\nprogress\nERROR: one\nFATAL ERROR 1: two\n  WARNING: indented\n");
    TrvPostMessage("WARNING: not ended yet");
    // The indented line does not count, nor does the last one, which has no newline yet. Both
    // still reach the sink before.
    EXPECT_EQ(warnings.Lines(), (std::vector<std::string>{"WARNING: in two parts", "ERROR: one",
                                                          "FATAL ERROR 1: two"}));
  }
  EXPECT_EQ(seen.size(), 3u);
  // Gone with its object: the sink before is back alone.
  TrvPostMessage("WARNING: after\n");
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(everything.Take(),
            "WARNING: in two parts\nprogress\nERROR: one\nFATAL ERROR 1: two\n  WARNING: "
            "indented\nWARNING: not ended yetWARNING: after\n");
}

}  // namespace
