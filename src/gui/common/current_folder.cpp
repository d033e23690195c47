/*
 * Wraps GLib's path functions, copying each result into a std::string and freeing GLib's buffer
 * before returning.
 */
#include "gui/common/current_folder.h"

#include <glib.h>

std::string TrvCurrentFolder() {
  gchar* current = g_get_current_dir();
  std::string path = current;
  g_free(current);
  return path;
}

std::string TrvInCurrentFolder(const std::string& subfolder) {
  if (g_path_is_absolute(subfolder.c_str())) return subfolder;
  // With /work as the current folder, "Data" gives /work/Data. The folder is read again on each
  // call, so changing it moves later results.
  gchar* current = g_get_current_dir();
  gchar* folder = g_build_filename(current, subfolder.c_str(), nullptr);
  std::string path = folder;
  g_free(folder);
  g_free(current);
  return path;
}

std::string TrvFolderOf(const std::string& path) {
  gchar* folder = g_path_get_dirname(path.c_str());
  std::string name = folder;
  g_free(folder);
  return name;
}

std::string TrvBaseNameOf(const std::string& path) {
  gchar* base = g_path_get_basename(path.c_str());
  std::string name = base;
  g_free(base);
  return name;
}
