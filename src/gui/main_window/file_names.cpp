/*
 * Builds folder paths and file names for the program's own files. The folder function touches the
 * disk, and reports failure as an error box plus an empty string; the two naming functions only
 * work on strings.
 */
#include "gui/main_window/file_names.h"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

#include "gui/common/current_folder.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "numerics/safe_file_name.h"

std::string TrvDataFolder(TrvGuiState& state, const std::string& subfolder) {
  const std::string folder = TrvInCurrentFolder(subfolder);
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    // Copied first, because building the message below may overwrite errno.
    const std::string reason = std::strerror(errno);
    state.messages.show(TrvMessageDialogs::Kind::kError,
                        std::string(_("Could not create the folder ")) + folder + ": " + reason);
    return "";
  }
  return folder;
}

std::string TrvExperimentFileName(const std::string& name, const std::string& extension) {
  std::string safe = TrvSafeFileName(name);
  // A leading dot would hide the file; nothing left would leave only the extension.
  if (!safe.empty() && safe[0] == '.') safe[0] = '_';
  if (safe.empty()) safe = "Experiment";
  return safe + extension;
}

std::string TrvWithExtension(const std::string& path, const std::string& extension) {
  if (extension.empty() || path.size() < extension.size()) return path + extension;
  // The size check above keeps this start inside path. "run.TRV" with ".trv" gives the tail
  // ".TRV", lowered to ".trv", so path comes back unchanged.
  gchar* tail = g_ascii_strdown(path.c_str() + path.size() - extension.size(), -1);
  gchar* wanted = g_ascii_strdown(extension.c_str(), -1);
  const bool has = std::strcmp(tail, wanted) == 0;
  g_free(tail);
  g_free(wanted);
  return has ? path : path + extension;
}
