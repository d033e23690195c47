/*
 * Builds the include graph of one source folder from the text of its files and finds the circles
 * in it. Each file is scanned line by line for includes and function names, then files are merged
 * into units, and only then are includes turned into edges between units, because an edge needs
 * the final unit of both ends. The circles are the strongly connected groups of that graph. For
 * the report, a breadth-first search picks one short circle out of each group, and the rest of the
 * group is listed by name.
 */
#include "layering/support/include_graph.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "layering/support/include_layers.h"

namespace {

namespace fs = std::filesystem;

struct ScannedFile {
  std::string relative;  // "src/gui/x.cpp"
  std::string stem;      // "gui/x"
  bool header = false;
  std::vector<std::pair<std::string, int>> includes;  // stems inside the folder, with line
  // In a header this also catches the functions it declares, which is what UnitOfOrphanSource
  // looks up.
  std::set<std::string> calledNames;                  // every "name(" of the file
  std::set<std::string> definedNames;                 // "name(" opening a line at column 0
};

std::string WithoutExtension(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}

// Works on single lines of text without preprocessing, so a definition is recognised by its layout
// alone.
ScannedFile Scan(const fs::path& root, const fs::path& path, const std::string& folder) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]*)")re");
  static const std::regex call(R"(\b([A-Za-z_]\w*)\s*\()");
  ScannedFile file;
  file.relative = fs::relative(path, root).generic_string();
  file.stem = WithoutExtension(fs::relative(path, root / "src").generic_string());
  file.header = path.extension() == ".h";
  std::ifstream in(path);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch match;
    if (std::regex_search(text, match, include)) {
      // The slash is part of the comparison, so "gui" does not match a folder whose name merely
      // begins with gui.
      if (match[1].str().rfind(folder + "/", 0) == 0) {
        file.includes.emplace_back(WithoutExtension(match[1].str()), line);
      }
      continue;
    }
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      file.calledNames.insert((*it)[1].str());
    }
    // A line ending in ';' is a declaration or statement, not a definition: "void
    // TrvOpenWindow();" is passed over, "void TrvConnectPage(int page) {" counts. The cast is
    // needed because isalpha is undefined for negative char values.
    const bool opensDefinition = !text.empty() &&
                                 std::isalpha(static_cast<unsigned char>(text[0])) &&
                                 text.back() != ';' && text.rfind("namespace", 0) != 0;
    // The first name before a bracket is taken, which on such a line is the function's own name.
    if (opensDefinition && std::regex_search(text, match, call)) {
      file.definedNames.insert(match[1].str());
    }
  }
  return file;
}

// The header whose functions source defines most, among those it includes; its own stem when
// it defines none of theirs.
std::string UnitOfOrphanSource(const ScannedFile& source,
                               const std::map<std::string, const ScannedFile*>& headers) {
  std::string unit = source.stem;
  std::size_t most = 0;
  for (const auto& included : source.includes) {
    const auto header = headers.find(included.first);
    if (header == headers.end()) continue;
    std::size_t shared = 0;
    for (const std::string& name : source.definedNames)
      shared += header->second->calledNames.count(name);
    // Strictly greater, so of two headers with equal counts the one included first wins, and a
    // count of zero never replaces the source's own stem.
    if (shared > most) {
      most = shared;
      unit = included.first;
    }
  }
  return unit;
}

}  // namespace

TrvIncludeGraph TrvScanIncludeGraph(const fs::path& root, const std::string& folder) {
  std::vector<ScannedFile> files;
  for (const fs::path& path : TrvSourceFilesBelow(root / "src" / folder)) {
    files.push_back(Scan(root, path, folder));
  }
  // Points into files, which must not grow from here on. The map has to be complete before the
  // next loop, which asks it whether a source has a header.
  std::map<std::string, const ScannedFile*> headers;
  for (const ScannedFile& file : files) {
    if (file.header) headers[file.stem] = &file;
  }
  std::map<std::string, std::string> unitOf;  // stem -> unit
  for (const ScannedFile& file : files) {
    const bool orphan = !file.header && headers.count(file.stem) == 0;
    unitOf[file.stem] = orphan ? UnitOfOrphanSource(file, headers) : file.stem;
  }
  TrvIncludeGraph graph;
  for (const ScannedFile& file : files) {
    const std::string& from = unitOf[file.stem];
    // Creates the entry even for a unit that includes nothing, so every scanned unit is in the
    // graph.
    std::vector<TrvIncludeEdge>& edges = graph[from];
    for (const auto& included : file.includes) {
      const auto known = unitOf.find(included.first);
      // A file that was not found by the scan stays a unit under its own stem.
      const std::string to = known == unitOf.end() ? included.first : known->second;
      const bool listed = std::any_of(edges.begin(), edges.end(),
                                      [&](const TrvIncludeEdge& edge) { return edge.to == to; });
      // Drops a source's include of its own header, which would look like a circle of one. Of
      // several includes between the same two units, the first one met supplies the place that is
      // reported.
      if (to != from && !listed) {
        edges.push_back({to, file.relative + ":" + std::to_string(included.second)});
      }
    }
  }
  return graph;
}

