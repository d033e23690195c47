// The gui layer's shared helpers (src/gui/common/) stand below every window: they include no
// gui header from outside their folder, so that any window can use them without a circle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// "file:line includes header" for every gui header included from below folder that is not
// in folder itself.
std::string IncludesFromOutside(const fs::path& root, const std::string& folder) {
  static const std::regex include(R"re(^\s*#\s*include\s*"(gui/[^"]*)")re");
  std::string found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "src" / folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, include) && match[1].str().rfind(folder + "/", 0) != 0) {
        found += fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(line) +
                 " includes " + match[1].str() + "\n";
      }
    }
  }
  return found;
}

TEST(GuiFolders, CommonHelpersIncludeNoOtherGuiHeader) {
  ASSERT_TRUE(fs::is_directory(fs::path(TARVIK_SOURCE_DIR) / "src/gui/common"));
  EXPECT_EQ(IncludesFromOutside(TARVIK_SOURCE_DIR, "gui/common"), "");
}

TEST(GuiFolders, AnIncludeFromOutsideIsNamed) {
  const fs::path root =
      fs::temp_directory_path() / ("tarvik_gui_folders_" + std::to_string(getpid()));
  fs::create_directories(root / "src/gui/common");
  std::ofstream(root / "src/gui/common/helper.cpp")
      << "#include \"gui/common/helper.h\"\n#include \"numerics/matrix.h\"\n"
         "#include \"gui/main_window/main_window.h\"\n";
  EXPECT_EQ(IncludesFromOutside(root, "gui/common"),
            "src/gui/common/helper.cpp:3 includes gui/main_window/main_window.h\n");
  fs::remove_all(root);
}

}  // namespace
