// The byte form of TrvMatrix: the text stored in experiment files and transfer-function files.
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <new>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/replace_file.h"
#include "numerics/text_sink.h"

std::string TrvMatrix::ToByteString() const {
  std::string text;
  AppendByteString(text);
  return text;
}

void TrvMatrix::AppendByteString(std::string& text) const {
  // Most logged values take 17 to 20 characters in their exact form.
  text.reserve(text.size() + static_cast<std::size_t>(count_) * 21 + 64);
  TrvTextSink sink(text);
  WriteByteString(sink);
}

void TrvMatrix::WriteByteString(TrvTextSink& out) const {
  out.Append(std::to_string(rows_) + "\n");
  out.Append(std::to_string(cols_) + "\n");
  out.Append(std::to_string(count_) + "\n");
  out.RoundTripLine(reservedValue_);
  for (int r = 0; r < rows_; ++r) {
    const double* row = RowData(r);
    for (int c = 0; c < cols_; ++c) out.RoundTripLine(row[c]);
  }
}

// The caller owns the returned array and frees it with delete[]. On failure the result is nullptr
// and length keeps the value it came in with.
char* TrvMatrix::ToBytes(int& length) const {
  try {
    const std::string text = ToByteString();
    // The buffer has a minimum size that grows with the element count, and the rest stays zero.
    // With 4 elements that is 68 bytes: a text of 30 characters is followed by 38 zeros, while one
    // of 80 raises the size to 81, so at least one zero always ends the text.
    long long size = static_cast<long long>(count_) * 10 + 28;
    if (static_cast<long long>(text.size()) + 1 > size)
      size = static_cast<long long>(text.size()) + 1;
    // length is an int, so a larger size is turned into the same failure as a refused allocation,
    // handled by the catch below.
    if (size > INT_MAX) throw std::bad_alloc();
    char* buffer = new char[static_cast<std::size_t>(size)];
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), text.size());
    length = static_cast<int>(size);
    return buffer;
  } catch (const std::exception&) {
    TrvMessage() << "ERROR occurred while trying to convert TrvMatrix " << TrvAddressText(this)
                 << " to a Byte array. [in TrvMatrix::ToBytes()]" << std::endl;
    return nullptr;
  }
}

namespace {

// Reads white-space separated tokens of a text that may be cut off anywhere.
class TokenReader {
 public:
  // Keeps only pointers into the caller's text, which must outlive the reader.
  TokenReader(const char* data, std::size_t length) : data_(data), end_(data + length) {}

  // The next token read as a number (0 when it is none, as atof would), without a copy.
  bool NextNumber(double& value) {
    while (data_ < end_ && IsSpace(*data_)) ++data_;
    // The usual token, a plain decimal number ended by a blank or the text's end, in one
    // pass; anything else (a sign written '+', hexadecimal, junk) by the general rule below.
    if (data_ < end_ && *data_ != '+') {
      const auto parsed = std::from_chars(data_, end_, value, std::chars_format::general);
      // A number followed directly by other characters, as in "12abc", is not accepted here. data_
      // has not moved yet, so the general rule starts again at the same token and overwrites
      // value.
      if (parsed.ec == std::errc() && (parsed.ptr == end_ || IsSpace(*parsed.ptr))) {
        data_ = parsed.ptr;
        return true;
      }
    }
    const char* start = data_;
    while (data_ < end_ && !IsSpace(*data_)) ++data_;
    // Only the end of the text gets here without a token, and value is then untouched.
    if (start == data_) return false;
    const char* stop = nullptr;
    // The whole token is already consumed, whatever part of it is a number: "12abc" gives 12,
    // "abc" gives 0, and the next call starts at the following token. Later values therefore keep
    // their cells.
    value = TrvParseDouble(start, data_, &stop);
    if (stop == start) value = 0.0;
    return true;
  }

  bool Next(std::string& token) {
    while (data_ < end_ && IsSpace(*data_)) ++data_;
    const char* start = data_;
    while (data_ < end_ && !IsSpace(*data_)) ++data_;
    token.assign(start, data_);
    return !token.empty();
  }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
  }
  const char* data_;
  const char* end_;
};

}  // namespace

