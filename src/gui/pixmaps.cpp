/*
 * Keeps one process-wide list of image folders and loads pictures from it by file name. Folders
 * have to be added before a lookup can find anything in them, and the search stops at the first
 * regular file.
 */
#include "gui/pixmaps.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string>& Directories() {
  static std::vector<std::string> directories;
  return directories;
}

}  // namespace

void TrvAddPixmapDirectory(const std::string& directory) {
  std::vector<std::string>& directories = Directories();
  // Removing the folder first moves a repeated one to the front instead of listing it twice: A, B
  // plus B becomes B, A.
  directories.erase(std::remove(directories.begin(), directories.end(), directory),
                    directories.end());
  directories.insert(directories.begin(), directory);
}

std::string TrvFindPixmapFile(const std::string& filename) {
  for (const std::string& directory : Directories()) {
    gchar* path = g_build_filename(directory.c_str(), filename.c_str(), nullptr);
    std::string found = path;
    g_free(path);
    if (g_file_test(found.c_str(), G_FILE_TEST_IS_REGULAR)) return found;
  }
  return "";
}

GdkPixbuf* TrvCreatePixbuf(const std::string& filename) {
  const std::string path = TrvFindPixmapFile(filename);
  GdkPixbuf* pixbuf = path.empty() ? nullptr : gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (pixbuf == nullptr) g_warning("Couldn't find pixmap file: %s", filename.c_str());
  return pixbuf;
}
