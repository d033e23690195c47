/*
 * Runs the program in-process with scripted answers in place of its dialogs. The constructor moves
 * to a temporary folder, starts the program and replaces hooks in its state with functions that
 * record each request and take the front of a queue. The actions look up a control by name,
 * operate it through GTK so that its own handlers run, and then process the pending events.
 * Experiment runs reach DriverSource, which reads the driver's public settings at each run, so a
 * test can change them in between.
 */
#include "gui/support/window_driver.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"

namespace {

// Empties a folder before removing it, because g_remove takes only an empty one; a plain file goes
// straight to the last line.
void RemoveTree(const std::string& path) {
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
    if (GDir* dir = g_dir_open(path.c_str(), 0, nullptr)) {
      while (const gchar* name = g_dir_read_name(dir)) RemoveTree(path + "/" + name);
      g_dir_close(dir);
    }
  }
  g_remove(path.c_str());
}

}  // namespace

// The frame source of the driver's runs: its model subject, or the failure it was told of.
class DriverSource : public TrvFrameSource {
 public:
  explicit DriverSource(WindowDriver& driver) : driver_(driver), badFrame_(4, 12) {}

  // The bad frame and the altered copy are members, so the pointer handed out outlives the call;
  // an altered copy lasts until the next altered run replaces it.
  const TrvMatrix* RunExperiment(TrvExperimentSettings* experiment) override {
    ++driver_.runsMade;
    if (driver_.duringRun) driver_.duringRun(driver_.State());
    // Cleared first, so that a run ending in the bad frame does not report the time or error of
    // the run before.
    error_.clear();
    seconds_ = 0.0;
    if (driver_.failNextRuns > 0) {
      // With failNextRuns at 2, this run and the next fail and the third reaches the subject.
      --driver_.failNextRuns;
      if (driver_.failure == WindowDriver::Failure::kBadFrame) return &badFrame_;
      error_ = driver_.failureReason;
      return nullptr;
    }
    subject_ = std::make_unique<TrvSimulatedSubject>(driver_.subject);
    const TrvMatrix* frame = subject_->RunExperiment(experiment);
    seconds_ = subject_->GetRunSeconds();
    error_ = subject_->GetRunError();
    if (frame == nullptr || !driver_.alterFrame) return frame;
    altered_.reset(TrvMatrix::CopyFrom(*frame));
    driver_.alterFrame(*altered_);
    return altered_.get();
  }
  double GetRunSeconds() const override { return seconds_; }
  std::string GetRunError() const override { return error_; }

 private:
  WindowDriver& driver_;
  TrvMatrix badFrame_;
  std::unique_ptr<TrvSimulatedSubject> subject_;
  std::unique_ptr<TrvMatrix> altered_;
  double seconds_ = 0.0;
  std::string error_;
};

WindowDriver::WindowDriver() {
  gchar* current = g_get_current_dir();
  previousFolder_ = current;
  g_free(current);
  gchar* folder = g_dir_make_tmp("tarvik-gui-XXXXXX", nullptr);
  folder_ = folder != nullptr ? folder : "";
  g_free(folder);
  if (!folder_.empty()) g_chdir(folder_.c_str());

  // Started only after the change of folder, so relative paths used while starting fall in the
  // scratch folder; the hooks below need its state.
  program_ = std::make_unique<TestProgram>();
  TrvGuiState& state = State();
  state.messages.show = [this](TrvMessageDialogs::Kind, const std::string& text) {
    shown.push_back(text);
  };
  state.messages.ask = [this](const std::string& text) {
    asked.push_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    // With answers holding true and false, the first question gets yes, the second no, and a third
    // fails the test.
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  };
  state.messages.askSaveChanges = [this](const std::string& text) {
    asked.push_back(text);
    if (choices.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return TrvMessageDialogs::Choice::kCancel;
    }
    const TrvMessageDialogs::Choice choice = choices.front();
    choices.pop_front();
    return choice;
  };
  state.messages.askRecover = [this](const std::string& text) {
    asked.push_back(text);
    if (recoveries.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return TrvMessageDialogs::Recovery::kLater;
    }
    const TrvMessageDialogs::Recovery answer = recoveries.front();
    recoveries.pop_front();
    return answer;
  };
  state.chooseFile = [this](TrvGuiState&, const TrvFileRequest& request,
                            const std::function<void(const std::string&)>& chosen) {
    requests.push_back(request);
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file chooser in " << request.subfolder;
      return;
    }
    const std::string path = files.front();
    // Taken off the queue before chosen runs, so that a chooser opened from within chosen gets the
    // next path. An empty path is a cancel: chosen is not called.
    files.pop_front();
    if (!path.empty()) chosen(path);
  };
  state.openPlotWindow = [this](TrvGuiState&) { ++plotWindowsOpened; };
  state.openPlotWindowAt = [this](TrvGuiState&, int page) {
    ++(page == 12 ? stepPlotWindowsOpened : plotWindowsOpened);
  };
  // Boxes over the editors and the plot window are answered from the same queues.
  state.messagesOver = [this](GtkWidget*) { return State().messages; };
  source_ = std::make_unique<DriverSource>(*this);
  state.frameSource = source_.get();
}

