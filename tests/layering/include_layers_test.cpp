/*
 * Checks the include scanner twice: against a small planted source tree whose violations are
 * known, then against the project's own tree, where it must find none. The planted files are
 * written below a temporary root, scanned with a layer list made up for the test, and the findings
 * compared as one text. The real run takes its order from the build instead.
 */
#include "layering/support/include_layers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build's own order (TARVIK_ALL_LAYERS), the one the README table gives.
std::vector<std::string> LayerOrder() {
  std::vector<std::string> layers;
  std::stringstream list(TARVIK_LAYER_ORDER);
  // Splits at commas and trims nothing, so a blank beside a comma would become part of a layer's
  // name.
  for (std::string layer; std::getline(list, layer, ',');) layers.push_back(layer);
  return layers;
}

class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's tree.
    // Clearing first removes what an aborted run with the same id left behind.
    root_ = fs::temp_directory_path() / ("tarvik_layers_" + std::to_string(getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Plant(const std::string& file, const std::string& text) {
    const fs::path path = root_ / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  fs::path root_;
};

}  // namespace

TEST_F(PlantedTree, ReportsEveryUpwardIncludeAndNothingElse) {
  const std::vector<std::string> layers = {"numerics", "signals", "analysis", "gui", "cli"};
  Plant("src/numerics/base.h", "#pragma once\n#include <vector>\n");
  Plant("src/signals/wave.cpp",
        "#include \"signals/wave.h\"\n"
        "#include \"numerics/base.h\"\n"
        "// #include \"analysis/commented.h\"\n"
        "  #  include \"analysis/estimate.h\"\n"
        "#include \"common/helper.h\"\n");
  Plant("src/analysis/estimate.cpp", "#include \"signals/wave.h\"\n#include \"numerics/base.h\"\n");
  Plant("src/cli/main.cpp", "#include \"analysis/estimate.h\"\n#include \"gui/window.h\"\n");
  Plant("src/gui/window.cpp", "#include \"cli/commands.h\"\n");
  Plant("tests/numerics/base_test.cpp",
        "#include \"numerics/base.h\"\n#include \"signals/wave.h\"\n");
  Plant("src/signals/notes.txt", "#include \"cli/ignored.h\"\n");

  const TrvIncludeScan scan = TrvScanIncludes(root_, layers);
  EXPECT_EQ(scan.filesScanned, 6);
  // Findings follow the layer list and not the order of planting, so gui comes before cli, and src
  // comes before tests.
  EXPECT_EQ(TrvDescribe(scan.upward),
            "src/signals/wave.cpp:4 includes analysis/estimate.h\n"
            "src/gui/window.cpp:1 includes cli/commands.h\n"
            "src/cli/main.cpp:2 includes gui/window.h\n"
            "tests/numerics/base_test.cpp:2 includes signals/wave.h\n");
}

TEST(IncludeLayers, NoFileOfTheTreeIncludesALayerAboveItsOwn) {
  const std::vector<std::string> layers = LayerOrder();
  // An empty or cut-off list would let the last check pass without testing anything.
  ASSERT_GE(layers.size(), 9u);
  const TrvIncludeScan scan = TrvScanIncludes(TARVIK_SOURCE_DIR, layers);
  EXPECT_GT(scan.filesScanned, 200);  // the scan found the tree
  EXPECT_EQ(TrvDescribe(scan.upward), "");
}
