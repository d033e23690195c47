// Damaged and hostile experiment and transfer-function files: each one loads what it can or is
// refused with its code and message, and whatever loads can be saved and read back unchanged.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/support/experiment_samples.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"

namespace {

struct Span {
  std::size_t begin, length;
};

// Every number of a saved experiment: the plain items and the table headers and elements.
// A number starts a line or follows a tag and runs to the line end.
std::vector<Span> NumberSpans(const std::string& text) {
  std::vector<Span> spans;
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    std::size_t begin = line;
    while (begin < end && text[begin] == '<') begin = text.find('>', begin) + 1;
    double value = 0.0;
    if (begin < end && TrvTryParseDouble(text.substr(begin, end - begin), value))
      spans.push_back({begin, end - begin});
    line = end + 1;
  }
  return spans;
}

TEST(ExperimentRobustness, EveryNumberReplacedByAnExtremeValueLoadsAndSavesStably) {
  TrvExperimentSettings source;
  FillWithNonDefaults(source, 4);
  const std::string text = source.ToString();
  const std::vector<Span> spans = NumberSpans(text);
  // Plain items of all five sections, three table headers per table, and the elements.
  ASSERT_GT(spans.size(), 150u);

  // A load builds every section anew, so two experiments serve every case.
  TrvExperimentSettings loaded;
  TrvExperimentSettings reloaded;
  const char* values[] = {"nan", "inf", "-1e308", "1e20"};
  for (const char* value : values) {
    for (const Span& span : spans) {
      std::string damaged = text;
      damaged.replace(span.begin, span.length, value);
      SCOPED_TRACE(std::string(value) + " in place of '" + text.substr(span.begin, span.length) +
                   "' at byte " + std::to_string(span.begin));
      TrvMessageCapture messages;
      const int code = loaded.LoadFromString(damaged);
      messages.Take();
      ASSERT_EQ(code, TrvExperimentSettings::kLoaded);
      EXPECT_GE(loaded.GetGeneralSettings()->GetSampleCount(), 0);
      const std::string summary = loaded.Summary();

      // A second save must not lose what the first load kept.
      const std::string saved = loaded.ToString();
      messages.Take();
      ASSERT_EQ(reloaded.LoadFromString(saved), TrvExperimentSettings::kLoaded);
      messages.Take();
      EXPECT_EQ(reloaded.ToString(), saved);
      EXPECT_EQ(reloaded.Summary(), summary);
    }
  }
}

// Table headers that claim far more than the file holds: 2 GB of elements, sizes past int,
// a size glued to other characters. The experiment keeps its default table and says why; the
// .tf reader refuses what is above its limit.
TEST(ExperimentRobustness, HugeTableHeadersAreRefusedWithTheirMessage) {
  struct Case {
    const char* what;
    const char* header;  // rows, cols, count lines of the byte form
    bool aboveLimit;     // refused by the byte-form reader too
  };
  const Case cases[] = {
      {"2 GB of doubles", "268435456\n1\n268435456\n", true},
      {"2^31 rows", "2147483648\n1\n2147483648\n", true},
      {"product past int", "46341\n46341\n2147488281\n", true},
      {"rows past long long", "99999999999999999999999\n13\n1\n", true},
      {"row count glued to other characters", "4000x\n4000\n1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentSettings source;
    FillWithNonDefaults(source, 4);
    std::string text = source.ToString();
    const std::string raw = "<MAT>4\n13\n52\n";
    const std::size_t at = text.find(raw);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, raw.size(), std::string("<MAT>") + c.header);

    TrvExperimentSettings loaded;
    TrvMessageCapture messages;
    EXPECT_EQ(loaded.LoadFromString(text), TrvExperimentSettings::kLoaded);
    const std::string console = messages.Take();
    EXPECT_NE(console.find("ERROR"), std::string::npos) << console;
    EXPECT_EQ(loaded.GetOutputSettings()->GetRawData(), nullptr);
    EXPECT_EQ(loaded.GetOutputSettings()->GetStepResultCount(), 5);

    if (!c.aboveLimit) continue;
    std::string bytes = std::string(c.header) + "9.99e+99\n1\n2\n3\n";
    messages.Take();
    TrvMatrix* tf = TrvMatrix::FromBytes(bytes.data(), static_cast<long long>(bytes.size()));
    const std::string message = messages.Take();
    ASSERT_NE(tf, nullptr);
    EXPECT_FALSE(tf->IsValid());
    EXPECT_NE(message.find("[in TrvMatrix::FromBytes()]"), std::string::npos) << message;
    TrvMatrix::Dispose(tf);
  }
}

// Sizes are read as integers are typed: "1e300" rows is one row, not an overflowing cast.
TEST(ExperimentRobustness, SizeInExponentFormIsReadAsItsIntegerPart) {
  const std::string bytes = "1e300\n2\n2\n9.99e+99\n5\n6\n";
  TrvMatrix* tf = TrvMatrix::FromBytes(bytes.data(), static_cast<long long>(bytes.size()));
  ASSERT_TRUE(tf->IsValid());
  EXPECT_EQ(tf->Rows(), 1);
  EXPECT_EQ(tf->Cols(), 2);
  EXPECT_EQ(tf->At(0, 1), 6.0);
  TrvMatrix::Dispose(tf);
}

// Random bytes as an experiment file and as a transfer-function file, read from disk.
TEST(ExperimentRobustness, FilesOfRandomBytesAreRefusedOrLoadTheirDefaults) {
  ScratchFolder folder;
  std::mt19937 random(97);
  struct Case {
    const char* what;
    std::string prefix;
    int code;
  };
  const Case cases[] = {
      {"random bytes", "", TrvExperimentSettings::kNotAnExperiment},
      {"random bytes after the version word", "VERSION\n", TrvExperimentSettings::kLoaded},
      {"random bytes after section tags", "VERSION 1 0.21\n<GS><SS><FFS><MAT>",
       TrvExperimentSettings::kLoaded},
  };
  const TrvExperimentSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.prefix;
    for (int i = 0; i < 65536; ++i) bytes += static_cast<char>(random() & 0xff);
    if (c.prefix.empty() && bytes.compare(0, 7, "VERSION") == 0) bytes[0] = 'x';
    const std::string path = folder.File("random.trv");
    WriteWholeFile(path, bytes);

    TrvExperimentSettings loaded;
    TrvMessageCapture messages;
    EXPECT_EQ(loaded.LoadFromFile(path), c.code);
    const std::string console = messages.Take();
    EXPECT_NE(console.find("length of file: " + std::to_string(bytes.size())), std::string::npos);
    if (c.code != TrvExperimentSettings::kLoaded) {
      EXPECT_EQ(loaded.ToString(), defaults.ToString());
    }
    const std::string saved = loaded.ToString();
    TrvExperimentSettings reloaded;
    messages.Take();
    EXPECT_EQ(reloaded.LoadFromString(saved), TrvExperimentSettings::kLoaded);
    messages.Take();
    EXPECT_EQ(reloaded.ToString(), saved);

    const std::string tfPath = folder.File("random.tf");
    WriteWholeFile(tfPath, bytes);
    messages.Take();
    TrvMatrix* tf = TrvMatrix::FromFile(tfPath);
    const std::string tfConsole = messages.Take();
    ASSERT_NE(tf, nullptr);
    EXPECT_NE(tfConsole.find("length of file: " + std::to_string(bytes.size())), std::string::npos);
    TrvMatrix::Dispose(tf);
  }
}

}  // namespace
