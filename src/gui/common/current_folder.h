// The program's data folders (Experiments/, Data/) hang under the current folder; the parts
// of a path the windows show.
#pragma once

#include <string>

// The folder the program was started in.
std::string TrvCurrentFolder();
// The current folder joined with subfolder; an absolute subfolder stands for itself.
std::string TrvInCurrentFolder(const std::string& subfolder);
// The folder part of path ("." for a bare name) and its last part.
std::string TrvFolderOf(const std::string& path);
std::string TrvBaseNameOf(const std::string& path);
