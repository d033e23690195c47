// The "ERROR:" and "WARNING:" lines of the message channel, picked out while the channel goes
// on writing every line where it did: for a window that shows the last of them, or lists
// those of one run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "numerics/message_channel.h"

class TrvWarningLines {
 public:
  // onLine (may be empty) is called with each such line as it completes, without its line end.
  explicit TrvWarningLines(std::function<void(const std::string& line)> onLine = {});
  TrvWarningLines(const TrvWarningLines&) = delete;
  TrvWarningLines& operator=(const TrvWarningLines&) = delete;

  // Every such line since construction, in order.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Add(const std::string& text);

  std::function<void(const std::string&)> onLine_;
  std::string partial_;  // the text after the last line end so far
  std::vector<std::string> lines_;
  TrvMessageTee tee_;  // last: it posts into the members above
};
