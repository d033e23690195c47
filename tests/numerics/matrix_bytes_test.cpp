/*
 * Checks the byte form of TrvMatrix: a text with rows, columns, element count, reserved value and
 * then the elements row by row, one number per line, followed by zero bytes. The tests write it
 * with ToBytes, ToByteString and ToFile and read it back with FromBytes and FromFile. Refused
 * input yields the shared error matrix, which a test must not delete, while a zero or negative
 * size yields a separate invalid matrix that the caller owns. TrvMessageCapture collects the
 * posted text for comparison.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/file_size_limit.h"
#include "common/matrix_rows.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"

namespace {

// FromBytes on a copy of `text` without a terminating zero, so a read past `length` shows.
TrvMatrix* FromText(const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  return TrvMatrix::FromBytes(bytes.data(), static_cast<long long>(bytes.size()));
}

// Each test uses its own names here, so tests that run side by side do not overwrite each other's
// files.
std::string TempPath(const std::string& name) {
  return std::string(TARVIK_BINARY_DIR) + "/numerics_bytes_" + name;
}

TEST(TrvMatrixBytes, TwoByTwoLayout) {
  TrvMatrix m("1 2; 3 4");
  int length = 0;
  std::unique_ptr<char[]> bytes(m.ToBytes(length));
  ASSERT_NE(bytes, nullptr);
  // The buffer has 10 bytes for each of the 4 elements plus 28, although the text takes only 23 of
  // them.
  EXPECT_EQ(length, 68);
  const std::string text = "2\n2\n4\n9.99e+99\n1\n2\n3\n4\n";
  EXPECT_EQ(std::string(bytes.get()), text);
  // The 45 bytes behind the text must be zero: the first one ends the text for FromBytes and for
  // the std::string above.
  for (int i = static_cast<int>(text.size()); i < length; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(m.ToByteString(), text);
}

TEST(TrvMatrixBytes, BufferGrowsWithLongNumbers) {
  // Each element prints as 16 characters and a newline, so the four alone take 68 bytes. With 6
  // bytes for the sizes and 17 for the reserved value the text has 91, and the terminating zero
  // makes 92.
  TrvMatrix m("-1.23456789e-100 -1.23456789e-100; -1.23456789e-100 -1.23456789e-100");
  m.SetReservedValue(-9.87654321e-200);
  int length = 0;
  std::unique_ptr<char[]> bytes(m.ToBytes(length));
  EXPECT_EQ(length, static_cast<int>(m.ToByteString().size()) + 1);
  EXPECT_GT(length, 68);
  EXPECT_EQ(bytes[length - 1], 0);
}

TEST(TrvMatrixBytes, RoundTripKeepsEveryBit) {
  TrvMatrix m(2, 3);
  const double values[] = {1.0 / 3.0, -2e-7, 123456789.0, 0.02, -0.0, 1e300};
  // The index runs along the rows: i = 4 is row 1, column 1, which is where -0.0 ends up.
  for (int i = 0; i < 6; ++i) m.At(i / 3, i % 3) = values[i];
  m.SetReservedValue(2.5);
  int length = 0;
  std::unique_ptr<char[]> bytes(m.ToBytes(length));
  std::unique_ptr<TrvMatrix> back(TrvMatrix::FromBytes(bytes.get(), length));
  ASSERT_TRUE(back->IsValid());
  EXPECT_EQ(ToRows(*back), Rows({{1.0 / 3.0, -2e-7, 123456789.0}, {0.02, 0.0, 1e300}}));
  // -0.0 compares equal to 0.0, so the row comparison cannot notice a lost sign and it is checked
  // separately.
  EXPECT_TRUE(std::signbit(back->At(1, 1)));
  EXPECT_EQ(back->GetReservedValue(), 2.5);
}

TEST(TrvMatrixBytes, ReadsAnyExponentWidthAndMissingElements) {
  // The header announces 4 elements but only 2 follow; the second row is then zero and the matrix
  // stays valid.
  std::unique_ptr<TrvMatrix> m(FromText("2\n2\n4\n9.99e+099\n1.5e+003\n2\n"));
  ASSERT_TRUE(m->IsValid());
  EXPECT_EQ(m->GetReservedValue(), 9.99e99);
  EXPECT_EQ(ToRows(*m), Rows({{1500, 2}, {0, 0}}));

  // The text ends at the first zero byte.
  std::string text = "1\n2\n2\n9.99e+099\n7.000\n";
  text += '\0';
  text += "8\n";
  std::unique_ptr<TrvMatrix> cut(FromText(text));
  // The 8 lies behind the zero byte, so the second column stays 0 although the buffer contains a
  // number for it.
  EXPECT_EQ(ToRows(*cut), Rows({{7, 0}}));
}

TEST(TrvMatrixBytes, RefusesShortBuffersAndDamagedHeaders) {
  const std::string tooSmall =
      "Failed to create TrvMatrix: Byte buffer to small to construct a TrvMatrix! (did you "
      "load the wrong file?) [in TrvMatrix::FromBytes()]";
  struct Case {
    std::string text;
    std::string error;
  };
  // The limit equals 4096 x 4096, so 4097 x 4096 exceeds it by a single row. A row count too long
  // for 64 bits is clamped to the largest long long, as its message shows, and is then refused
  // like the others.
  const Case cases[] = {
      {"1\n1\n1\n9.99e+099\n5.0\n", tooSmall},  // 20 bytes
      {"", tooSmall},
      {"200000\n200000\n40000000000\n9.99e+99\n1\n",
       "ERROR: Matrix size 200000 x 200000 in byte form is above 16777216 elements "
       "[in TrvMatrix::FromBytes()]"},
      // rows * cols wraps to 1 in 64 bits and to 1 in 32 bits
      {"4294967297\n4294967297\n1\n9.99e+99\n1\n",
       "ERROR: Matrix size 4294967297 x 4294967297 in byte form is above 16777216 "
       "elements [in TrvMatrix::FromBytes()]"},
      {"99999999999999999999999\n1\n1\n9.99e+99\n1\n",
       "ERROR: Matrix size 9223372036854775807 x 1 in byte form is above 16777216 "
       "elements [in TrvMatrix::FromBytes()]"},
      {"4097\n4096\n16781312\n9.99e+99\n1\n",
       "ERROR: Matrix size 4097 x 4096 in byte form is above 16777216 elements [in "
       "TrvMatrix::FromBytes()]"},
  };
  for (const Case& c : cases) {
    TrvMessageCapture messages;
    // The result is the shared error matrix, so the loop does not free it, and the next failure
    // replaces its text.
    TrvMatrix* m = FromText(c.text);
    EXPECT_EQ(messages.Take(), "\n" + c.error + "\n");
    EXPECT_TRUE(TrvMatrix::IsErrorMatrix(m)) << c.text;
    EXPECT_EQ(m->GetError(), c.error);
  }
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(TrvMatrix::FromBytes(nullptr, 100)));

  // One digit more than the first refused case, which puts the boundary for a 1 x 1 matrix between
  // 20 and 21 bytes.
  std::unique_ptr<TrvMatrix> shortest(FromText("1\n1\n1\n9.99e+099\n5.00\n"));  // 21 bytes
  ASSERT_TRUE(shortest->IsValid());
  EXPECT_EQ(shortest->At(0, 0), 5.0);
}

TEST(TrvMatrixBytes, ZeroSizeOrGarbageGivesAnInvalidMatrix) {
  // These texts have at least 21 bytes, so the length check lets them through and their sizes
  // decide. The extra newlines bring the first text from 15 bytes to 21.
  const char* texts[] = {"0\n5\n0\n9.99e+99\n\n\n\n\n\n\n", "-3\n2\n-6\n9.99e+99\n1\n2\n3\n",
                         "2\n-1\n-2\n9.99e+99\n1\n2\n3\n", "-99999999999\n1\n1\n9.99e+99\n1\n",
                         "not a matrix at all, just text"};
  for (const char* text : texts) {
    TrvMatrix* m = FromText(text);
    EXPECT_FALSE(m->IsValid()) << text;
    EXPECT_FALSE(TrvMatrix::IsErrorMatrix(m));
    EXPECT_EQ(m->GetError(), "ERROR: Matrix Failed to Initialize");
    delete m;
  }
}

TEST(TrvMatrixBytes, FileRoundTrip) {
  const std::string path = TempPath("round_trip.tf");
  TrvMatrix m("40 0; 40 1");
  ASSERT_EQ(m.ToFile(path), 1);
  // Opening at the end makes tellg() return the file size, which follows the same rule as the
  // buffer: 10 bytes per element plus 28.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long long>(file.tellg()), 2 * 2 * 10 + 28);
  TrvMessageCapture messages;
  std::unique_ptr<TrvMatrix> back(TrvMatrix::FromFile(path));
  EXPECT_EQ(messages.Take(), "length of file: 68\n");
  EXPECT_EQ(ToRows(*back), Rows({{40, 0}, {40, 1}}));
  std::remove(path.c_str());
}

TEST(TrvMatrixBytes, FileFailuresAreReported) {
  TrvMatrix m("1 2");
  // A regular file in the middle of a path gives ENOTDIR for every user, whereas a folder without
  // write permission would not stop root.
  std::ofstream(TempPath("plain")) << "a file, not a folder";
  const std::string unwritable = TempPath("plain/m.tf");
  TrvMessageCapture messages;
  EXPECT_EQ(m.ToFile(unwritable), -1);
  EXPECT_EQ(messages.Take(), "ERROR: Could not write matrix to file '" + unwritable +
                                 "': " + std::strerror(ENOTDIR) + ". [in TrvMatrix::ToFile()]\n");

  messages.Take();
  // An unreadable path reports length -1 and an empty file, further down, length 0; both end in
  // the same kind of message and the shared error matrix.
  TrvMatrix* missing = TrvMatrix::FromFile(unwritable);
  EXPECT_EQ(messages.Take(),
            "length of file: -1\n\nCould not create matrix from file '" + unwritable + "'.\n");
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(missing));

  const std::string empty = TempPath("empty.tf");
  std::ofstream(empty).close();
  messages.Take();
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(TrvMatrix::FromFile(empty)));
  EXPECT_EQ(messages.Take(),
            "length of file: 0\n\nCould not create matrix from file '" + empty + "'.\n");
  std::remove(empty.c_str());
  std::remove(TempPath("plain").c_str());
}

// The editors' transfer-function file: a save on a full disk keeps the one already there.
TEST(TrvMatrixBytes, AFileWriteThatRunsOutOfRoomKeepsTheOldFile) {
  const std::string path = TempPath("kept.tf");
  ASSERT_EQ(TrvMatrix("40 0; 40 1").ToFile(path), 1);
  std::ifstream before(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  // The byte form needs 400 * 10 + 28 = 4028 bytes, so the 1000 byte limit stops it, while the old
  // file has only 68.
  TrvMatrix large(1, 400);  // about 4 KB of byte form
  std::string reason;
  int result = 0;
  {
    // The limit and the capture live only in this block, so the checks after it run without them.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    TrvMessageCapture messages;
    result = large.ToFile(path, &reason);
  }
  EXPECT_EQ(result, -1);
  // The text for EFBIG proves that the size limit caused the failure and not, for example, a bad
  // path.
  EXPECT_EQ(reason, std::strerror(EFBIG));
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()),
            old);
  std::remove(path.c_str());
}

}  // namespace