// Tarjan's algorithm. index is the order of the first visit, low the smallest index known to be
// reachable among units still on the stack. For a -> b -> a, a gets 0 and b gets 1; b's edge back
// lowers low[b] to 0, so b closes no group, and a, whose low equals its index, takes both off the
// stack.
std::vector<std::vector<std::string>> TrvIncludeCycleGroups(const TrvIncludeGraph& graph) {
  std::map<std::string, int> index;
  std::map<std::string, int> low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> groups;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    onStack.insert(unit);
    const auto out = graph.find(unit);
    if (out != graph.end()) {
      for (const TrvIncludeEdge& edge : out->second) {
        if (index.count(edge.to) == 0) {
          visit(edge.to);
          low[unit] = std::min(low[unit], low[edge.to]);
        } else if (onStack.count(edge.to) != 0) {
          low[unit] = std::min(low[unit], index[edge.to]);
        }
      }
    }
    if (low[unit] != index[unit]) return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      group.push_back(member);
    } while (member != unit);
    // A unit alone in its group is in no circle with another.
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      groups.push_back(group);
    }
  };
  for (const auto& unit : graph) {
    if (index.count(unit.first) == 0) visit(unit.first);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

namespace {

// The steps of the shortest way from the group's first unit back to it, inside the group.
std::vector<const TrvIncludeEdge*> ShortestCircle(const TrvIncludeGraph& graph,
                                                  const std::vector<std::string>& group) {
  const std::string& start = group.front();
  const std::set<std::string> members(group.begin(), group.end());
  // For each unit reached, its predecessor and the edge used. The edges are pointers into graph,
  // so graph must outlive the result.
  std::map<std::string, std::pair<std::string, const TrvIncludeEdge*>> cameFrom;
  std::deque<std::string> queue = {start};
  const TrvIncludeEdge* closing = nullptr;
  std::string last;
  while (!queue.empty() && closing == nullptr) {
    const std::string unit = queue.front();
    queue.pop_front();
    for (const TrvIncludeEdge& edge : graph.at(unit)) {
      if (members.count(edge.to) == 0) continue;
      // The search goes outward by distance, so the first edge back to start closes a shortest
      // circle. Within a group of two or more, one is bound to exist.
      if (edge.to == start) {
        closing = &edge;
        last = unit;
        break;
      }
      if (cameFrom.count(edge.to) == 0) {
        cameFrom[edge.to] = {unit, &edge};
        queue.push_back(edge.to);
      }
    }
  }
  // Collected from the end: the closing edge, then back through cameFrom to start, and finally
  // reversed. For one -> two -> three -> one, last is three.
  std::vector<const TrvIncludeEdge*> steps = {closing};
  for (std::string unit = last; unit != start; unit = cameFrom[unit].first) {
    steps.push_back(cameFrom[unit].second);
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

}  // namespace

std::string TrvDescribeIncludeCycles(const TrvIncludeGraph& graph) {
  std::string text;
  for (const std::vector<std::string>& group : TrvIncludeCycleGroups(graph)) {
    text += group.front();
    std::set<std::string> onCircle;
    for (const TrvIncludeEdge* step : ShortestCircle(graph, group)) {
      text += " -> " + step->to + " (" + step->via + ")";
      // The last step leads back to the first unit, so that one is in the set too and is not
      // repeated among the others.
      onCircle.insert(step->to);
    }
    std::string others;
    for (const std::string& unit : group) {
      if (onCircle.count(unit) == 0) others += (others.empty() ? "" : ", ") + unit;
    }
    if (!others.empty()) text += "; in the same circle: " + others;
    text += "\n";
  }
  return text;
}
