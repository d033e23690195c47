// The tarvik program driven as a user would: controls set and clicked by name, answers to
// its questions and file choosers queued beforehand, runs made by the simulated subject, and
// everything it showed recorded. Each driver works in a fresh temporary current folder.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "gui/support/gui_program.h"
#include "simulation/frame_source.h"
#include "simulation/simulated_subject.h"

class TrvExperimentSettings;

class WindowDriver {
 public:
  WindowDriver();
  ~WindowDriver();

  bool Started() const { return program_->started; }
  TrvGuiState& State() { return program_->program.State(); }
  TrvExperimentSettings& Experiment();
  // The experiment as it is now, to which a test applies what an action should have done.
  std::unique_ptr<TrvExperimentSettings> ExperimentCopy();
  GtkWidget* Find(const std::string& name);
  const std::string& Folder() const { return folder_; }

  // As the user does it; each runs the handlers and then the pending events.
  void Click(const std::string& name);  // buttons, tool buttons and menu items
  void Choose(const std::string& combo, int index);
  void Type(const std::string& entry, const std::string& text);
  void Spin(const std::string& spin, double value);
  void Toggle(const std::string& check, bool active);
  // A button of another window (an editor).
  void ClickIn(GtkWidget* window, const std::string& button);

  std::string Label(const std::string& name);
  std::string Status();

  // Queued answers, used in order; a question or chooser with none left fails the test and
  // is answered Cancel.
  std::deque<bool> answers;
  std::deque<TrvMessageDialogs::Choice> choices;
  std::deque<TrvMessageDialogs::Recovery> recoveries;
  std::deque<std::string> files;  // paths; "" answers Cancel
  // What the program said and asked, in order.
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  std::vector<TrvFileRequest> requests;
  int plotWindowsOpened = 0;
  int stepPlotWindowsOpened = 0;

  // Runs are made by this model subject; with failNextRuns > 0 that many runs fail as
  // failure says: no frame (with failureReason as the source's error), or a frame of other
  // columns that the controller refuses.
  enum class Failure { kNoFrame, kBadFrame };
  TrvSubjectParameters subject;
  int failNextRuns = 0;
  Failure failure = Failure::kBadFrame;
  std::string failureReason;
  int runsMade = 0;
  // Called inside every run, before the subject moves.
  std::function<void(TrvGuiState&)> duringRun;
  // Changes the subject's frame before the controller gets it (a late clock, a short run).
  std::function<void(TrvMatrix&)> alterFrame;

 private:
  std::string previousFolder_;
  std::string folder_;
  std::unique_ptr<TestProgram> program_;
  std::unique_ptr<TrvFrameSource> source_;
};

// Runs tarvik-cli with arguments; true when it succeeded (a failure is reported).
bool RunCli(const std::vector<std::string>& arguments);

// What a run of tarvik-cli gave, for tests that expect it to fail.
struct CliResult {
  int status = -1;  // exit status, -1 when it could not be started or did not exit
  std::string out;
  std::string err;
};
CliResult RunCliFor(const std::vector<std::string>& arguments);