// The program goes first, while the queues, hooks and frame source it refers to still exist. The
// folder is left before it is removed, and the queues are checked last, so cleaning up does not
// depend on them.
WindowDriver::~WindowDriver() {
  program_.reset();
  g_chdir(previousFolder_.c_str());
  if (!folder_.empty()) RemoveTree(folder_);
  EXPECT_TRUE(answers.empty()) << answers.size() << " answers left unused";
  EXPECT_TRUE(choices.empty()) << choices.size() << " choices left unused";
  EXPECT_TRUE(recoveries.empty()) << recoveries.size() << " recovery answers left unused";
  EXPECT_TRUE(files.empty()) << files.size() << " file choices left unused";
}

TrvExperimentSettings& WindowDriver::Experiment() {
  return *State().controller->GetExperiment();
}

std::unique_ptr<TrvExperimentSettings> WindowDriver::ExperimentCopy() {
  auto copy = std::make_unique<TrvExperimentSettings>();
  EXPECT_EQ(copy->LoadFromString(Experiment().ToString()), 1);
  return copy;
}

// A missing control is a non-fatal failure, so the test goes on and callers must handle null.
GtkWidget* WindowDriver::Find(const std::string& name) {
  GtkWidget* widget = TrvControl(State(), name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

void WindowDriver::Click(const std::string& name) {
  GtkWidget* widget = Find(name);
  if (widget == nullptr) return;
  if (GTK_IS_MENU_ITEM(widget)) {
    gtk_menu_item_activate(GTK_MENU_ITEM(widget));
  } else if (GTK_IS_TOOL_BUTTON(widget)) {
    // A GtkToolButton is not a GtkButton, so gtk_button_clicked would refuse it.
    g_signal_emit_by_name(widget, "clicked");
  } else {
    gtk_button_clicked(GTK_BUTTON(widget));
  }
  ProcessPendingEvents();
}

void WindowDriver::ClickIn(GtkWidget* window, const std::string& button) {
  ASSERT_NE(window, nullptr) << button;
  gtk_button_clicked(GTK_BUTTON(lookup_widget(window, button.c_str())));
  ProcessPendingEvents();
}

void WindowDriver::Choose(const std::string& combo, int index) {
  if (GtkWidget* widget = Find(combo)) gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index);
  ProcessPendingEvents();
}

// A spin button is an entry too and passes the check, but its value follows typed text only once
// it is updated; Spin sets the value itself.
void WindowDriver::Type(const std::string& entry, const std::string& text) {
  GtkWidget* widget = Find(entry);
  if (widget == nullptr) return;
  if (!GTK_IS_ENTRY(widget)) {
    ADD_FAILURE() << entry << " takes no typed text";
    return;
  }
  gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
  ProcessPendingEvents();
}

void WindowDriver::Spin(const std::string& spin, double value) {
  if (GtkWidget* widget = Find(spin)) gtk_spin_button_set_value(GTK_SPIN_BUTTON(widget), value);
  ProcessPendingEvents();
}

void WindowDriver::Toggle(const std::string& check, bool active) {
  if (GtkWidget* widget = Find(check)) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), active);
  }
  ProcessPendingEvents();
}

std::string WindowDriver::Label(const std::string& name) {
  GtkWidget* widget = Find(name);
  return widget == nullptr ? "" : gtk_label_get_text(GTK_LABEL(widget));
}

std::string WindowDriver::Status() {
  return TrvStatusText(State());
}

CliResult RunCliFor(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {TARVIK_BINARY_DIR "/src/cli/tarvik-cli"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not change until the process has run.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  gint status = -1;
  gchar* out = nullptr;
  gchar* err = nullptr;
  CliResult result;
  // A null working directory lets the child inherit the current folder, so relative paths mean the
  // driver's scratch folder while one exists. The status is a wait status and has to be decoded to
  // get the exit code.
  if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                   &status, nullptr) &&
      WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  result.out = out != nullptr ? out : "";
  result.err = err != nullptr ? err : "";
  g_free(out);
  g_free(err);
  return result;
}

bool RunCli(const std::vector<std::string>& arguments) {
  const CliResult result = RunCliFor(arguments);
  const bool ok = result.status == 0;
  if (!ok) ADD_FAILURE() << "tarvik-cli failed: " << result.err;
  return ok;
}
