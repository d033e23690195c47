// The program's data folders (Experiments/, Data/) hang under the current folder.
#pragma once

#include <string>

// The current folder joined with subfolder; an absolute subfolder stands for itself.
std::string TrvInCurrentFolder(const std::string& subfolder);
