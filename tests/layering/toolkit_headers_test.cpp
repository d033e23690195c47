// Only the gui layer sees GTK: a toolkit header anywhere else would tie an engine or the
// command-line tool to the main window's toolkit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// "file:line includes <header>" for every GTK or GDK header included outside src/gui/ and
// tests/gui/.
std::string ToolkitIncludesOutsideGui(const fs::path& root) {
  static const std::regex toolkit(R"(^\s*#\s*include\s*<((gtk|gdk|gail)[^>]*)>)");
  std::string found;
  for (const char* tree : {"src", "tests", "bench", "fuzz"}) {
    if (!fs::is_directory(root / tree)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / tree)) {
      const fs::path relative = fs::relative(entry.path(), root);
      const std::string layer = std::next(relative.begin())->string();
      if (!entry.is_regular_file() || layer == "gui") continue;
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch match;
        if (std::regex_search(line, match, toolkit)) {
          found += relative.generic_string() + ":" + std::to_string(number) + " includes <" +
                   match[1].str() + ">\n";
        }
      }
    }
  }
  return found;
}

TEST(ToolkitHeaders, FoundOnlyInTheGuiLayer) {
  const fs::path planted = fs::temp_directory_path() / "tarvik_toolkit_headers";
  fs::remove_all(planted);
  fs::create_directories(planted / "src/gui");
  fs::create_directories(planted / "src/render");
  std::ofstream(planted / "src/gui/window.cpp") << "#include <gtk/gtk.h>\n";
  std::ofstream(planted / "src/render/page.cpp")
      << "#include <pango/pangocairo.h>\n#include <gdk/gdkcairo.h>\n";
  EXPECT_EQ(ToolkitIncludesOutsideGui(planted),
            "src/render/page.cpp:2 includes <gdk/gdkcairo.h>\n");
  fs::remove_all(planted);

  EXPECT_EQ(ToolkitIncludesOutsideGui(TARVIK_SOURCE_DIR), "");
}

}  // namespace
