// Modal messages over the main window: information, error and an OK/Cancel question. Held as
// functions so tests can answer them without a person.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

struct TrvMessageDialogs {
  enum class Kind { kInformation, kWarning, kError };
  // Answers to a question about unsaved changes.
  enum class Choice { kSave, kDiscard, kCancel };
  // Answers to the offer of a recovery file's runs.
  enum class Recovery { kRecover, kDiscard, kLater };

  // Shows text (already translated) and returns when the user has closed it.
  std::function<void(Kind kind, const std::string& text)> show;
  // True only when the user chose OK.
  std::function<bool(const std::string& text)> ask;
  // Save, Discard or Cancel (the close box counts as Cancel).
  std::function<Choice(const std::string& text)> askSaveChanges;
  // Recover, Discard or Later (the close box counts as Later).
  std::function<Recovery(const std::string& text)> askRecover;
};

// Modal GTK message boxes, destroyed after their answer, belonging to the window *parent holds
// when they are shown (none once it is null), so they never refer to a destroyed window.
TrvMessageDialogs TrvModalMessageDialogs(GtkWidget* const* parent);
