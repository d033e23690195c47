// The writer every file of the program goes through: a write or append that fails leaves the
// old file byte for byte, leaves no temporary file, and says why.
#include "numerics/replace_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <system_error>

#include "common/file_size_limit.h"

namespace {

// A fresh folder, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; an empty path_
    // records that no folder was made.
    std::string pattern = std::string(TARVIK_BINARY_DIR) + "/replace_file_XXXXXX";
    path_ = mkdtemp(&pattern[0]) == nullptr ? "" : pattern;
  }
  ~ScratchFolder() {
    // A destructor must not throw, so removal takes the overload that reports through an error
    // code.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries, sorted, one a line.
  std::string Listing() const {
    // directory_iterator gives entries in no fixed order, so the set sorts them for comparison
    // with a literal. It does not descend: a folder shows as its own name only.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
  }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  // The temporary stream is flushed and closed at the end of this statement, so the contents are
  // in the file before the next call looks at it.
  std::ofstream(path, std::ios::binary) << contents;
}

TEST(ReplaceFile, AppendAddsToTheOldContentsAndStartsAMissingFile) {
  ScratchFolder folder;
  const std::string path = folder.File("new/log.m");
  std::string reason;
  ASSERT_TRUE(TrvAppendFile(path, "first\n", &reason)) << reason;
  ASSERT_TRUE(TrvAppendFile(path, "second\n", &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(path), "first\nsecond\n");
  EXPECT_EQ(folder.Listing(), "new\n");
}

TEST(ReplaceFile, FailuresHalfWayKeepTheOldFileAndNameTheReason) {
  ScratchFolder folder;
  const std::string old(3000, 'o');
  const std::string added(3000, 'n');  // old + added is over the limit, each alone is not
  struct Case {
    const char* name;
    // Both functions fit this one signature; replace is handed the whole 6000 bytes, append only
    // the 3000 to add to the 3000 already there.
    bool (*write)(const std::string&, const std::string&, std::string*);
    std::string contents;
  };
  const Case cases[] = {{"replace", TrvReplaceFile, old + added}, {"append", TrvAppendFile, added}};
  for (const Case& c : cases) {
    const std::string path = folder.File("target.m");
    WriteWholeFile(path, old);
    std::string reason;
    bool written = true;
    {
      // The limit covers only this block: 3000 bytes fit under 4096, 6000 do not. The result and
      // the reason are declared outside it so that they can be checked once it is gone.
      FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.active());
      written = c.write(path, c.contents, &reason);
    }
    EXPECT_FALSE(written) << c.name;
    EXPECT_EQ(reason, std::strerror(EFBIG)) << c.name;
    EXPECT_EQ(ReadWholeFile(path), old) << c.name;
    EXPECT_EQ(folder.Listing(), "target.m\n") << c.name;
  }
}

TEST(ReplaceFile, AWriterOfItsOwnReplacesTheFileOnlyWhenItSucceeds) {
  ScratchFolder folder;
  const std::string path = folder.File("target.trv");
  WriteWholeFile(path, "old");
  struct Case {
    const char* name;
    std::function<bool(int, std::string*)> write;
    bool written;
    std::string reason;
    std::string contents;
  };
  const Case cases[] = {
      {"refused",
       [](int fd, std::string* why) {
         // Four bytes are already written when this writer refuses, so the old contents survive
         // only if fd is not the target file itself.
         if (write(fd, "half", 4) != 4) return false;
         *why = "no room";
         return false;
       },
       false, "no room", "old"},
      {"thrown", [](int, std::string*) -> bool { throw std::bad_alloc(); }, false, "out of memory",
       "old"},
      {"written", [](int fd, std::string*) { return write(fd, "new text", 8) == 8; }, true, "",
       "new text"},
  };
  for (const Case& c : cases) {
    std::string reason;
    // The exception of the "thrown" case has to come back as false with a reason; if it escaped,
    // the test would fail here.
    EXPECT_EQ(TrvReplaceFileWith(path, c.write, &reason), c.written) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(ReadWholeFile(path), c.contents) << c.name;
    EXPECT_EQ(folder.Listing(), "target.trv\n") << c.name;
  }
}

// Files whose size the system does not know beforehand are read whole too.
TEST(ReplaceFile, ReadWholeFileReadsFilesOfUnknownAndKnownSize) {
  ScratchFolder folder;
  const std::string path = folder.File("known");
  const std::string contents(200000, 'k');
  WriteWholeFile(path, contents);
  // Used for both reads without clearing, so the second must replace the 200000 characters of the
  // first.
  std::string found;
  ASSERT_TRUE(TrvReadWholeFile(path, found));
  EXPECT_TRUE(found == contents) << found.size();
  // The kernel reports a size of 0 for this file.
  ASSERT_TRUE(TrvReadWholeFile("/proc/version", found));
  EXPECT_FALSE(found.empty());
  EXPECT_EQ(found, ReadWholeFile("/proc/version"));
}

TEST(ReplaceFile, AppendToSomethingUnreadableChangesNothing) {
  ScratchFolder folder;
  // A folder cannot be read as a file, hence EISDIR; the file inside shows that the folder was not
  // replaced or emptied.
  std::filesystem::create_directory(folder.File("inner"));
  WriteWholeFile(folder.File("inner/keep"), "kept");
  std::string reason;
  EXPECT_FALSE(TrvAppendFile(folder.File("inner"), "x", &reason));
  EXPECT_EQ(reason, std::strerror(EISDIR));
  EXPECT_EQ(ReadWholeFile(folder.File("inner/keep")), "kept");
  EXPECT_EQ(folder.Listing(), "inner\n");
}

}  // namespace
