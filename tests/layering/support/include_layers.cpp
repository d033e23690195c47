/*
 * Reads the quoted includes of each layer's files under src and tests and reports those that break
 * the layer order. A layer's position in the given list is its level, so the check comes down to
 * comparing two positions, with an extra rule for layers that are closed to all others. The file
 * listing is separate so that other scans can use it.
 */
#include "layering/support/include_layers.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

// Layers whose headers only they themselves may include, whatever the order says.
bool IncludedOnlyByItself(const std::string& layer) {
  return layer == "gui" || layer == "cli";
}

bool IsSourceFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

}  // namespace

std::vector<std::filesystem::path> TrvSourceFilesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps reports the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TrvIncludeScan TrvScanIncludes(const std::filesystem::path& root,
                               const std::vector<std::string>& layers) {
  namespace fs = std::filesystem;
  // Captures the first folder of the path, "signals" from "signals/x.h". A header named without a
  // folder does not match.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  TrvIncludeScan scan;
  for (const char* tree : {"src", "tests"}) {
    for (std::size_t own = 0; own < layers.size(); ++own) {
      for (const fs::path& path : TrvSourceFilesBelow(root / tree / layers[own])) {
        ++scan.filesScanned;
        std::ifstream in(path);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
          ++number;
          std::smatch match;
          if (!std::regex_search(text, match, include)) continue;
          const auto target = std::find(layers.begin(), layers.end(), match[1].str());
          if (target == layers.end()) continue;  // not a layer: system or test-only folder
          const std::size_t level = static_cast<std::size_t>(target - layers.begin());
          if (level == own) continue;
          // The second condition catches a layer listed after gui that includes it, which the
          // order alone would allow.
          if (level > own || IncludedOnlyByItself(*target)) {
            const std::string header = text.substr(text.find('"') + 1);
            scan.upward.push_back({fs::relative(path, root).generic_string(), number,
                                   header.substr(0, header.find('"'))});
          }
        }
      }
    }
  }
  return scan;
}

std::string TrvDescribe(const std::vector<TrvUpwardInclude>& upward) {
  std::string text;
  for (const TrvUpwardInclude& found : upward) {
    text += found.file + ":" + std::to_string(found.line) + " includes " + found.header + "\n";
  }
  return text;
}
