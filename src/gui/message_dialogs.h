// Modal messages over the main window: information, error and an OK/Cancel question. Held as
// functions so tests can answer them without a person.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

struct TrvMessageDialogs {
  enum class Kind { kInformation, kError };

  // Shows text (already translated) and returns when the user has closed it.
  std::function<void(Kind kind, const std::string& text)> show;
  // True only when the user chose OK.
  std::function<bool(const std::string& text)> ask;
};

// Modal GTK message boxes, destroyed after their answer, belonging to the window *parent holds
// when they are shown (none once it is null), so they never refer to a destroyed window.
TrvMessageDialogs TrvModalMessageDialogs(GtkWidget* const* parent);
