// The item syntax shared by the five sections of an experiment file: every item is one
// whitespace-free token on its own line, tables are embedded between "<MAT>" and "<NMAT>".
#pragma once

#include <cstddef>
#include <string>

#include "numerics/matrix.h"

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

 private:
  std::string out;
};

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

// True when text holds nothing but white space.
bool TrvIsBlank(const std::string& text);

// A table read from the byte form between "<MAT>" and "<NMAT>": a new matrix, an invalid
// one or the shared error matrix, as the byte-form reader returns them; none (after a
// message) when the header claims more elements than the block can hold.
TrvMatrix* TrvTableFromBlock(const std::string& block);
