// Running tarvik-cli commands in-process inside a scratch folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct TrvCliOutcome {
  int code = -1;
  std::string out;
  std::string err;
};

TrvCliOutcome RunCli(const std::vector<std::string>& args);

// A fresh folder per test (removed afterwards) with paths inside it.
class CliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void WriteFile(const std::string& name, const std::string& text) const;
  std::string ReadFile(const std::string& name) const;

  std::filesystem::path folder_;
};
