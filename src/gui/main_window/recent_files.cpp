/*
 * Builds the Open Recent entries from a GTK recent manager and adds files to that same manager.
 * Reading goes in two stages: the manager's items are filtered down to existing local experiment
 * files and sorted newest first, then the paths are merged, cut to the limit and labelled. The
 * second stage needs no manager, only a list of paths already in menu order. Reading and noting
 * both pick their manager through TrvRecentManager, so a list set in the state replaces the user's
 * own for both.
 */
#include "gui/main_window/recent_files.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gui/common/current_folder.h"
#include "gui/gui_state.h"

namespace {

constexpr std::size_t kRecentLimit = 10;

// Only the last four bytes are lowered and compared, so "RUN.TRV" passes too. The size check keeps
// the offset from going below the start of the string.
bool IsExperimentFile(const std::string& path) {
  const std::string extension = ".trv";
  if (path.size() <= extension.size()) return false;
  gchar* tail = g_ascii_strdown(path.c_str() + path.size() - extension.size(), -1);
  const bool matches = extension == tail;
  g_free(tail);
  return matches;
}

// The local experiment files of manager that still exist, the most recently used first.
std::vector<std::string> RecentExperimentFiles(GtkRecentManager* manager) {
  std::vector<std::pair<time_t, std::string>> found;
  GList* items = gtk_recent_manager_get_items(manager);
  for (GList* item = items; item != nullptr; item = item->next) {
    GtkRecentInfo* info = static_cast<GtkRecentInfo*>(item->data);
    // Null for a remote item or a URI that does not convert; g_free below accepts it.
    gchar* file = gtk_recent_info_is_local(info)
                      ? g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr)
                      : nullptr;
    if (file != nullptr && IsExperimentFile(file) && g_file_test(file, G_FILE_TEST_IS_REGULAR)) {
      found.emplace_back(
          std::max(gtk_recent_info_get_modified(info), gtk_recent_info_get_visited(info)), file);
    }
    g_free(file);
    // The list from the manager holds a reference to each item, so each is released here and the
    // list itself after the loop.
    gtk_recent_info_unref(info);
  }
  g_list_free(items);
  // Stable, so files with equal times keep the manager's order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (const auto& entry : found) paths.push_back(entry.second);
  return paths;
}

}  // namespace

std::vector<TrvRecentEntry> TrvRecentMenuEntries(const std::vector<std::string>& paths,
                                                 std::size_t limit) {
  std::vector<TrvRecentEntry> entries;
  for (const std::string& path : paths) {
    // Counted on merged entries: a duplicate does not use up a place.
    if (entries.size() >= limit) break;
    // One file reached by two spellings ("a/./b.trv", a link) is one entry.
    char* real = realpath(path.c_str(), nullptr);
    // realpath gives null for a path it cannot resolve; the spelling is then only tidied as text.
    // Its buffer comes from malloc, the other from GLib, hence the two ways of freeing.
    gchar* canonical = g_canonicalize_filename(real != nullptr ? real : path.c_str(), nullptr);
    const std::string file = canonical;
    g_free(canonical);
    std::free(real);
    bool listed = false;
    for (const TrvRecentEntry& entry : entries) listed = listed || entry.path == file;
    if (!listed) entries.push_back({file, TrvBaseNameOf(file)});
  }
  // Files of the same name are told apart by their folder: its name, or its whole path when
  // that name is shared too.
  for (TrvRecentEntry& entry : entries) {
    // /a/x/run.trv and /a/y/run.trv become "run.trv (x)" and "run.trv (y)"; /a/x/run.trv and
    // /b/x/run.trv share the folder name x, so both show the whole folder. Only paths are
    // compared, so labels already changed do not matter.
    const std::string name = TrvBaseNameOf(entry.path);
    const std::string folder = TrvFolderOf(entry.path);
    bool sameName = false;
    bool sameFolderName = false;
    for (const TrvRecentEntry& other : entries) {
      if (&other == &entry || TrvBaseNameOf(other.path) != name) continue;
      sameName = true;
      sameFolderName =
          sameFolderName || TrvBaseNameOf(TrvFolderOf(other.path)) == TrvBaseNameOf(folder);
    }
    if (sameName)
      entry.label = name + " (" + (sameFolderName ? folder : TrvBaseNameOf(folder)) + ")";
  }
  return entries;
}

void TrvNoteRecentFile(const TrvGuiState& state, const std::string& path) {
  gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  // A file URI can only be made from an absolute path; when the conversion fails, nothing is
  // noted.
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  if (uri != nullptr) gtk_recent_manager_add_item(TrvRecentManager(state), uri);
  g_free(uri);
  g_free(absolute);
}

GtkRecentManager* TrvRecentManager(const TrvGuiState& state) {
  return state.recentFiles != nullptr ? state.recentFiles : gtk_recent_manager_get_default();
}

std::vector<TrvRecentEntry> TrvRecentEntries(const TrvGuiState& state) {
  return TrvRecentMenuEntries(RecentExperimentFiles(TrvRecentManager(state)), kRecentLimit);
}
