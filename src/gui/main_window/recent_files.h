// The experiment files used last, for File, Open Recent: each once, told apart by their folder
// where two share a name.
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
// The list the state uses: its own, or the user's.
GtkRecentManager* TrvRecentManager(const TrvGuiState& state);
// The entries of that list's experiment files that still exist, as the menu shows them.
std::vector<TrvRecentEntry> TrvRecentEntries(const TrvGuiState& state);
