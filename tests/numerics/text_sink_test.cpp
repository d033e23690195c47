// The sink that the long files are written through: into a file it must give the same bytes as
// into a string, across its blocks, and a write that fails must be told, not lost.
#include "numerics/text_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "numerics/number_format.h"

namespace {

// Numbers of every form, many more than one block holds, with plain pieces between them.
void WriteSample(TrvTextSink& out) {
  const double special[] = {0.0,
                            -0.0,
                            1.0,
                            -30.0,
                            0.1,
                            1e100,
                            1e-5,
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            std::nan("")};
  for (double value : special) out.RoundTripLine(value);
  for (int i = 0; i < 300000; ++i) {
    out.RoundTripLine(0.3 * std::sin(0.001 * i) + 1e-4 * (i % 13));
    if (i % 1000 == 0) out.Append("<MAT>");
    if (i % 777 == 0) out.Append(std::string(5000, 'x') + "\n");
  }
}

TEST(TextSink, AFileGetsTheBytesOfTheStringAcrossItsBlocks) {
  std::string expected;
  {
    TrvTextSink sink(expected);
    WriteSample(sink);
    EXPECT_TRUE(sink.Flush());
    EXPECT_EQ(sink.Last(), '\n');
  }
  ASSERT_GT(expected.size(), 4 * TrvTextSink::kBlockBytes);
  // The numbers are those of the file's number format.
  std::string zeroToMinusThirty;
  for (double value : {0.0, -0.0, 1.0, -30.0}) {
    TrvAppendRoundTrip(zeroToMinusThirty, value);
    zeroToMinusThirty += '\n';
  }
  EXPECT_EQ(expected.substr(0, zeroToMinusThirty.size()), zeroToMinusThirty);

  char name[] = "/tmp/tarvik-text-sink-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  {
    TrvTextSink sink(fd);
    WriteSample(sink);
    EXPECT_TRUE(sink.Flush());
    EXPECT_FALSE(sink.Failed());
  }
  close(fd);
  std::ifstream in(name, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(name);
  EXPECT_TRUE(written == expected) << written.size() << " bytes written of " << expected.size();
}

TEST(TextSink, AFullDiskIsReportedWithTheSystemsReason) {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  TrvTextSink sink(fd);
  WriteSample(sink);
  EXPECT_TRUE(sink.Failed());  // a whole block went out before the end
  EXPECT_FALSE(sink.Flush());
  EXPECT_EQ(sink.Reason(), std::strerror(ENOSPC));
  close(fd);
}

}  // namespace