TrvMatrix* TrvMatrix::FromBytes(const char* data, long long length) {
  if (data == nullptr || length <= 20)
    return ErrorMatrix(
        "Failed to create TrvMatrix: Byte buffer to small to construct a TrvMatrix! (did you "
        "load the wrong file?) [in TrvMatrix::FromBytes()]");
  try {
    // The text ends at the first zero byte, which drops the padding ToBytes() adds; without one,
    // the whole length is text.
    const void* zero = std::memchr(data, 0, static_cast<std::size_t>(length));
    const std::size_t textLength =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - data)
                        : static_cast<std::size_t>(length);
    TokenReader reader(data, textLength);
    std::string token;
    // TrvParseInteger() saturates, so absurd sizes arrive as huge values. The check below tests
    // each side alone before multiplying, which keeps such values out of the product.
    long long rows = reader.Next(token) ? TrvParseInteger(token) : 0;
    long long cols = reader.Next(token) ? TrvParseInteger(token) : 0;
    reader.Next(token);  // the element count is redundant
    // The default applies only when the text ends before its fourth token.
    const double reserved = reader.Next(token) ? TrvParseDouble(token) : 9.99e99;

    // The size comes from the file: refuse what no real table has before allocating anything.
    if (rows > 0 && cols > 0 &&
        (rows > kMaxElements || cols > kMaxElements || rows * cols > kMaxElements))
      return ErrorMatrix("ERROR: Matrix size " + std::to_string(rows) + " x " +
                         std::to_string(cols) + " in byte form is above " +
                         std::to_string(kMaxElements) + " elements [in TrvMatrix::FromBytes()]");
    // A size of zero or less makes the constructor's invalid matrix; clamped so no cast wraps.
    if (rows < 0) rows = -1;
    if (cols < 0) cols = -1;

    TrvMatrix* m = new (std::nothrow) TrvMatrix(static_cast<int>(rows), static_cast<int>(cols));
    if (m == nullptr)
      return ErrorMatrix("Matrix could not be created. [in TrvMatrix::FromBytes()]");
    if (!m->valid_) return m;
    m->reservedValue_ = reserved;
    for (int r = 0; r < m->rows_; ++r)
      for (int c = 0; c < m->cols_; ++c) {
        // A text that ends early still gives a matrix: with 4 values for 2 x 3, the cells (1,1)
        // and (1,2) stay as the constructor left them.
        if (!reader.NextNumber(m->At(r, c))) return m;
      }
    return m;
  } catch (const std::exception&) {
    return ErrorMatrix(
        "ERROR occurred while trying to build a TrvMatrix from a Byte array! [in "
        "TrvMatrix::FromBytes()]");
  }
}

// Returns 1 on success and -1 on failure; reason is written only on failure. The file receives the
// full buffer, zero padding included.
int TrvMatrix::ToFile(const std::string& path, std::string* reason) const {
  int length = 0;
  char* buffer = ToBytes(length);
  std::string why = "the matrix has no byte form";
  bool written = false;
  if (buffer != nullptr) {
    try {
      written = TrvReplaceFile(path, std::string(buffer, static_cast<std::size_t>(length)), &why);
    } catch (...) {
      // Copying the buffer into a string can throw; catching it here lets control reach the
      // delete[] below.
      why = "out of memory";
    }
    delete[] buffer;
  }
  if (!written) {
    if (reason != nullptr) *reason = why;
    TrvMessage() << "ERROR: Could not write matrix to file '" << path << "': " << why
                 << ". [in TrvMatrix::ToFile()]" << std::endl;
    return -1;
  }
  return 1;
}

TrvMatrix* TrvMatrix::FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Stays -1 when the file cannot be opened, which skips the read and ends in the error matrix.
  long long length = -1;
  if (file.is_open()) {
    file.seekg(0, std::ios::end);
    length = static_cast<long long>(file.tellg());
    file.seekg(0, std::ios::beg);
  }
  TrvMessage() << "length of file: " << std::to_string(length) << std::endl;
  if (length > 0) {
    try {
      std::vector<char> contents(static_cast<std::size_t>(length));
      file.read(contents.data(), static_cast<std::streamsize>(length));
      // A short read is not parsed; like an exception from the allocation, it falls through to the
      // error matrix at the end.
      if (file.gcount() == static_cast<std::streamsize>(length))
        return FromBytes(contents.data(), length);
    } catch (const std::exception&) {
    }
  }
  return ErrorMatrix("Could not create matrix from file '" + path + "'.");
}
