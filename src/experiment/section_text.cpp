#include "experiment/section_text.h"

#include <algorithm>
#include <climits>

#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/text_sink.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next header number as the byte-form reader takes it: a whole white-space separated
// token read atoi-style, so that "45<3897" counts 45 there and here alike.
long long HeaderNumber(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && !IsSpace(text[pos])) ++pos;
  return TrvParseInteger(text.substr(start, pos - start));
}

}  // namespace

void TrvSectionWriter::Double(double value) {
  Line(TrvFormatRoundTrip(value));
}

void TrvSectionWriter::Int(int value) {
  Line(std::to_string(value));
}

void TrvSectionWriter::Bool(bool value) {
  Line(value ? "1" : "0");
}

void TrvSectionWriter::Text(const std::string& text) {
  if (text.empty()) {
    Line("$");
    return;
  }
  std::string token = text;
  for (char& c : token) {
    if (IsSpace(c)) c = '$';
    // Angle brackets would let a name hold a section tag, which the reader cuts at.
    if (c == '<') c = '(';
    if (c == '>') c = ')';
  }
  Line(token);
}

void TrvSectionWriter::Matrix(const TrvMatrix* table, bool lineAfterOpenTag) {
  if (table != nullptr && table->IsValid())
    out.reserve(out.size() + static_cast<std::size_t>(table->Count()) * 21 + 128);
  TrvTextSink sink(out);
  TrvWriteTableItem(sink, table, lineAfterOpenTag);
}

void TrvWriteTableItem(TrvTextSink& out, const TrvMatrix* table, bool lineAfterOpenTag) {
  if (table == nullptr || !table->IsValid()) {
    out.Append("<MAT>\n<NMAT>\n");
    return;
  }
  out.Append("<MAT>");
  if (lineAfterOpenTag) out.Append('\n');
  table->WriteByteString(out);
  if (out.Last() != '\n') out.Append('\n');
  out.Append("<NMAT>\n");
}

void TrvSectionWriter::Line(const std::string& text) {
  out += text;
  out += '\n';
}

bool TrvSectionReader::SkipSpace() {
  if (failed) return false;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  if (pos >= text.size()) failed = true;
  return !failed;
}

bool TrvSectionReader::Double(double& value) {
  if (!SkipSpace()) return false;
  const char* start = text.c_str() + pos;
  const char* end = start;
  double parsed = TrvParseDouble(start, &end);
  if (end == start) {
    failed = true;
    return false;
  }
  pos += static_cast<std::size_t>(end - start);
  value = parsed;
  return true;
}

bool TrvSectionReader::Int(int& value) {
  if (!SkipSpace()) return false;
  std::size_t p = pos;
  bool negative = false;
  if (text[p] == '+' || text[p] == '-') {
    negative = text[p] == '-';
    ++p;
  }
  long long magnitude = 0;
  std::size_t digits = 0;
  bool overflow = false;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    if (!overflow) {
      magnitude = magnitude * 10 + (text[p] - '0');
      if (magnitude > static_cast<long long>(INT_MAX) + 1) overflow = true;
    }
    ++p;
    ++digits;
  }
  long long signedValue = negative ? -magnitude : magnitude;
  if (digits == 0 || overflow || signedValue > INT_MAX || signedValue < INT_MIN) {
    failed = true;
    return false;
  }
  pos = p;
  value = static_cast<int>(signedValue);
  return true;
}

bool TrvSectionReader::Bool(bool& value) {
  std::size_t before = pos;
  int number = 0;
  if (!Int(number)) return false;
  if (number != 0 && number != 1) {
    pos = before;
    failed = true;
    return false;
  }
  value = number == 1;
  return true;
}

bool TrvSectionReader::Text(std::string& value) {
  if (!SkipSpace()) return false;
  std::size_t end = pos;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  std::string token = text.substr(pos, end - pos);
  pos = end;
  if (token == "$") {
    value.clear();
    return true;
  }
  for (char& c : token) {
    if (c == '$') c = ' ';
  }
  value = token;
  return true;
}

bool TrvFindBlock(const std::string& text, const std::string& openTag, const std::string& closeTag,
                  std::size_t& spanBegin, std::size_t& insideBegin, std::size_t& insideEnd,
                  std::size_t& spanEnd) {
  const std::size_t open = text.find(openTag);
  const std::size_t close = text.find(closeTag);
  if (open == std::string::npos || close == std::string::npos) return false;
  const std::size_t begin = open + openTag.size();
  if (close < begin) return false;
  spanBegin = open;
  insideBegin = begin;
  insideEnd = close;
  spanEnd = close + closeTag.size();
  return true;
}

std::string TrvCutBlock(std::string& text, const std::string& openTag,
                        const std::string& closeTag) {
  std::size_t span = 0, begin = 0, end = 0, spanEnd = 0;
  if (!TrvFindBlock(text, openTag, closeTag, span, begin, end, spanEnd)) return std::string();
  std::string inside = text.substr(begin, end - begin);
  text.erase(span, spanEnd - span);
  return inside;
}

std::string TrvBlankBlock(std::string& text, const std::string& openTag,
                          const std::string& closeTag) {
  std::size_t span = 0, begin = 0, end = 0, spanEnd = 0;
  if (!TrvFindBlock(text, openTag, closeTag, span, begin, end, spanEnd)) return std::string();
  std::string inside = text.substr(begin, end - begin);
  text.replace(span, spanEnd - span, spanEnd - span, ' ');
  return inside;
}

bool TrvIsBlank(const std::string& text) {
  for (char c : text) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

TrvMatrix* TrvTableFromBlock(std::string_view block) {
  // Every stored element takes at least two bytes (a digit and a line end). A header that
  // claims more elements than the block could hold is damage, and believing it would
  // allocate for data that is not there.
  // The reader stops at a zero byte too; only the header is read here, without a copy, and
  // only its bytes are searched for one.
  const std::size_t first = std::min(block.find_first_not_of(" \t\n\r\v\f"), block.size());
  const std::string_view head = block.substr(0, first + 64);
  const std::string text(head.substr(0, head.find('\0')));
  std::size_t pos = 0;
  const long long rows = HeaderNumber(text, pos);
  const long long cols = HeaderNumber(text, pos);
  const long long room = static_cast<long long>(block.size() / 2);
  if (rows > 0 && cols > 0 && (rows > room || cols > room || rows * cols > room)) {
    TrvMessage() << "ERROR: a table of " << std::to_string(rows) << " x " << std::to_string(cols)
                 << " elements does not fit in its block of " << std::to_string(block.size())
                 << " bytes [in TrvExperimentSettings::LoadFromFile()]\n";
    return nullptr;
  }
  // The byte-form reader refuses buffers of 20 bytes or less, which a whole 1 x 1 table
  // such as a run-end table of 1024 rows ("1\n1\n1\n9.99e+99\n1024\n") is. Pad it with
  // zero bytes, as a byte buffer would be, so a complete small table is not lost; an
  // empty block still gets the reader's own message.
  constexpr std::size_t kShortestBuffer = 21;
  if (block.size() < kShortestBuffer && !TrvIsBlank(std::string(block))) {
    std::string padded(block);
    padded.resize(kShortestBuffer, '\0');
    return TrvMatrix::FromBytes(padded.data(), static_cast<long long>(padded.size()));
  }
  return TrvMatrix::FromBytes(block.data(), static_cast<long long>(block.size()));
}
