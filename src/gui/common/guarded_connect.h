// Connecting a handler to a widget's signal so that nothing it throws crosses GTK's C frames:
// the body runs inside TrvGuard, which reports the failure and goes on. Every window connects
// its handlers through this one helper.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

// body runs for signal of widget (a signal that passes only the widget: "clicked",
// "activate", "changed", "toggled", "value-changed"); place names it in a failure report.
// The body is destroyed with the widget.
void TrvConnectGuarded(GtkWidget* widget, const char* signal, std::string place,
                       std::function<void(GtkWidget* widget)> body);

// Sets a flag for a scope and restores its earlier value on leaving it, also when the scope
// is left by an exception: a handler that fails must not leave the window's flags set.
class TrvFlagScope {
 public:
  TrvFlagScope(bool& flag, bool value) : flag_(flag), was_(flag) { flag_ = value; }
  ~TrvFlagScope() { flag_ = was_; }
  TrvFlagScope(const TrvFlagScope&) = delete;
  TrvFlagScope& operator=(const TrvFlagScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};
