// Which units of one source folder include which, and the circles among them. A unit is a
// header with its source; a source without a header of its own belongs to the header whose
// functions it defines (the handlers of one page beside the header that declares them all).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct TrvIncludeEdge {
  std::string to;   // the unit included, "gui/main_window/run_flow"
  std::string via;  // where, "src/gui/main_window/refresh.cpp:17"
};

// Unit (path below src without extension) -> the other units it includes, each once.
using TrvIncludeGraph = std::map<std::string, std::vector<TrvIncludeEdge>>;

// Scans the .h, .cpp and .inc files below root/src/folder ("gui"); includes of files outside
// that folder are left out.
TrvIncludeGraph TrvScanIncludeGraph(const std::filesystem::path& root, const std::string& folder);

// The groups of units that reach each other through what they include (two or more units
// each), every group sorted, in the order of their first unit.
std::vector<std::vector<std::string>> TrvIncludeCycleGroups(const TrvIncludeGraph& graph);

// One line per group of units that reach each other: the shortest circle through the group's
// first unit, each step with the include that makes it, and the group's other members.
// "a -> b (src/a.cpp:3) -> a (src/b.h:5)\n"; empty when there is no circle.
std::string TrvDescribeIncludeCycles(const TrvIncludeGraph& graph);
