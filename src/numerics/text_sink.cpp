#include "numerics/text_sink.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "numerics/number_format.h"

namespace {

// Room kept behind the block for one more number, so that a number is formatted straight into
// the buffer without a check of its own.
constexpr std::size_t kSlack = 64;

}  // namespace

TrvTextSink::TrvTextSink(std::string& text) : text_(&text) {}

TrvTextSink::TrvTextSink(int fd) : fd_(fd), buffer_(new char[kBlockBytes + kSlack]) {}

TrvTextSink::~TrvTextSink() = default;

void TrvTextSink::Append(const char* data, std::size_t length) {
  if (length == 0) return;
  last_ = data[length - 1];
  if (text_ != nullptr) {
    text_->append(data, length);
    return;
  }
  while (length > 0) {
    if (used_ >= kBlockBytes) WriteBuffer();
    const std::size_t room = kBlockBytes - used_;
    const std::size_t piece = length < room ? length : room;
    std::memcpy(buffer_.get() + used_, data, piece);
    used_ += piece;
    data += piece;
    length -= piece;
  }
}

void TrvTextSink::RoundTripLine(double value) {
  last_ = '\n';
  if (text_ != nullptr) {
    TrvAppendRoundTrip(*text_, value);
    text_->push_back('\n');
    return;
  }
  // Formatted straight into the buffer, the same text TrvAppendRoundTrip gives: without a
  // precision to_chars writes the shortest form that parses back exactly; 64 bytes hold the
  // longest ("-2.2250738585072014e-308" has 24).
  if (used_ >= kBlockBytes) WriteBuffer();
  char* out = buffer_.get() + used_;
  const auto result = std::to_chars(out, out + kSlack - 1, value);
  char* end = result.ptr;
  if (result.ec != std::errc()) {
    std::memcpy(out, "nan", 3);
    end = out + 3;
  }
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - buffer_.get());
}

void TrvTextSink::WriteBuffer() {
  const char* data = buffer_.get();
  std::size_t left = used_;
  used_ = 0;
  while (left > 0 && error_ == 0) {
    const ssize_t written = write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

bool TrvTextSink::Flush() {
  if (text_ == nullptr && used_ > 0) WriteBuffer();
  return error_ == 0;
}

std::string TrvTextSink::Reason() const {
  return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}
