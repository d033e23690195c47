/*
 * Pins down the text form of an experiment and how it behaves on disk. Most tests build a
 * TrvExperimentSettings, take its ToString text, edit that text with Replace, load it with
 * LoadFromString and compare the new ToString or single fields, so text equality stands in for
 * comparing whole objects. In the return codes checked here, 1 means loaded, 0 nothing to read, 2
 * another format and -1 a failed save. Tests that change the locale, the current folder or the
 * file size limit keep their results in locals and undo the change before comparing them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "common/file_size_limit.h"
#include "common/required_tool.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "experiment/support/experiment_samples.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/text_sink.h"

namespace {

// Gives a table as it stands in a section: rows, columns, cell count, the constant 9.99e+99, then
// the cells row by row. The first number follows the tag directly. The pointer is dereferenced, so
// a table that may be absent must not be passed.
std::string Block(const TrvMatrix* m) {
  return "<MAT>" + m->ToByteString() + "<NMAT>\n";
}

// Changes the first match and no later one, so `from` has to be long enough to hit the intended
// place. The result goes out through the reference because ASSERT_NE needs a void function. A
// failed assertion leaves this helper but not the calling test, which then goes on with the text
// unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The span of one section, tags included, with its line end.
std::string Section(const std::string& file, const std::string& tag) {
  // The leading "<" keeps a search for "<SS>" from stopping inside "<NSS>". Both tags must be in
  // the text: without the opening one, substr throws std::out_of_range.
  std::size_t begin = file.find("<" + tag + ">");
  std::string close = "<N" + tag + ">\n";
  std::size_t end = file.find(close);
  return file.substr(begin, end + close.size() - begin);
}

TEST(ExperimentFile, DefaultExperimentIsWrittenInTheFileLayout) {
  TrvExperimentSettings e;
  const std::string system = Block(e.GetSystemSettings()->GetHorizontalSystem());
  const std::string filter = Block(e.GetInputSettings()->GetMouseFilter());
  // Two rows, two columns, 2 * 2 = 4 cells, then the rows (1, 0) and (0, 1). The mouse filter
  // differs in its first column, which holds 40 in both rows.
  EXPECT_EQ(system, "<MAT>2\n2\n4\n9.99e+99\n1\n0\n0\n1\n<NMAT>\n");
  EXPECT_EQ(filter, "<MAT>2\n2\n4\n9.99e+99\n40\n0\n40\n1\n<NMAT>\n");

  const TrvForcingFunctionSettings* f = e.GetForcingFunctionSettings();
  // One column per axis and one row per multiple: 10 * 3 = 30 cells. The inner loop runs over the
  // axes because cells are written row by row.
  std::string multiples = "<MAT>10\n3\n30\n9.99e+99\n";
  for (int r = 0; r < 10; ++r) {
    for (int a = 0; a < 3; ++a) multiples += std::to_string(int(f->GetMultiples(a)->Get(r))) + "\n";
  }
  multiples += "<NMAT>\n";
  std::string sines;
  // Sine tables have a line break after the opening tag, unlike the tables Block makes, so Block
  // cannot be used for them.
  for (int a = 0; a < 3; ++a) sines += "<MAT>\n" + f->GetSineTable(a)->ToByteString() + "<NMAT>\n";

  // Written out as literals instead of being built from the getters, so that a change of order,
  // number format or line break fails here. Blanks in names appear as "$", and tables that do not
  // exist yet leave an empty pair of tags.
  const std::string expected =
      "VERSION\n1\n0.21\n"
      "<GS>0.02\n0.05\n0.035\n5\n0\n30\n1\n1\n1\nNew$Experiment\nNew$Experiment.trv\nMy$Name\n"
      "1\n640\n480\n1024\n768\n0\n1\n<NGS>\n"
      "<SS>1\n1\n1\n1\n1\n0.1\n0.1\n1\n0.5\n0.2\n0.01\n0\n0\n2\n3\n0\n" +
      system + system + system +
      "<NSS>\n"
      "<FFS>1\n1\n1\n2\n2\n2\n10\n10\n10\n100\n200\n300\n" +
      sines + multiples +
      "<NFFS>\n"
      "<IS>0\n1\n1\n1\n" +
      filter + filter + filter +
      "<NIS>\n"
      "<OS>0\n0\n<MAT>\n<NMAT>\n<MAT>\n<NMAT>\n<STRVECT>\n<NSTRVECT>\n<NOS>\n";
  EXPECT_EQ(e.ToString(), expected);
}

TEST(ExperimentFile, MeasurementWindowAtTheEndAddsOneItemThatOlderFilesLackAndOlderReadersSkip) {
  TrvExperimentSettings atStart;
  const std::string startText = atStart.ToString();
  TrvExperimentSettings atEnd;
  atEnd.GetGeneralSettings()->SetMeasurementWindow(kTrvWindowAtEnd);
  const std::string endText = atEnd.ToString();

  // The one difference is a trailing "1" item in "<GS>": a reader that stops after the
  // run count (every earlier version) reads the same values from both files.
  std::string expected = startText;
  // The leading 1 is the run count. Matching it together with the closing tag ties the edit to the
  // end of the section, since a lone "\n1\n" occurs earlier in the text.
  Replace(expected, "\n1\n<NGS>\n", "\n1\n1\n<NGS>\n");
  EXPECT_EQ(endText, expected);

  struct Case {
    std::string text;
    TrvMeasurementWindow window;
  };
  // Code 7 belongs to no window. Such a file must still load with code 1 and fall back to the
  // window at the start.
  std::string unknownCode = startText;
  Replace(unknownCode, "\n1\n<NGS>\n", "\n1\n7\n<NGS>\n");
  const Case cases[] = {
      {startText, kTrvWindowAtStart}, {endText, kTrvWindowAtEnd}, {unknownCode, kTrvWindowAtStart}};
  for (const Case& c : cases) {
    TrvExperimentSettings loaded;
    // Starts from the opposite window, so a loader that leaves the field alone when the item is
    // absent or unknown would fail the comparison below.
    loaded.GetGeneralSettings()->SetMeasurementWindow(
        c.window == kTrvWindowAtEnd ? kTrvWindowAtStart : kTrvWindowAtEnd);
    ASSERT_EQ(loaded.LoadFromString(c.text), 1);
    EXPECT_EQ(loaded.GetGeneralSettings()->GetMeasurementWindow(), c.window);
    EXPECT_EQ(loaded.GetGeneralSettings()->GetRunCount(), 1);
  }
  // An old file saved again is byte for byte what it was.
  TrvExperimentSettings reloaded;
  ASSERT_EQ(reloaded.LoadFromString(startText), 1);
  EXPECT_EQ(reloaded.ToString(), startText);
}

TEST(ExperimentFile, PreviewTimeIsATrailingItemThatOlderReadersStopBefore) {
  struct Case {
    TrvMeasurementWindow window;
    const char* before;  // the end of "<GS>" without a preview
    const char* after;   // the same with a 0.5 s preview
  };
  // The measurement window is written too, also at its default, so that the preview time never
  // stands where a reader that knows only the window looks for it.
  const Case cases[] = {{kTrvWindowAtStart, "\n1\n<NGS>\n", "\n1\n0\n0.5\n<NGS>\n"},
                        {kTrvWindowAtEnd, "\n1\n1\n<NGS>\n", "\n1\n1\n0.5\n<NGS>\n"}};
  // For the window at the start, the run count 1 is followed by 0 and 0.5. Written as 1 and 0.5
  // alone, the preview would land in the window's position.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    TrvExperimentSettings plain;
    plain.GetGeneralSettings()->SetMeasurementWindow(c.window);
    const std::string plainText = plain.ToString();
    TrvExperimentSettings previewed;
    previewed.GetGeneralSettings()->SetMeasurementWindow(c.window);
    previewed.GetGeneralSettings()->SetPreviewTime(0.5);
    const std::string previewText = previewed.ToString();

    std::string expected = plainText;
    Replace(expected, c.before, c.after);
    EXPECT_EQ(previewText, expected);

    TrvExperimentSettings loaded;
    ASSERT_EQ(loaded.LoadFromString(previewText), 1);
    EXPECT_EQ(loaded.GetGeneralSettings()->GetPreviewTime(), 0.5);
    EXPECT_EQ(loaded.GetGeneralSettings()->GetMeasurementWindow(), c.window);
    EXPECT_EQ(loaded.ToString(), previewText);
    // A reader that stops before the preview reads every other item as the plain file gives it.
    loaded.GetGeneralSettings()->SetPreviewTime(0.0);
    EXPECT_EQ(loaded.ToString(), plainText);

    // A file without the item has no preview.
    TrvExperimentSettings old;
    // A preview set beforehand shows that a missing item resets the value to 0 and does not keep
    // the old one.
    old.GetGeneralSettings()->SetPreviewTime(1.0);
    ASSERT_EQ(old.LoadFromString(plainText), 1);
    EXPECT_EQ(old.GetGeneralSettings()->GetPreviewTime(), 0.0);
  }
}

TEST(ExperimentFile, TheRunsLimitCountTrailsTheOutputSectionWhereOlderReadersStopBeforeIt) {
  TrvExperimentSettings plain;
  TrvMatrix raw(12, 13);
  ASSERT_TRUE(plain.GetOutputSettings()->SetRawData(&raw));
  plain.GetOutputSettings()->AddStepResult(TrvStepResult(4, 3.5, 1.25));
  const std::string plainText = plain.ToString();
  // Loaded from the plain text, so tables and step results match and the limit count is the sole
  // difference between the two texts.
  TrvExperimentSettings counted;
  ASSERT_EQ(counted.LoadFromString(plainText), 1);
  TrvRunLimitCount count;
  count.samples = 12;
  count.atLimit[0] = 5;
  count.atLimit[1] = 0;
  counted.GetOutputSettings()->SetLimitCount(count);
  const std::string countedText = counted.ToString();

  // Three items after the step results: a reader that knows only the time on target and the
  // step count reads the same values from both files.
  std::string expected = plainText;
  Replace(expected, "<NSTRVECT>\n<NOS>", "<NSTRVECT>\n12\n5\n0\n<NOS>");
  EXPECT_EQ(countedText, expected);
  TrvExperimentSettings loaded;
  ASSERT_EQ(loaded.LoadFromString(countedText), 1);
  EXPECT_EQ(loaded.GetOutputSettings()->GetLimitCount().samples, 12);
  // AtLimit numbers its axes from 1 while the array starts at 0: AtLimit(1) returns the 5 put into
  // atLimit[0].
  EXPECT_EQ(loaded.GetOutputSettings()->GetLimitCount().AtLimit(1), 5);
  EXPECT_EQ(loaded.GetOutputSettings()->GetStepResultCount(), 1);
  EXPECT_EQ(loaded.ToString(), countedText);
  EXPECT_EQ(TrvFindExperimentDamage(countedText, loaded), "");

  // A file without the count, or with one no run can have, has none; a new run's table drops
  // the count of the old one.
  struct Case {
    const char* what;
    const char* items;
  };
  // The items are samples, then the number at the limit for each of two axes. Thirteen at the
  // limit out of 12 samples cannot occur, and a single bad or missing item discards the whole
  // count, not just that item.
  const Case cases[] = {
      {"older file", ""},          {"more at the limit than counted", "12\n13\n0\n"},
      {"negative", "12\n-1\n0\n"}, {"no samples", "0\n0\n0\n"},
      {"cut short", "12\n5\n"},    {"not a number", "12\nfive\n0\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = plainText;
    Replace(text, "<NSTRVECT>\n<NOS>", std::string("<NSTRVECT>\n") + c.items + "<NOS>");
    TrvExperimentSettings e;
    // A valid count is set first, so the checks below fail if a rejected or absent count leaves
    // the previous one in place.
    e.GetOutputSettings()->SetLimitCount(count);
    ASSERT_EQ(e.LoadFromString(text), 1);
    EXPECT_FALSE(e.GetOutputSettings()->GetLimitCount().Known());
    EXPECT_EQ(e.GetOutputSettings()->GetRawData()->Rows(), 12);
    EXPECT_EQ(e.ToString(), plainText);
  }
  ASSERT_TRUE(loaded.GetOutputSettings()->SetRawData(&raw));
  EXPECT_FALSE(loaded.GetOutputSettings()->GetLimitCount().Known());
}

TEST(ExperimentFile, OutputSectionHoldsTablesAndStepResults) {
  TrvOutputSettings out;
  TrvMatrix raw(1, 13);
  raw.At(0, 0) = 0.02;
  out.SetRawData(&raw);
  out.SetTimeOnTarget(3.5);
  out.AddStepResult(TrvStepResult(4, 3.5, 1.25));
  out.AddStepResult(TrvStepResult(2, 1, 0.75));
  // The order is time on target, number of steps, run-end table, raw data, then three numbers per
  // step. The step count stands before the tables although the steps come last. Block dereferences
  // the run-end table, so it has to exist once raw data are set.
  EXPECT_EQ(out.ToString(), "3.5\n2\n" + Block(out.GetRunEndTable()) + Block(out.GetRawData()) +
                                "<STRVECT>\n4\n3.5\n1.25\n2\n1\n0.75\n<NSTRVECT>\n");
}

TEST(ExperimentFile, MultiplesTableIsPaddedAndReadColumnByColumn) {
  TrvForcingFunctionSettings f;
  TrvArray* horizontal = new TrvArray(3);
  horizontal->At(0) = 2;
  horizontal->At(1) = 3;
  horizontal->At(2) = 5;
  TrvArray* depth = new TrvArray(2);
  depth->At(0) = 7;
  depth->At(1) = 11;
  f.SetMultiples(0, horizontal);
  f.SetMultiples(2, depth);
  const std::string text = f.ToString();
  // The three empty blocks are the sine tables. The multiples then form the rows (2, 0, 7), (3, 0,
  // 11) and (5, 0, 0): the longest list sets the row count, the shorter one is filled with 0, and
  // the axis without a list gets a column of zeros.
  EXPECT_NE(text.find("<MAT>\n<NMAT>\n<MAT>\n<NMAT>\n<MAT>\n<NMAT>\n"
                      "<MAT>3\n3\n9\n9.99e+99\n2\n0\n7\n3\n0\n11\n5\n0\n0\n<NMAT>\n"),
            std::string::npos);

  TrvForcingFunctionSettings loaded;
  loaded.FromString(text);
  // The padding must not come back as multiples: the depth axis returns to two entries, and the
  // column of zeros gives a null array instead of an empty one.
  ASSERT_NE(loaded.GetMultiples(0), nullptr);
  EXPECT_EQ(loaded.GetMultiples(0)->Count(), 3);
  EXPECT_EQ(loaded.GetMultiples(0)->Get(2), 5);
  EXPECT_EQ(loaded.GetMultiples(1), nullptr);
  ASSERT_NE(loaded.GetMultiples(2), nullptr);
  EXPECT_EQ(loaded.GetMultiples(2)->Count(), 2);
  EXPECT_EQ(loaded.GetSineTable(0), nullptr);

  // Only positive values count, truncated to integers, in row order; rows are
  // (-2, 0, 13.9), (0.5, 0, 1e300), (17, 0, 5).
  TrvForcingFunctionSettings odd;
  // The first column has -2 and 0.5, which truncates to 0, so 17 alone remains. In the third, 13.9
  // becomes 13, 1e300 does not fit an integer and is dropped, and 5 stays. The column of zeros in
  // between gives no array.
  odd.FromString(
      "1\n1\n1\n2\n2\n2\n10\n10\n10\n100\n200\n300\n<MAT>\n<NMAT>\n<MAT>\n<NMAT>\n"
      "<MAT>\n<NMAT>\n<MAT>3\n3\n9\n9.99e+99\n-2\n0\n13.9\n0.5\n0\n1e300\n17\n0\n5\n<NMAT>\n");
  ASSERT_NE(odd.GetMultiples(0), nullptr);
  ASSERT_EQ(odd.GetMultiples(0)->Count(), 1);
  EXPECT_EQ(odd.GetMultiples(0)->Get(0), 17);
  EXPECT_EQ(odd.GetMultiples(1), nullptr);
  ASSERT_NE(odd.GetMultiples(2), nullptr);
  ASSERT_EQ(odd.GetMultiples(2)->Count(), 2);
  EXPECT_EQ(odd.GetMultiples(2)->Get(0), 13);
  EXPECT_EQ(odd.GetMultiples(2)->Get(1), 5);
}

TEST(ExperimentFile, EverySavedFieldComesBack) {
  TrvExperimentSettings original;
  FillWithNonDefaults(original, 20);
  const std::string text = original.ToString();

  TrvExperimentSettings loaded;
  ASSERT_EQ(loaded.LoadFromString(text), 1);
  // Equal text shows that writer and reader agree, but two fields swapped in both would still
  // pass. The checks on single values below cover that.
  EXPECT_EQ(loaded.ToString(), text);

  // Spot checks that tell neighbouring fields apart.
  const TrvGeneralSettings* g = loaded.GetGeneralSettings();
  EXPECT_EQ(g->GetExperimentName(), "Second Session A");
  EXPECT_EQ(g->GetFileName(), "Second Session A.trv");
  EXPECT_EQ(g->GetSubjectName(), "J. Doe");
  EXPECT_EQ(g->GetReservedA(), -1.25);
  EXPECT_EQ(g->GetReservedB(), 7.5);
  EXPECT_EQ(g->GetSampleCount(), 4096);  // recomputed: 60 s at 0.01 s
  EXPECT_EQ(g->GetScreenHeight(), 1080);
  EXPECT_EQ(g->GetRunCount(), 4);
  EXPECT_EQ(g->GetMeasurementWindow(), kTrvWindowAtEnd);
  EXPECT_EQ(g->GetPreviewTime(), 1.25);
  const TrvInputSettings* in = loaded.GetInputSettings();
  // The three gains differ from each other, so an exchange of two devices shows.
  EXPECT_EQ(in->GetMouseGain(), 2);
  EXPECT_EQ(in->GetJoystickGain(), 3);
  EXPECT_EQ(in->GetKeyboardGain(), 4);
  EXPECT_EQ(in->GetJoystickFilter()->At(0, 0), 30);
  EXPECT_EQ(loaded.GetSystemSettings()->GetStepMinDistance(), 0.3);
  EXPECT_EQ(loaded.GetSystemSettings()->GetHorizontalSystem()->Cols(), 3);
  const TrvForcingFunctionSettings* f = loaded.GetForcingFunctionSettings();
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(f->GetSeed(a), 11 * (a + 1));
    ASSERT_NE(f->GetMultiples(a), nullptr);
    EXPECT_EQ(f->GetMultiples(a)->Count(), 5 + a);
    EXPECT_EQ(f->GetSineTable(a)->Rows(), 5 + a);
  }
  const TrvOutputSettings* out = loaded.GetOutputSettings();
  ASSERT_NE(out->GetRawData(), nullptr);
  EXPECT_EQ(out->GetRawData()->Rows(), 20);
  // The last cell of 20 rows by 13 columns is number 19 * 13 + 12 = 259 in row order, and 259 *
  // 0.125 - 3 = 29.375. Eighths are exact in binary, so plain equality is right here.
  EXPECT_EQ(out->GetRawData()->At(19, 12), (19 * 13 + 12) * 0.125 - 3.0);
  // The whole 1 x 1 run-end table is shorter than the byte-form reader's minimum buffer.
  ASSERT_NE(out->GetRunEndTable(), nullptr);
  EXPECT_EQ(out->GetRunEndTable()->At(0, 0), 20);
  ASSERT_EQ(out->GetStepResultCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(out->GetStepResults()[i].horizontalDifficulty, 1.5 + i);
    EXPECT_EQ(out->GetStepResults()[i].verticalDifficulty, 2.25 + i);
    EXPECT_EQ(out->GetStepResults()[i].time, 0.5 * i);
  }
}

TEST(ExperimentFile, DefaultExperimentSavedLoadedAndSavedAgainIsByteIdentical) {
  ScratchFolder folder;
  TrvExperimentSettings original;
  ASSERT_EQ(original.SaveToFile(folder.File("first.trv")), 1);

  TrvExperimentSettings loaded;
  FillWithNonDefaults(loaded, 5);  // so that a field the reader skips would show
  // One row of two columns. Loading must leave it alone, which the column count at the end of the
  // test confirms.
  loaded.SetEditorNumerator(new TrvMatrix("1 2"));
  ASSERT_EQ(loaded.LoadFromFile(folder.File("first.trv")), 1);
  ASSERT_EQ(loaded.SaveToFile(folder.File("second.trv")), 1);

  EXPECT_EQ(ReadWholeFile(folder.File("second.trv")), ReadWholeFile(folder.File("first.trv")));
  EXPECT_EQ(loaded.GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_EQ(loaded.GetOutputSettings()->GetStepResultCount(), 0);
  // The count follows from the times: 30 s at 0.02 s gives 1500 samples, and the largest power of
  // two within that is 1024. The 4096 left by the non-default values must be gone.
  EXPECT_EQ(loaded.GetGeneralSettings()->GetSampleCount(), 1024);
  // The generated tables come back to the last bit, so the forcing stays periodic.
  for (int axis = 0; axis < 3; ++axis) {
    const TrvMatrix* a = original.GetForcingFunctionSettings()->GetSineTable(axis);
    const TrvMatrix* b = loaded.GetForcingFunctionSettings()->GetSineTable(axis);
    ASSERT_EQ(b->Rows(), a->Rows());
    for (int r = 0; r < a->Rows(); ++r) {
      // Exact equality on purpose: a tolerance would hide digits lost in writing, and this is the
      // check that shows doubles are stored in full.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(b->At(r, c), a->At(r, c)) << axis << " " << r;
    }
  }
  // The editor's working state is not part of the file.
  ASSERT_NE(loaded.GetEditorNumerator(), nullptr);
  EXPECT_EQ(loaded.GetEditorNumerator()->Cols(), 2);
}

// Files written before numbers were stored in full hold six significant digits; they load
// to those values.
TEST(ExperimentFile, SixDigitTablesOfOlderFilesStillLoad) {
  TrvExperimentSettings e;
  TrvMatrix raw(4, 13);
  // Sevenths have no finite decimal form, and the 1e-9 steps lie beyond the sixth digit. Cells of
  // one row thus differ in the full text but shrink to the same short number, such as 0.142857 in
  // the first row.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 13; ++c) raw.At(r, c) = (r + 1) / 7.0 + c * 1e-9;
  e.GetOutputSettings()->SetRawData(&raw);
  const std::string full = e.ToString();
  // Rebuilds the header of the table by hand, 4 * 13 = 52 cells, so that the short text can take
  // the place of the full one in the file.
  std::string sixDigit = "4\n13\n52\n9.99e+99\n";
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 13; ++c) sixDigit += TrvFormatDouble(raw.At(r, c)) + "\n";
  std::string older = full;
  Replace(older, raw.ToByteString(), sixDigit);
  ASSERT_NE(older, full);

  TrvExperimentSettings loaded;
  ASSERT_EQ(loaded.LoadFromString(older), 1);
  const TrvMatrix* back = loaded.GetOutputSettings()->GetRawData();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Rows(), 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 13; ++c) {
      EXPECT_EQ(back->At(r, c), TrvParseDouble(TrvFormatDouble(raw.At(r, c))));
      // Confirms that digits were really lost. If the formatter wrote full precision, the
      // comparison above would hold without testing an older file.
      EXPECT_NE(back->At(r, c), raw.At(r, c));
    }
  // Loads into the same object again: the full table has to replace the rounded one.
  ASSERT_EQ(loaded.LoadFromString(full), 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 13; ++c)
      EXPECT_EQ(loaded.GetOutputSettings()->GetRawData()->At(r, c), raw.At(r, c));
}

TEST(ExperimentFile, NamesKeepTheFileReadable) {
  // `stored` is the form in the file, `loaded` what comes back. White space separates items in the
  // file, so a blank in a name turns into "$", and an empty name still needs a "$" to keep its
  // place. The mapping loses information: "cost$5" returns as "cost 5".
  struct Case {
    std::string name;
    std::string stored;
    std::string loaded;
  };
  const Case cases[] = {
      {"New Experiment", "New$Experiment", "New Experiment"},
      {"", "$", ""},
      {"cost$5", "cost$5", "cost 5"},
      {"tab\there", "tab$here", "tab here"},
      {"two\nlines", "two$lines", "two lines"},
      {" ", "$", ""},  // a lone blank and the empty name share their stored form
      // A section tag inside a name would cut the file there and lose what follows.
      {"run<NGS>b", "run(NGS)b", "run(NGS)b"},
      {"<OS>", "(OS)", "(OS)"},
  };
  for (const Case& c : cases) {
    TrvExperimentSettings e;
    e.GetGeneralSettings()->SetExperimentName(c.name);
    e.GetGeneralSettings()->SetFileName("");
    e.GetGeneralSettings()->SetSubjectName(c.name);
    // Window size and run count come after the names. A name that split into two items or vanished
    // would shift them, so their values show whether the reader kept its place.
    e.GetGeneralSettings()->SetWindowSize(800, 600);
    e.GetGeneralSettings()->SetRunCount(3);
    const std::string text = e.ToString();
    EXPECT_NE(text.find("\n1\n1\n1\n" + c.stored + "\n$\n" + c.stored + "\n1\n800\n600\n"),
              std::string::npos)
        << c.stored;

    TrvExperimentSettings loaded;
    ASSERT_EQ(loaded.LoadFromString(text), 1);
    const TrvGeneralSettings* g = loaded.GetGeneralSettings();
    EXPECT_EQ(g->GetExperimentName(), c.loaded) << c.stored;
    EXPECT_EQ(g->GetFileName(), "") << c.stored;
    EXPECT_EQ(g->GetSubjectName(), c.loaded) << c.stored;
    EXPECT_EQ(g->GetWindowHeight(), 600) << c.stored;
    EXPECT_EQ(g->GetRunCount(), 3) << c.stored;
  }
}

// What a load of a damaged text returns and what it leaves in the experiment.
TEST(ExperimentFile, DamagedTextsLoadWhatTheyCanOrReturnTheirCode) {
  TrvExperimentSettings baseExperiment;
  FillWithNonDefaults(baseExperiment, 20);
  const std::string base = baseExperiment.ToString();
  const TrvExperimentSettings defaults;
  // The standard fixes the output of mt19937 for a given seed, so the same bytes are tested on
  // each run and platform.
  std::mt19937 random(7);
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(random() & 0xff);
  // A fixed first byte rules out garbage that happens to begin like the version word.
  garbage[0] = 'x';

  using Text = std::function<std::string()>;
  using Check = std::function<void(const TrvExperimentSettings&)>;
  // Passes when a section survived the damage elsewhere in the text. The tag is captured by value,
  // and `base` by reference, since it outlives the checks.
  auto same = [&](const char* tag) {
    return [&base, tag](const TrvExperimentSettings& e) {
      EXPECT_EQ(Section(e.ToString(), tag), Section(base, tag)) << tag;
    };
  };
  // Passes when a section holds what a load gives it if the text has no such section. The
  // comparison object has loaded a bare version line, so nothing is assumed about how that relates
  // to a newly constructed experiment.
  auto fresh = [](const char* tag) {
    return [tag](const TrvExperimentSettings& e) {
      TrvExperimentSettings empty;
      EXPECT_TRUE(empty.LoadFromString("VERSION 1 0.21") == 1);
      EXPECT_EQ(Section(e.ToString(), tag), Section(empty.ToString(), tag)) << tag;
    };
  };
  // For codes 0 and 2: a text that is refused must not touch the experiment.
  auto unchanged = [&](const TrvExperimentSettings& e) {
    EXPECT_EQ(e.ToString(), defaults.ToString());
  };
  // The text is a function, so it is built inside the loop below, after the trace is set. A
  // Replace that finds nothing is then reported under the name of its case.
  struct Case {
    const char* what;
    Text text;
    int code;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, 0, {unchanged}},
      {"another format", [] { return std::string("raw = [\n1 \t2\n];\n"); }, 2, {unchanged}},
      {"binary garbage", [&] { return garbage; }, 2, {unchanged}},
      {"garbage after the version word",
       [&] { return "VERSION\n" + garbage; },
       1,
       {fresh("GS"), fresh("SS"), fresh("FFS"), fresh("IS"), fresh("OS")}},
      {"other version numbers",
       [&] {
         std::string t = base;
         Replace(t, "VERSION\n1\n0.21\n", "VERSION\n2\n0.5\n");
         return t;
       },
       1,
       {same("GS"), same("SS"), same("FFS"), same("IS"), same("OS")}},
      {"sections in another order",
       [&] {
         // Sections are found by their tags, so their order is free. The version line here uses
         // blanks where the writer uses line breaks.
         return "VERSION 1 0.21\n" + Section(base, "OS") + Section(base, "IS") +
                Section(base, "FFS") + Section(base, "GS") + Section(base, "SS");
       },
       1,
       {same("GS"), same("SS"), same("FFS"), same("IS"), same("OS")}},
      {"system section missing",
       [&] {
         std::string t = base;
         Replace(t, Section(base, "SS"), "");
         return t;
       },
       1,
       {same("GS"), fresh("SS"), same("FFS"), same("IS"), same("OS")}},
      {"general section not closed",
       [&] {
         std::string t = base;
         // Without its closing tag the section counts as missing and none of its items is used,
         // while the sections after it still load.
         Replace(t, "<NGS>", "");
         return t;
       },
       1,
       {fresh("GS"), same("SS"), same("OS"),
        [](const TrvExperimentSettings& e) {
          EXPECT_EQ(e.GetGeneralSettings()->GetSampleCount(), 1024);
        }}},
      {"unreadable item in the middle",
       [&] {
         std::string t = base;
         // The x takes the place of the item after the experiment time. Reading in this section
         // stops there: what came before is kept, and the sample count is computed from it (60 s
         // at 0.01 s is 6000, so 4096).
         Replace(t, "\n-1.25\n60\n3\n", "\n-1.25\n60\nx\n");
         return t;
       },
       1,
       {same("SS"), same("OS"),
        [](const TrvExperimentSettings& e) {
          const TrvGeneralSettings* g = e.GetGeneralSettings();
          EXPECT_EQ(g->GetExperimentTime(), 60);  // read before the damage
          EXPECT_EQ(g->GetSampleCount(), 4096);
          EXPECT_EQ(g->GetDimension(), TrvDimension::kHorizontal);  // defaults from the damage on
          EXPECT_EQ(g->GetExperimentName(), "New Experiment");
          EXPECT_EQ(g->GetRunCount(), 1);
        }}},
      {"not-a-number timing",
       [&] {
         std::string t = base;
         // "nan" and "inf" are readable numbers, so reading goes on and the run count 4 still
         // arrives. No sample count can be computed from them, and it has to become 0.
         Replace(t, "<GS>0.01\n0.04\n0.02\n7.5\n-1.25\n60\n",
                 "<GS>nan\n0.04\n0.02\n7.5\n-1.25\ninf\n");
         return t;
       },
       1,
       {same("SS"),
        [](const TrvExperimentSettings& e) {
          EXPECT_EQ(e.GetGeneralSettings()->GetSampleCount(), 0);
          EXPECT_EQ(e.GetGeneralSettings()->GetRunCount(), 4);
        }}},
      {"step count far beyond the block",
       [&] {
         std::string t = base;
         // The reader must stop at the five results that are there. Trusting the number would mean
         // room for two thousand million entries.
         Replace(t, "<OS>12.5\n5\n", "<OS>12.5\n2000000000\n");
         return t;
       },
       1,
       {same("OS")}},
      {"negative step count",
       [&] {
         std::string t = base;
         // A negative count means no results, and the tables after it still load because they are
         // found by their tags.
         Replace(t, "<OS>12.5\n5\n", "<OS>12.5\n-3\n");
         return t;
       },
       1,
       {same("GS"),
        [](const TrvExperimentSettings& e) {
          EXPECT_EQ(e.GetOutputSettings()->GetStepResultCount(), 0);
          EXPECT_EQ(e.GetOutputSettings()->GetRawData()->Rows(), 20);
        }}},
      {"huge raw-data header",
       [&] {
         std::string t = base;
         // 200000 * 200000 is 4e10, more than 32 bits hold. The table is dropped, but the run-end
         // table and the step results around it stay.
         Replace(t, "<MAT>20\n13\n260\n", "<MAT>200000\n200000\n-1\n");
         return t;
       },
       1,
       {same("GS"), same("FFS"),
        [](const TrvExperimentSettings& e) {
          EXPECT_EQ(e.GetOutputSettings()->GetRawData(), nullptr);
          EXPECT_EQ(e.GetOutputSettings()->GetRunEndTable()->At(0, 0), 20);
          EXPECT_EQ(e.GetOutputSettings()->GetStepResultCount(), 5);
        }}},
      {"table header larger than its block",
       [&] {
         std::string t = base;
         // This header agrees with itself, 4000 * 4000 = 16000000, yet the block holds 260 values.
         // The size of the block decides, and the table is refused.
         Replace(t, "<MAT>20\n13\n260\n", "<MAT>4000\n4000\n16000000\n");
         return t;
       },
       1,
       {same("GS"),
        [](const TrvExperimentSettings& e) {
          EXPECT_EQ(e.GetOutputSettings()->GetRawData(), nullptr);
        }}},
      {"raw-data header a little longer than its rows",
       [&] {
         std::string t = base;
         // A small shortfall is accepted: 24 * 13 = 312 cells against 260 values. The 20 rows
         // present keep their places and the last four are filled with 0.
         Replace(t, "<MAT>20\n13\n260\n", "<MAT>24\n13\n312\n");
         return t;
       },
       1,
       {[](const TrvExperimentSettings& e) {
         const TrvMatrix* raw = e.GetOutputSettings()->GetRawData();
         ASSERT_NE(raw, nullptr);
         ASSERT_EQ(raw->Rows(), 24);
         EXPECT_EQ(raw->At(19, 12), (19 * 13 + 12) * 0.125 - 3.0);
         EXPECT_EQ(raw->At(23, 12), 0.0);
       }}},
      {"matrix tags out of order",
       [&] {
         std::string t = base;
         // A closing matrix tag ahead of the first opening one makes the whole section unreadable,
         // so it falls back to its fresh state while the others load.
         Replace(t, "<SS>", "<SS><NMAT>");
         return t;
       },
       1,
       {same("GS"), fresh("SS"), same("FFS"), same("OS")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvExperimentSettings e;
    EXPECT_EQ(e.LoadFromString(c.text()), c.code);
    for (const Check& check : c.checks) check(e);
  }
}

// A file cut short keeps every section that is complete in what is left.
TEST(ExperimentFile, TruncatedFilesKeepTheirCompleteSections) {
  TrvExperimentSettings source;
  FillWithNonDefaults(source, 3);
  const std::string text = source.ToString();
  TrvExperimentSettings empty;
  // The version word alone is enough to be recognised, so `empty` holds what each section gets
  // when its text is missing.
  ASSERT_EQ(empty.LoadFromString("VERSION"), 1);
  const char* tags[] = {"GS", "SS", "FFS", "IS", "OS"};
  // The step of 97 keeps the number of loads small while the cuts still fall at varied places
  // within sections, tags and numbers.
  for (std::size_t length = 0; length <= text.size(); length += 97) {
    SCOPED_TRACE(length);
    const std::string prefix = text.substr(0, length);
    TrvExperimentSettings e;
    const int code = e.LoadFromString(prefix);
    EXPECT_EQ(code, length == 0 ? 0 : length < 7 ? 2 : 1);
    if (code != 1) continue;
    const std::string loaded = e.ToString();
    for (const char* tag : tags) {
      // The closing tag decides: once it is in the prefix, the section must match the full text,
      // and before that nothing of a half-read section may show.
      const bool complete = prefix.find(std::string("<N") + tag + ">") != std::string::npos;
      EXPECT_EQ(Section(loaded, tag), Section(complete ? text : empty.ToString(), tag)) << tag;
    }
  }
}

TEST(ExperimentFile, LoadFromFileReportsMissingAndEmptyFiles) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("empty.trv"), "");
  WriteWholeFile(folder.File("other.trv"), "[General]\nname=x\n");
  struct Case {
    std::string path;
    int code;
    std::string console;
  };
  // A folder is reported like a missing file, with length -1. The file in another format exists
  // and has 10 + 7 = 17 bytes, so its length is printed without the message about the failed
  // creation.
  const Case cases[] = {
      {folder.File("missing.trv"), 0,
       "length of file: -1\nCould not create TrvExperimentSettings object from data in file " +
           folder.File("missing.trv") + "\n"},
      {folder.File("empty.trv"), 0,
       "length of file: 0\nCould not create TrvExperimentSettings object from data in file " +
           folder.File("empty.trv") + "\n"},
      {folder.Path(), 0,
       "length of file: -1\nCould not create TrvExperimentSettings object from data in file " +
           folder.Path() + "\n"},
      {folder.File("other.trv"), 2, "length of file: 17\n"},
  };
  const TrvExperimentSettings defaults;
  for (const Case& c : cases) {
    TrvExperimentSettings e;
    TrvMessageCapture messages;
    EXPECT_EQ(e.LoadFromFile(c.path), c.code) << c.path;
    EXPECT_EQ(messages.Take(), c.console) << c.path;
    EXPECT_EQ(e.ToString(), defaults.ToString()) << c.path;
  }
}

TEST(ExperimentFile, SaveThatCannotWriteNamesTheSystemsReason) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("plain"), "a file, not a folder");
  TrvExperimentSettings e;
  // An empty path makes SaveToFile use the experiment's own file name. With that cleared too, the
  // last case has no name left, instead of writing the default file into the current folder.
  e.GetGeneralSettings()->SetFileName("");
  struct Case {
    std::string path;
    std::string reason;
  };
  // The first path uses a regular file as a folder, the second names a folder as the file. Taking
  // the texts from strerror keeps the test independent of the system's wording.
  const Case cases[] = {{folder.File("plain/x.trv"), std::strerror(ENOTDIR)},
                        {folder.Path(), std::strerror(EISDIR)},
                        {"", "no file name given"}};
  for (const Case& c : cases) {
    std::string reason;
    TrvMessageCapture messages;
    EXPECT_EQ(e.SaveToFile(c.path, &reason), -1) << c.path;
    EXPECT_EQ(messages.Take(),
              "ERROR: Could not write Experiment Settings to Hard Drive: " + c.reason + "\n")
        << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  EXPECT_EQ(folder.Listing(), "plain\n");  // no temporary file left behind
  EXPECT_EQ(ReadWholeFile(folder.File("plain")), "a file, not a folder");
}

TEST(ExperimentFile, SaveMakesAMissingFolder) {
  ScratchFolder folder;
  TrvExperimentSettings e;
  // Two levels are missing, so creating just the last folder would not be enough.
  ASSERT_EQ(e.SaveToFile(folder.File("Experiments/pilot/x.trv")), 1);
  EXPECT_EQ(ReadWholeFile(folder.File("Experiments/pilot/x.trv")), e.ToString());
}

TEST(ExperimentFile, SaveThatFailsHalfWayKeepsThePreviousFile) {
  ScratchFolder folder;
  const std::string path = folder.File("session.trv");
  WriteWholeFile(path, "previous contents");
  TrvExperimentSettings e;
  // 200 rows of 13 cells are 2600 numbers. With its line break each takes at least two bytes, so
  // the text is over 5200 bytes against a limit of 4096.
  FillWithNonDefaults(e, 200);  // well over the limit below

  int result = 0;
  std::string console;
  {
    // The save runs out of room half way, as on a full disk.
    FileSizeLimit limit(4096);
    // Without an active limit the save would succeed and the test would say nothing about a
    // failure half way.
    ASSERT_TRUE(limit.active());
    TrvMessageCapture messages;
    result = e.SaveToFile(path);
    console = messages.Take();
  }

  EXPECT_EQ(result, -1);
  EXPECT_EQ(console, std::string("ERROR: Could not write Experiment Settings to Hard Drive: ") +
                         std::strerror(EFBIG) + "\n");
  EXPECT_EQ(ReadWholeFile(path), "previous contents");
  EXPECT_EQ(folder.Listing(), "session.trv\n");

  // The same path must work again once there is room, so the failed attempt may leave nothing that
  // blocks it.
  ASSERT_EQ(e.SaveToFile(path), 1);
  EXPECT_EQ(ReadWholeFile(path), e.ToString());
}

// The logged data go to the disk block by block as they are formatted: the file must still be
// the text ToString makes, and a disk that fills after some blocks must leave the old file.
TEST(ExperimentFile, ALongRunIsSavedAsItsTextAcrossBlocksOrNotAtAll) {
  ScratchFolder folder;
  const std::string path = folder.File("long.trv");
  TrvExperimentSettings e;
  FillWithNonDefaults(e, 60000);
  const std::string text = e.ToString();
  // Makes sure the text spans several blocks, because a shorter one could be written in one piece
  // and would not exercise the path in question.
  ASSERT_GT(text.size(), 3 * TrvTextSink::kBlockBytes);

  ASSERT_EQ(e.SaveToFile(path), 1);
  EXPECT_EQ(ReadWholeFile(path), text);

  TrvExperimentSettings other;
  FillWithNonDefaults(other, 70000);
  // The run count stands near the start of the text, so even one block of the new data written
  // over the old file would show.
  other.GetGeneralSettings()->SetRunCount(7);
  int result = 0;
  std::string console;
  {
    // Half the old text is more than one and a half blocks, so at least one block fits before the
    // limit stops the save.
    FileSizeLimit limit(text.size() / 2);
    ASSERT_TRUE(limit.active());
    TrvMessageCapture messages;
    result = other.SaveToFile(path);
    console = messages.Take();
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(console, std::string("ERROR: Could not write Experiment Settings to Hard Drive: ") +
                         std::strerror(EFBIG) + "\n");
  EXPECT_EQ(ReadWholeFile(path), text);
  EXPECT_EQ(folder.Listing(), "long.trv\n");
}

TEST(ExperimentFile, SaveWithoutPathUsesTheFileNameAndKeepsPermissions) {
  ScratchFolder folder;
  const std::string path = folder.File("named.trv");
  TrvExperimentSettings e;
  e.GetGeneralSettings()->SetFileName(path);
  ASSERT_EQ(e.SaveToFile(""), 1);
  EXPECT_EQ(ReadWholeFile(path), e.ToString());

  // The default file name is relative to the current folder.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  TrvExperimentSettings unnamed;
  // The result is kept and checked after the return to the previous folder, so a failed save
  // cannot leave later tests running in the scratch folder.
  const int relativeResult = unnamed.SaveToFile("");
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(relativeResult, 1);
  // On disk the name has a real blank. The "$" form belongs to the text inside the file.
  EXPECT_EQ(ReadWholeFile(folder.File("New Experiment.trv")), unnamed.ToString());

  // Owner may read and write, group may read. A save that puts a new file in place of the old one
  // has to carry this mode over. The mask 0777 below removes the file type bits.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  e.GetGeneralSettings()->SetRunCount(2);
  ASSERT_EQ(e.SaveToFile(path), 1);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadWholeFile(path), e.ToString());
}

TEST(ExperimentFile, NumbersStayInTheCLocaleUnderACommaDecimalLocale) {
  TrvExperimentSettings e;
  FillWithNonDefaults(e, 4);
  const std::string cText = e.ToString();

  // Copied into a string because later setlocale calls may overwrite the buffer the pointer refers
  // to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  TRV_REQUIRE_OR_SKIP(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale");
  // Sets the C++ side as well: streams created from here on take the global locale, while
  // printf-style functions follow the C one.
  std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[16];
  // Shows that the comma is really in force. Otherwise the comparisons below would pass without
  // testing anything.
  std::snprintf(probe, sizeof(probe), "%g", 0.5);
  EXPECT_STREQ(probe, "0,5");

  const std::string localText = e.ToString();
  TrvExperimentSettings loaded;
  const int code = loaded.LoadFromString(cText);
  const std::string reloaded = loaded.ToString();
  const std::string summary = loaded.Summary();

  // The order matters: setting the classic C++ locale also sets the C locale to "C", so the saved
  // one must be restored afterwards or it would be overwritten.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_EQ(localText, cText);
  EXPECT_NE(cText.find("<GS>0.01\n0.04\n"), std::string::npos);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(reloaded, cText);
  // The summary derives the rate from the sample time, 1 / 0.01 s = 100 Hz, and must not pick up
  // the comma either.
  EXPECT_NE(summary.find("@100Hz;60 seconds;"), std::string::npos);
}

}  // namespace
