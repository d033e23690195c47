// The tarvik program from start to exit: the controller, message catalogues, the toolkit with
// the user's locale but C numbers, pixmaps, the main window, the screen size, a file named on
// the command line, the main loop and an orderly teardown. Tests drive the steps one by one.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "gui/gui_state.h"

class TrvExperimentController;
class TrvWarningLines;

class TrvGuiProgram {
 public:
  // installationDirectory: the folder that holds lib/locale/ and share/tarvik/pixmaps/.
  explicit TrvGuiProgram(std::string installationDirectory);
  // Shutdown() if it has not run.
  ~TrvGuiProgram();
  TrvGuiProgram(const TrvGuiProgram&) = delete;
  TrvGuiProgram& operator=(const TrvGuiProgram&) = delete;

  // Everything before the main loop: creates the controller, binds the catalogue, initialises
  // GTK with argc/argv (GTK takes its own options out), registers the pixmap folder, builds
  // and shows the main window, stores the screen size, and opens the experiment file named by
  // the first remaining argument, if any. False when the controller has no experiment.
  // Messages go to modal dialogs unless State().messages was set before.
  bool Start(int* argc, char*** argv);
  // Until the main window is destroyed.
  void RunMainLoop();
  // Destroys every top-level window, then the controller, so that no handler can run against
  // a destroyed controller.
  void Shutdown();

  TrvGuiState& State() { return state_; }
  TrvExperimentController* Controller() { return controller_.get(); }
  const std::string& InstallationDirectory() const { return installationDirectory_; }
  const std::string& ShareDirectory() const { return shareDirectory_; }
  const std::string& LocaleDirectory() const { return localeDirectory_; }
  const std::string& PixmapDirectory() const { return pixmapDirectory_; }

 private:
  std::string installationDirectory_;
  std::string shareDirectory_;
  std::string localeDirectory_;
  std::string pixmapDirectory_;
  std::unique_ptr<TrvExperimentController> controller_;
  TrvGuiState state_;
  // Puts each engine error or warning in the status bar as it comes; made with the window.
  std::unique_ptr<TrvWarningLines> warnings_;
};

// The installation directory of the running program: the parent of the folder that holds the
// executable (so <prefix>/bin/tarvik gives <prefix>). Empty when it cannot be found.
std::string TrvRunningInstallationDirectory();

// The program's own options, read before any window or display: --help (-h) and --version
// print their text on out and give the exit code 0; -1 when the program is to start.
int TrvGuiOptions(int argc, char** argv, std::ostream& out);

// The whole program: exit code 0, or 1 when the controller has no experiment, or that of
// TrvGuiOptions.
int TrvGuiMain(int argc, char** argv);
