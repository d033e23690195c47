// The item syntax shared by the five sections of an experiment file: every item is one
// whitespace-free token on its own line, tables are embedded between "<MAT>" and "<NMAT>".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "numerics/matrix.h"
#include "numerics/text_sink.h"

// Builds a section text item by item.
class TrvSectionWriter {
 public:
  void Double(double value);
  void Int(int value);
  void Bool(bool value);
  // Blanks (and any other white space, which would split the token) become "$"; an empty
  // text is written as a lone "$" so that the following items stay in place.
  void Text(const std::string& text);
  // "<MAT>" + byte form + "<NMAT>"; a missing table is "<MAT>", line end, "<NMAT>".
  // lineAfterOpenTag puts a line end directly after "<MAT>" (forcing-function tables).
  void Matrix(const TrvMatrix* table, bool lineAfterOpenTag = false);
  void Line(const std::string& text);  // text and a line end, as is
  const std::string& Result() const { return out; }
  // The text itself, without a copy (the output section is tens of megabytes); the writer is
  // empty afterwards.
  std::string Take() { return std::move(out); }

 private:
  std::string out;
};

// What TrvSectionWriter::Matrix writes, straight to out (the logged data are tens of
// megabytes).
void TrvWriteTableItem(TrvTextSink& out, const TrvMatrix* table, bool lineAfterOpenTag = false);

// Reads the plain items of a section in order, like extraction from a text stream: once
// an item cannot be read, it and every later item report failure and leave their
// targets unchanged.
class TrvSectionReader {
 public:
  explicit TrvSectionReader(const std::string& text) : text(text) {}
  bool Double(double& value);
  bool Int(int& value);
  bool Bool(bool& value);  // 0 or 1
  // One token; a lone "$" is the empty text, otherwise every "$" becomes a blank.
  bool Text(std::string& value);
  bool Failed() const { return failed; }

 private:
  bool SkipSpace();

  const std::string& text;
  std::size_t pos = 0;
  bool failed = false;
};

// Returns what lies between the first open tag and the first close tag of text and
// removes that span, tags included. Empty (and text unchanged) when either tag is missing
// or the close tag comes first.
std::string TrvCutBlock(std::string& text, const std::string& openTag, const std::string& closeTag);
// As TrvCutBlock, but the span is overwritten with blanks instead of removed, so nothing after
// it moves: the logged data behind the small sections are tens of megabytes.
std::string TrvBlankBlock(std::string& text, const std::string& openTag,
                          const std::string& closeTag);
// Where TrvCutBlock would cut: the span from the open tag to the end of the close tag and the
// inside between them; false when it would cut nothing.
bool TrvFindBlock(const std::string& text, const std::string& openTag, const std::string& closeTag,
                  std::size_t& spanBegin, std::size_t& insideBegin, std::size_t& insideEnd,
                  std::size_t& spanEnd);

// True when text holds nothing but white space.
bool TrvIsBlank(const std::string& text);

// A table read from the byte form between "<MAT>" and "<NMAT>": a new matrix, an invalid
// one or the shared error matrix, as the byte-form reader returns them; none (after a
// message) when the header claims more elements than the block can hold.
// The block is read where it lies, without a copy.
TrvMatrix* TrvTableFromBlock(std::string_view block);
