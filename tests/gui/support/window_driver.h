// The tarvik program driven as a user would: controls set and clicked by name, answers to
// its questions and file choosers queued beforehand, runs made by the simulated subject, and
// everything it showed recorded. Each driver works in a fresh temporary current folder.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "gui/support/gui_program.h"
#include "simulation/simulated_subject.h"

class TrvExperimentSettings;

class WindowDriver {
 public:
  WindowDriver();
  ~WindowDriver();

  bool Started() const { return program_->started; }
  TrvGuiState& State() { return program_->program.State(); }
  TrvExperimentSettings& Experiment();
  GtkWidget* Find(const std::string& name);
  const std::string& Folder() const { return folder_; }

  // As the user does it; each runs the handlers and then the pending events.
  void Click(const std::string& name);  // buttons, tool buttons and menu items
  void Choose(const std::string& combo, int index);
  void Type(const std::string& entry, const std::string& text);  // also into a combo's entry
  void Spin(const std::string& spin, double value);
  void Toggle(const std::string& check, bool active);

  std::string Label(const std::string& name);
  std::string Status();

  // Queued answers, used in order; a question or chooser with none left fails the test and
  // is answered Cancel.
  std::deque<bool> answers;
  std::deque<TrvMessageDialogs::Choice> choices;
  std::deque<std::string> files;  // paths; "" answers Cancel
  // What the program said and asked, in order.
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  std::vector<TrvFileRequest> requests;
  int plotWindowsOpened = 0;
  int stepPlotWindowsOpened = 0;

  // Runs are made by this model subject; with failNextRuns > 0 that many runs deliver no
  // frame (the source reports failureKind with failureReason).
  TrvSubjectParameters subject;
  int failNextRuns = 0;
  TrvRunOutcome::Kind failureKind = TrvRunOutcome::Kind::kRefused;
  std::string failureReason;
  int runsMade = 0;

 private:
  std::string previousFolder_;
  std::string folder_;
  std::unique_ptr<TestProgram> program_;
};

// Runs tarvik-cli with arguments; true when it succeeded (a failure is reported).
bool RunCli(const std::vector<std::string>& arguments);
