// Small text helpers of the matrix parser, the experiment-file reader and the Matlab writer.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Appends the non-empty pieces between delimiters to `out` and returns the number of
// delimiters found. A text without a delimiter yields no pieces. After a delimiter the next
// search starts one character past its end, so a delimiter right after another one stays
// inside the next piece.
int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& out);

// Split() without collecting: calls `visit` with each non-empty piece in order (pieces of a
// long text need not all be held at once). Returns the number of delimiters found.
int SplitEach(const std::string& text, const std::string& delimiter,
              const std::function<void(const std::string&)>& visit);

// Removes from both ends every character that occurs in `characters`.
std::string Trim(const std::string& text, const std::string& characters);

// The text strictly between the first `open` and the first `close`; empty when either is
// missing or `close` comes before the end of `open`.
std::string GetBetween(const std::string& text, const std::string& open, const std::string& close);

// The same with the last occurrence of each.
std::string GetBetweenLast(const std::string& text, const std::string& open,
                           const std::string& close);

// Removes everything from the first `open` through the end of the first `close`; nothing
// happens when either is missing or `close` ends before `open` starts.
void EraseBetween(std::string& text, const std::string& open, const std::string& close);

// Local date and time as asctime() writes it ("Mon Dec 21 08:51:20 2026\n"), then one more
// line end.
std::string TimeStamp();
