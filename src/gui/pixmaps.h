// Images the windows use (the program icon among them), looked up by file name in the pixmap
// folders registered at start-up, the latest first.
#pragma once

#include <gtk/gtk.h>

#include <string>

void TrvAddPixmapDirectory(const std::string& directory);

// Full path of the first registered folder holding filename; empty when none does.
std::string TrvFindPixmapFile(const std::string& filename);

// A new pixbuf of the named file (the caller unrefs it), or null with the warning
// "Couldn't find pixmap file: %s" when no registered folder holds a readable one.
GdkPixbuf* TrvCreatePixbuf(const std::string& filename);
