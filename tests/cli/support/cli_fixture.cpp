/*
 * Runs a command inside the test process, capturing its exit code and both streams, and gives each
 * test an empty scratch folder that is removed afterwards. Files are read and written in binary
 * mode so their bytes stay unchanged.
 */
#include "cli/support/cli_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli.h"

TrvCliOutcome RunCli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  TrvCliOutcome outcome;
  outcome.code = TrvCliMain(args, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

void CliFolderTest::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise create nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  folder_ = std::filesystem::temp_directory_path() /
            ("tarvik_cli_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

void CliFolderTest::TearDown() {
  // The error_code overload does not throw, so a failed cleanup leaves the test result alone.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void CliFolderTest::WriteFile(const std::string& name, const std::string& text) const {
  std::ofstream(Path(name), std::ios::binary) << text;
}

std::string CliFolderTest::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
