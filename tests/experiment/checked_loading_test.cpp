// The checked load tells a file read whole from one read with a cut-off part (the experiment
// then holds what could be read) and from one that was refused (the experiment unchanged).
#include "experiment/checked_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"

namespace {

// text with item `index` (0-based) of the general settings replaced by value.
std::string WithGeneralItem(const std::string& text, int index, const std::string& value) {
  std::size_t begin = text.find("<GS>") + 4;
  for (int i = 0; i < index; ++i) begin = text.find('\n', begin) + 1;
  const std::size_t end = text.find('\n', begin);
  return text.substr(0, begin) + value + text.substr(end);
}

TEST(CheckedLoading, LoadedDamagedOrRefusedWithTheProblem) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik_checked_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TrvExperimentSettings source;
  source.GetGeneralSettings()->SetExperimentName("Saved");
  const std::string text = source.ToString();
  // Cut inside the output section: everything before it is read.
  const std::string cut = text.substr(0, text.find("<OS>") + 10);
  // Read tolerantly, these load as other experiments: a rate of infinity, or the defaults of
  // every general setting from the bad one on.
  const std::string noRate = WithGeneralItem(text, 0, "0");
  const std::string notANumber = WithGeneralItem(text, 5, "thirty");
  const std::string noTime = WithGeneralItem(text, 5, "-30");
  const std::string noSample = WithGeneralItem(text, 5, "0.01");
  const std::string noTask = WithGeneralItem(text, 7, "9");
  TrvExperimentSettings delayed;
  delayed.GetGeneralSettings()->SetExperimentName("Saved");
  delayed.GetInputSettings()->SetInputDelay(25.0);  // the loop holds 20 s at 50 Hz
  const std::string longDelay = delayed.ToString();
  // The preview time is the trailing item 20, after the measurement window.
  TrvExperimentSettings previewed;
  previewed.GetGeneralSettings()->SetExperimentName("Saved");
  previewed.GetGeneralSettings()->SetPreviewTime(0.5);
  const std::string preview = previewed.ToString();
  const std::string backward = WithGeneralItem(preview, 20, "-0.5");
  const std::string endless = WithGeneralItem(preview, 20, "inf");
  const std::string undefined = WithGeneralItem(preview, 20, "nan");
  const std::string tooFar = WithGeneralItem(preview, 20, "2.5");
  struct Case {
    const char* name;
    const char* content;  // null: no file
    TrvCheckedLoad expected;
    const char* problem;  // part of the problem text
    const char* nameAfter;
  };
  const Case cases[] = {
      {"whole.trv", text.c_str(), TrvCheckedLoad::kLoaded, "", "Saved"},
      {"cut.trv", cut.c_str(), TrvCheckedLoad::kDamaged, "output settings are missing or cut off",
       "Saved"},
      {"rate.trv", noRate.c_str(), TrvCheckedLoad::kDamaged,
       "the sample time (0 s) is not a positive number", "Saved"},
      {"word.trv", notANumber.c_str(), TrvCheckedLoad::kDamaged,
       "the general settings' experiment time cannot be read", "New Experiment"},
      {"time.trv", noTime.c_str(), TrvCheckedLoad::kDamaged,
       "the experiment time (-30 s) is not a positive number", "Saved"},
      {"short.trv", noSample.c_str(), TrvCheckedLoad::kDamaged, "shorter than one sample (0.02 s)",
       "Saved"},
      {"task.trv", noTask.c_str(), TrvCheckedLoad::kDamaged, "the task type 9 is none of 1 to 4",
       "Saved"},
      {"preview.trv", preview.c_str(), TrvCheckedLoad::kLoaded, "", "Saved"},
      {"backward.trv", backward.c_str(), TrvCheckedLoad::kDamaged,
       "the preview time (-0.5 s) is not between 0 and 2 s", "Saved"},
      {"endless.trv", endless.c_str(), TrvCheckedLoad::kDamaged, "the preview time (inf s)",
       "Saved"},
      {"undefined.trv", undefined.c_str(), TrvCheckedLoad::kDamaged, "the preview time (nan s)",
       "Saved"},
      {"far.trv", tooFar.c_str(), TrvCheckedLoad::kDamaged, "the preview time (2.5 s)", "Saved"},
      {"missing.trv", nullptr, TrvCheckedLoad::kRefused, "no such file", "Before"},
      {"other.trv", "hello", TrvCheckedLoad::kRefused, "not an experiment file", "Before"},
      {"older.trv", "1\n0.21\n<GS>0.02\n<NGS>\n", TrvCheckedLoad::kRefused, "an older format",
       "Before"},
      {"delay.trv", longDelay.c_str(), TrvCheckedLoad::kDamaged,
       "the input delay of 25 s is longer than the 20 s (1000 samples) the loop can delay at 50 Hz",
       "Saved"},
  };
  for (const Case& c : cases) {
    const std::string path = (folder / c.name).string();
    if (c.content != nullptr) std::ofstream(path, std::ios::binary) << c.content;
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetExperimentName("Before");
    std::string problem;
    EXPECT_EQ(TrvLoadCheckedExperiment(path, experiment, problem), c.expected) << c.name;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    if (c.expected == TrvCheckedLoad::kLoaded) {
      EXPECT_EQ(problem, "") << c.name;
    } else {
      EXPECT_EQ(problem.rfind(path, 0), 0u) << problem;
    }
    EXPECT_EQ(experiment.GetGeneralSettings()->GetExperimentName(), c.nameAfter) << c.name;
  }
  std::filesystem::remove_all(folder);
}

