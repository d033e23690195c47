#include "numerics/message_channel.h"

#include <iostream>
#include <locale>
#include <mutex>
#include <utility>

namespace {

// The default sink: standard output, flushed after every message so that the lines keep
// their place among those of standard error.
void WriteToStandardOutput(const std::string& text) {
  std::cout << text;
  std::cout.flush();
}

// Never destroyed, so that objects released during static destruction can still report.
TrvMessageSink& CurrentSink() {
  static TrvMessageSink* sink = new TrvMessageSink(WriteToStandardOutput);
  return *sink;
}

}  // namespace

void TrvPostMessage(const std::string& text) {
  // Files analysed on several threads may report at once: one message at a time reaches the
  // sink. Recursive, as a sink may itself post.
  static std::recursive_mutex lock;
  const std::lock_guard<std::recursive_mutex> hold(lock);
  const TrvMessageSink& sink = CurrentSink();
  if (sink) sink(text);
}

TrvMessage::TrvMessage() {
  text_.imbue(std::locale::classic());
}

TrvMessage::~TrvMessage() {
  const std::string text = text_.str();
  if (!text.empty()) TrvPostMessage(text);
}

TrvMessageGuard::TrvMessageGuard(TrvMessageSink sink)
    : previous_(std::exchange(CurrentSink(), std::move(sink))) {}

TrvMessageGuard::~TrvMessageGuard() {
  CurrentSink() = std::move(previous_);
}

TrvMessageTee::TrvMessageTee(TrvMessageSink also) : previous_(CurrentSink()) {
  TrvMessageSink first = previous_;
  CurrentSink() = [first, also](const std::string& text) {
    if (first) first(text);
    if (also) also(text);
  };
}

TrvMessageTee::~TrvMessageTee() {
  CurrentSink() = std::move(previous_);
}

TrvMessageCapture::TrvMessageCapture()
    : guard_([this](const std::string& text) { text_ += text; }) {}

std::string TrvMessageCapture::Take() {
  return std::exchange(text_, std::string());
}
