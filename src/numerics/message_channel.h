// The one way out for the engine's diagnostic lines: errors, warnings, progress lines and
// dumps. By default they go to standard output as written; a TrvMessageGuard sends them
// elsewhere for a block (a verbose option, a test, a message pane).
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

// Receives each message text as written, line ends included.
using TrvMessageSink = std::function<void(const std::string& text)>;

// Hands `text` to the current sink.
void TrvPostMessage(const std::string& text);

// Builds one message with stream syntax and posts it at the end of the statement:
//   TrvMessage() << "ERROR: ..." << count << std::endl;
// Numbers are written in the C locale, as a default-configured standard output stream writes them.
class TrvMessage {
 public:
  TrvMessage();
  ~TrvMessage();
  TrvMessage(const TrvMessage&) = delete;
  TrvMessage& operator=(const TrvMessage&) = delete;

  template <typename T, typename std::enable_if<!std::is_arithmetic<T>::value, int>::type = 0>
  TrvMessage& operator<<(const T& value) {
    text_ << value;
    return *this;
  }
  // Numbers by value, as a stream takes them: a class's static const member needs no
  // definition of its own then.
  template <typename T, typename std::enable_if<std::is_arithmetic<T>::value, int>::type = 0>
  TrvMessage& operator<<(T value) {
    text_ << value;
    return *this;
  }
  // std::endl and the other stream manipulators.
  TrvMessage& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    manipulator(text_);
    return *this;
  }

 private:
  std::ostringstream text_;
};

// Replaces the sink while it lives and then restores the one it replaced, so guards nest.
// An empty sink drops the messages.
class TrvMessageGuard {
 public:
  explicit TrvMessageGuard(TrvMessageSink sink);
  ~TrvMessageGuard();
  TrvMessageGuard(const TrvMessageGuard&) = delete;
  TrvMessageGuard& operator=(const TrvMessageGuard&) = delete;

 private:
  TrvMessageSink previous_;
};

// Adds a second sink while it lives: every message still goes to the sink in place before
// (standard output, a guard's), and also to `also`. Restores the sink it found when it goes.
class TrvMessageTee {
 public:
  explicit TrvMessageTee(TrvMessageSink also);
  ~TrvMessageTee();
  TrvMessageTee(const TrvMessageTee&) = delete;
  TrvMessageTee& operator=(const TrvMessageTee&) = delete;

 private:
  TrvMessageSink previous_;
};

// Collects the messages of its lifetime into one text.
class TrvMessageCapture {
 public:
  TrvMessageCapture();
  TrvMessageCapture(const TrvMessageCapture&) = delete;
  TrvMessageCapture& operator=(const TrvMessageCapture&) = delete;

  // Everything posted since construction or the last Take().
  const std::string& Text() const { return text_; }
  // Returns the text collected so far and starts again from empty.
  std::string Take();

 private:
  std::string text_;  // declared before the guard, which writes into it
  TrvMessageGuard guard_;
};