// Whatever lies at the path, nothing is read from what is not a plain file beginning as an
// experiment file does: a pipe would never answer, a device never end.
TEST(CheckedLoading, WhatIsNoExperimentFileIsRefusedBeforeItIsRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik_refused_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto at = [&folder](const char* name) { return (folder / name).string(); };
  ASSERT_EQ(mkfifo(at("pipe.trv").c_str(), 0600), 0);
  std::filesystem::create_symlink(at("loop2.trv"), at("loop1.trv"));
  std::filesystem::create_symlink(at("loop1.trv"), at("loop2.trv"));
  std::ofstream(at("picture.trv"), std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  std::ofstream(at("notes.trv")) << "Subject 4 came late.\n";
  // A sparse file: large on paper, nothing on the disk.
  std::ofstream(at("huge.trv")) << "VERSION\n1\n0.21\n";
  std::filesystem::resize_file(at("huge.trv"), kTrvLargestExperimentFile + 1);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {at("pipe.trv"), "not a regular file (a device, pipe or socket), not an experiment file"},
      {"/dev/zero", "not a regular file"},
      {at("loop1.trv"), "Too many levels of symbolic links"},
      {at("picture.trv"), "not an experiment file (it does not begin with \"VERSION\")"},
      {at("notes.trv"), "not an experiment file"},
      {at("huge.trv"), "the file has 256 MB, more than the 256 MB an experiment file can have"},
      {folder.string(), "a folder, not an experiment file"},
  };
  for (const auto& c : cases) {
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetExperimentName("Before");
    std::string problem;
    EXPECT_EQ(TrvLoadCheckedExperiment(c.path, experiment, problem), TrvCheckedLoad::kRefused)
        << c.path;
    EXPECT_EQ(problem.rfind(c.path + ": " + c.problem, 0), 0u) << problem;
    EXPECT_EQ(experiment.GetGeneralSettings()->GetExperimentName(), "Before");
  }
  std::filesystem::remove_all(folder);
}

