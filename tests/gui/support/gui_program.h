// The tarvik program started in-process on the test display, with the build tree as its
// installation; its messages are recorded and its questions answered by the test.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/startup.h"

struct RecordedMessages {
  std::vector<std::string> shown;  // information and error texts, in order
  std::vector<std::string> asked;  // questions, in order
  bool answer = true;              // the answer to every question
};

class TestProgram {
 public:
  // args: the command-line arguments after the program name.
  explicit TestProgram(const std::vector<std::string>& args = {},
                       const std::string& installation = TARVIK_BINARY_DIR);
  ~TestProgram();

  bool started = false;
  RecordedMessages messages;
  TrvGuiProgram program;

  GtkWidget* Window() { return program.State().mainWindow; }

 private:
  std::vector<std::string> argumentTexts_;
  std::vector<char*> arguments_;
};

// Lets GTK handle every pending event (drawing, allocation) before the test looks.
void ProcessPendingEvents();

// Lets GTK run until done() holds (true) or ten seconds have passed (false): the file chooser
// loads folders and checks files in the background.
bool WaitUntil(const std::function<bool()>& done);

// The visible top-level windows titled title.
int CountWindowsTitled(const std::string& title);

// Collects the warnings and critical messages logged by GLib, GTK and Tarvik while it lives.
class WarningRecorder {
 public:
  WarningRecorder();
  ~WarningRecorder();
  std::vector<std::string> messages;

 private:
  std::vector<unsigned> handlers_;
};
