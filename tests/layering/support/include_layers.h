// Finds #include lines that point up the layer order. A file under src/<layer>/ or
// tests/<layer>/ may include headers of its own layer and of the layers before it; the gui and
// cli layers may be included only from themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct TrvUpwardInclude {
  std::string file;    // relative to the scanned root, "src/signals/x.cpp"
  int line = 0;        // 1-based
  std::string header;  // as written, "analysis/y.h"
};

struct TrvIncludeScan {
  int filesScanned = 0;
  std::vector<TrvUpwardInclude> upward;
};

// The .h, .cpp and .inc files below folder, sorted; none when there is no such folder.
std::vector<std::filesystem::path> TrvSourceFilesBelow(const std::filesystem::path& folder);

// `layers` in dependency order, lowest first. Scans every .h, .cpp and .inc file below
// root/src/<layer> and root/tests/<layer>.
TrvIncludeScan TrvScanIncludes(const std::filesystem::path& root,
                               const std::vector<std::string>& layers);

// One line per finding: "src/signals/x.cpp:12 includes analysis/y.h".
std::string TrvDescribe(const std::vector<TrvUpwardInclude>& upward);
