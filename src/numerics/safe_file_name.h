// A file-name part made from free text such as an experiment name: every character outside
// ASCII letters, digits, "_" and "." becomes "_", so no path separator or drive letter
// survives and the file stays inside the folder it is written to ("run 1/b" -> "run_1_b").
#pragma once

#include <string>

std::string TrvSafeFileName(const std::string& text);
