// File, Open Recent: the experiment files used last, each once, told apart by their folder
// where two share a name; the menu follows the recent-files list while it lives.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <vector>

struct TrvGuiState;

// The file goes to the top of the recent-files menu.
void TrvNoteRecentFile(const TrvGuiState& state, const std::string& path);
// An entry of the recent-files menu: the file and what the menu shows for it.
struct TrvRecentEntry {
  std::string path;   // canonical
  std::string label;  // the file name, with its folder where another entry has the same name
};
// The entries for paths (most recent first): each file once, at most limit of them.
std::vector<TrvRecentEntry> TrvRecentMenuEntries(const std::vector<std::string>& paths,
                                                 std::size_t limit);
// The recent-files menu (File, Open Recent) lists the experiment files of manager (null: the
// user's list); not owned, it must outlive the window.
void TrvUseRecentFiles(TrvGuiState& state, GtkRecentManager* manager);
