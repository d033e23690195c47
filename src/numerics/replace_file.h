// Writing a file so that a failure half way never destroys the file already there. Every file
// the program writes (experiment, Matlab scripts, plot pictures, transfer functions) goes
// through these, so a full disk or a missing folder costs nothing but the new data.
#pragma once

#include <functional>
#include <string>

// Writes contents to a new temporary file in the target's folder (made first, with its
// parents, when missing), flushes it to disk and renames it over path. On any failure the
// temporary file is removed, path is left byte for byte as it was, the result is false and
// reason (when not null) holds the operating system's reason ("No space left on device").
// A new file gets the usual permissions (0666 less the umask); a replaced file keeps its own.
bool TrvReplaceFile(const std::string& path, const std::string& contents,
                    std::string* reason = nullptr);

// The same for a writer that must open the file by name itself (a library's file writer):
// write(temporary, reason) fills the new temporary file named `temporary` in the target's
// folder and returns false with reason set when it could not; only a whole file replaces path.
bool TrvReplaceFileBy(
    const std::string& path,
    const std::function<bool(const std::string& temporary, std::string* reason)>& write,
    std::string* reason = nullptr);

// The same for contents written piece by piece (a file too long to be held whole first):
// write(fd, reason) writes the whole text to the open temporary file fd, leaves it open, and
// returns false with reason set when it could not.
bool TrvReplaceFileWith(const std::string& path,
                        const std::function<bool(int fd, std::string* reason)>& write,
                        std::string* reason = nullptr);

// Appends contents to the file at path (a missing file counts as empty) the same way: the old
// contents and the new are written together into the temporary file, which then replaces the
// old one, so a failed append never leaves half a block behind.
bool TrvAppendFile(const std::string& path, const std::string& contents,
                   std::string* reason = nullptr);

// The whole file at path in found. False with reason set when it exists but cannot be read
// (a folder, no permission); a missing file gives true and an empty found.
bool TrvReadWholeFile(const std::string& path, std::string& found, std::string* reason = nullptr);