// Tables are checked in every section; the logged data's table is found among the output
// section's tags in one pass, so the tags around it are what these cases move.
TEST(CheckedLoading, ACutTableOrUnreadableLoggedDataIsDamage) {
  TrvExperimentSettings source;
  TrvMatrix data(5, TrvOutputSettings::kRawDataColumns);
  for (int r = 0; r < data.Rows(); ++r) {
    for (int c = 0; c < data.Cols(); ++c) data.At(r, c) = r - 0.5 * c;
  }
  ASSERT_TRUE(source.GetOutputSettings()->SetRawData(&data));
  const std::string text = source.ToString();
  const std::size_t system = text.find("<SS>");
  const std::size_t systemTableEnd = text.find("<NMAT>", system);
  ASSERT_LT(systemTableEnd, text.find("<NSS>"));
  const std::size_t dataEnd = text.rfind("<NMAT>", text.find("<NOS>"));
  const std::string dataHead = "<MAT>5\n13\n65\n";
  ASSERT_NE(text.find(dataHead), std::string::npos);
  const auto with = [&text](std::size_t at, std::size_t length, const std::string& by) {
    return text.substr(0, at) + by + text.substr(at + length);
  };
  const struct {
    const char* name;
    std::string content;
    TrvCheckedLoad expected;
    std::string problem;
  } cases[] = {
      {"whole", text, TrvCheckedLoad::kLoaded, ""},
      {"system table cut", with(systemTableEnd, 6, ""), TrvCheckedLoad::kDamaged,
       "the file is damaged: a table of the system settings is cut off"},
      {"logged table cut", with(dataEnd, 6, ""), TrvCheckedLoad::kDamaged,
       "the file is damaged: a table of the output settings is cut off"},
      {"logged table too long for its block",
       with(text.find(dataHead), dataHead.size(), "<MAT>99999\n13\n65\n"), TrvCheckedLoad::kDamaged,
       "the file is damaged: the logged data cannot be read"},
      {"logged table too narrow", with(text.find(dataHead), dataHead.size(), "<MAT>5\n12\n60\n"),
       TrvCheckedLoad::kDamaged,
       "the file is damaged: the logged data have 12 columns instead of 13"},
  };
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tarvik_tables_" + std::to_string(getpid())))
          .string();
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.content;
    TrvExperimentSettings experiment;
    std::string problem;
    EXPECT_EQ(TrvLoadCheckedExperiment(path, experiment, problem), c.expected) << c.name;
    EXPECT_EQ(problem, c.problem.empty() ? "" : path + ": " + c.problem) << c.name;
  }
  std::remove(path.c_str());
}

// A file cut off inside its logged data (a full disk, an interrupted copy) keeps every row that
// is whole and says how many.
TEST(CheckedLoading, AFileCutInItsLoggedDataKeepsItsWholeRows) {
  TrvExperimentSettings source;
  const int rows = 100;
  TrvMatrix data(rows, TrvOutputSettings::kRawDataColumns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < data.Cols(); ++c) data.At(r, c) = r + 0.01 * c;
  }
  ASSERT_TRUE(source.GetOutputSettings()->SetRawData(&data));
  const std::string text = source.ToString();
  // The logged table is the second table of the output section: its four header numbers, then
  // one element per line. Cut in the middle of the sixth element of row 58.
  const std::size_t table = text.find("<MAT>", text.find("<MAT>", text.find("<OS>")) + 1);
  std::size_t cut = text.find('\n', table);  // the end of the first header number's line
  for (int line = 0; line < 3 + 57 * 13 + 5; ++line) cut = text.find('\n', cut + 1);
  cut += 2;  // "5" of "57.05" is still there, the rest is not

  const std::string path =
      (std::filesystem::temp_directory_path() / ("tarvik_cut_" + std::to_string(getpid())))
          .string();
  std::ofstream(path, std::ios::binary) << text.substr(0, cut);
  TrvExperimentSettings experiment;
  std::string problem;
  EXPECT_EQ(TrvLoadCheckedExperiment(path, experiment, problem), TrvCheckedLoad::kDamaged);
  EXPECT_EQ(problem, path +
                         ": damaged after row 57: 57 rows kept of the 100 logged (the file "
                         "ends inside the logged data)");
  const TrvMatrix* kept = experiment.GetOutputSettings()->GetRawData();
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->Rows(), 57);
  for (int r = 0; r < 57; ++r) {
    for (int c = 0; c < kept->Cols(); ++c) ASSERT_EQ(kept->At(r, c), data.At(r, c)) << r << c;
  }
  std::remove(path.c_str());
}

}  // namespace
