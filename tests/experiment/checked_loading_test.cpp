// The checked load tells a file read whole from one read with a cut-off part (the experiment
// then holds what could be read) and from one that was refused (the experiment unchanged).
#include "experiment/checked_loading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "experiment/experiment_settings.h"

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
      {"other.trv", "hello", TrvCheckedLoad::kRefused, "older format", "Before"},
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

}  // namespace
