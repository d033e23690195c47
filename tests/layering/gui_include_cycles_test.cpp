// The gui files call one way (handlers, then settings, then the refresh, then the controls):
// no unit of src/gui includes, directly or through others, a unit that includes it back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "layering/support/include_graph.h"

namespace {

namespace fs = std::filesystem;

class PlantedGui : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tarvik_gui_cycles_" + std::to_string(getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Plant(const std::string& file, const std::string& text) {
    const fs::path path = root_ / "src/gui" / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  fs::path root_;
};

TEST_F(PlantedGui, NamesEachCircleWithTheIncludesThatCloseIt) {
  // one -> two -> three -> one, where three's include back comes from a source without a
  // header of its own that defines what three declares; seven is in the same circle.
  Plant("a/one.h", "#pragma once\n");
  Plant("a/one.cpp",
        "#include \"gui/a/one.h\"\n#include \"gui/a/four.h\"\n"
        "#include \"numerics/matrix.h\"\n#include \"gui/a/two.h\"\n");
  Plant("a/two.h", "#pragma once\n");
  Plant("a/two.cpp", "#include \"gui/a/three.h\"\n#include \"gui/a/seven.h\"\n");
  Plant("a/three.h", "#pragma once\nvoid TrvConnectPage(int page);\n");
  Plant("a/three.cpp", "#include \"gui/a/three.h\"\n");
  Plant("a/page_handlers.cpp",
        "#include \"gui/a/three.h\"\n#include \"gui/a/one.h\"\n\n"
        "void TrvConnectPage(int page) {\n  Other(page);\n}\n");
  Plant("a/seven.h", "#pragma once\n");
  Plant("a/seven.cpp", "#include \"gui/a/one.h\"\n");
  // A chain that comes back nowhere.
  Plant("a/four.h", "#pragma once\n#include \"gui/b/eight.h\"\n");
  Plant("b/eight.h", "#pragma once\n");
  // A header and its source count as one: five's source includes six, six's header five.
  Plant("b/five.h", "#pragma once\n");
  Plant("b/five.cpp", "#include \"gui/b/five.h\"\n#include \"gui/b/six.h\"\n");
  Plant("b/six.h", "#pragma once\n#include \"gui/b/five.h\"\n");

  EXPECT_EQ(TrvDescribeIncludeCycles(TrvScanIncludeGraph(root_, "gui")),
            "gui/a/one -> gui/a/two (src/gui/a/one.cpp:4) -> gui/a/three (src/gui/a/two.cpp:1)"
            " -> gui/a/one (src/gui/a/page_handlers.cpp:2); in the same circle: gui/a/seven\n"
            "gui/b/five -> gui/b/six (src/gui/b/five.cpp:2) -> gui/b/five (src/gui/b/six.h:2)\n");
}

TEST_F(PlantedGui, ASourceThatDefinesNothingDeclaredStaysItsOwnUnit) {
  // main.cpp includes the window, the window's source nothing of main: no circle.
  Plant("window.h", "#pragma once\nvoid TrvOpenWindow();\n");
  Plant("window.cpp", "#include \"gui/window.h\"\n");
  Plant("main.cpp", "#include \"gui/window.h\"\n\nint main() {\n  TrvOpenWindow();\n}\n");
  const TrvIncludeGraph graph = TrvScanIncludeGraph(root_, "gui");
  ASSERT_EQ(graph.count("gui/main"), 1u);
  ASSERT_EQ(graph.at("gui/main").size(), 1u);
  EXPECT_EQ(graph.at("gui/main")[0].to, "gui/window");
  EXPECT_EQ(TrvDescribeIncludeCycles(graph), "");
}

TEST(GuiIncludeCycles, NoUnitOfTheGuiIncludesItselfBack) {
  const TrvIncludeGraph graph = TrvScanIncludeGraph(TARVIK_SOURCE_DIR, "gui");
  EXPECT_GT(graph.size(), 50u);  // the scan found the tree
  EXPECT_EQ(TrvDescribeIncludeCycles(graph), "");
}

}  // namespace
