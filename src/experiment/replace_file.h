// Writing a file so that a failure half way never destroys the file already there.
#pragma once

#include <string>

// Writes contents to a new temporary file in the target's folder, flushes it to disk and
// renames it over path. On any failure the temporary file is removed, path is left as it
// was, and the result is false. A new file gets the usual permissions (0666 less the
// umask); a replaced file keeps its own.
bool TrvReplaceFile(const std::string& path, const std::string& contents);
