// Text made piece by piece for a file: collected in a string, or written straight to an open
// file through a buffer of fixed size, so that a file of tens of megabytes (the longest run's
// logged data) is never held whole in memory. Both give the same bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

class TrvTextSink {
 public:
  // Appends to text, which must outlive the sink.
  explicit TrvTextSink(std::string& text);
  // Writes to the open file descriptor fd, in blocks of about kBlockBytes; call Flush at the
  // end. The sink never closes fd.
  explicit TrvTextSink(int fd);
  ~TrvTextSink();
  TrvTextSink(const TrvTextSink&) = delete;
  TrvTextSink& operator=(const TrvTextSink&) = delete;

  static constexpr std::size_t kBlockBytes = 1 << 20;

  void Append(const char* data, std::size_t length);
  void Append(const std::string& text) { Append(text.data(), text.size()); }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  void Append(char c) { Append(&c, 1); }
  // value in its shortest exact form (as TrvAppendRoundTrip writes it), then a line end.
  void RoundTripLine(double value);
  // The last character appended; '\0' before the first.
  char Last() const { return last_; }

  // Hands what is buffered to the file. False once any write has failed; every later piece
  // is dropped then, and Reason() names the system's reason ("No space left on device").
  bool Flush();
  bool Failed() const { return error_ != 0; }
  std::string Reason() const;

 private:
  void WriteBuffer();

  std::string* text_ = nullptr;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
  char last_ = '\0';
};
