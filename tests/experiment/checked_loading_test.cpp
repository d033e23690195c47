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

TEST(CheckedLoading, LoadedDamagedOrRefusedWithTheProblem) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik_checked_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TrvExperimentSettings source;
  source.GetGeneralSettings()->SetExperimentName("Saved");
  const std::string text = source.ToString();
  // Cut inside the output section: everything before it is read.
  const std::string cut = text.substr(0, text.find("<OS>") + 10);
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
