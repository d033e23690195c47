// The writer every file of the program goes through: a write or append that fails leaves the
// old file byte for byte, leaves no temporary file, and says why.
#include "experiment/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/file_size_limit.h"
#include "experiment/support/experiment_samples.h"

namespace {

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

TEST(ReplaceFile, AppendToSomethingUnreadableChangesNothing) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("inner"));
  WriteWholeFile(folder.File("inner/keep"), "kept");
  std::string reason;
  EXPECT_FALSE(TrvAppendFile(folder.File("inner"), "x", &reason));
  EXPECT_EQ(reason, std::strerror(EISDIR));
  EXPECT_EQ(ReadWholeFile(folder.File("inner/keep")), "kept");
  EXPECT_EQ(folder.Listing(), "inner\n");
}

}  // namespace
