/*
 * Brings the program up and takes it down: command-line options, paths, language, toolkit, main
 * window, then the main loop. TrvGuiMain answers the informational options before a TrvGuiProgram
 * exists, then calls Start, RunMainLoop and Shutdown in that order. The program object owns the
 * controller, while the shared state holds only a plain pointer to it, so windows are destroyed
 * before the controller.
 */
#include "gui/startup.h"

#include <clocale>
#include <iostream>
#include <utility>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/main_window_signals.h"
#include "gui/main_window/screen_size.h"
#include "gui/main_window/window_controls.h"
#include "gui/pixmaps.h"
#include "gui/production_hooks.h"
#include "numerics/warning_lines.h"

TrvGuiProgram::TrvGuiProgram(std::string installationDirectory)
    : installationDirectory_(std::move(installationDirectory)) {
  shareDirectory_ = installationDirectory_ + "/share";
  // GLib returns allocated strings; each is copied into its member before being freed.
  gchar* locale = g_build_filename(installationDirectory_.c_str(), "lib", "locale", nullptr);
  localeDirectory_ = locale;
  g_free(locale);
  gchar* pixmaps = g_build_filename(shareDirectory_.c_str(), GETTEXT_PACKAGE, "pixmaps", nullptr);
  pixmapDirectory_ = pixmaps;
  g_free(pixmaps);
}

// Covers the path where Start returned false and TrvGuiMain leaves early. After an explicit
// Shutdown this second call finds no controller and returns.
TrvGuiProgram::~TrvGuiProgram() {
  Shutdown();
}

bool TrvGuiProgram::Start(int* argc, char*** argv) {
  controller_ = std::make_unique<TrvExperimentController>();
  state_.controller = controller_.get();

  bindtextdomain(GETTEXT_PACKAGE, localeDirectory_.c_str());
  bind_textdomain_codeset(GETTEXT_PACKAGE, "UTF-8");
  textdomain(GETTEXT_PACKAGE);

  // The user's language for messages, but C numbers: with a comma locale a spin button would
  // show "0,005" and a C conversion would read a typed "0.5" as 0.
  static bool toolkitReady = false;  // the toolkit starts once per process
  // Must come before gtk_init, which would otherwise set the locale itself and undo the C numbers
  // chosen below.
  if (!toolkitReady) gtk_disable_setlocale();
  setlocale(LC_ALL, "");
  setlocale(LC_NUMERIC, "C");
  if (!toolkitReady) gtk_init(argc, argv);
  toolkitReady = true;

  TrvAddPixmapDirectory(pixmapDirectory_);

  state_.mainWindow = create_window1();
  // Dialogs already put into the state are kept, provided both are set. The address of mainWindow
  // is passed, not its present value.
  if (!state_.messages.show || !state_.messages.ask) {
    state_.messages = TrvModalMessageDialogs(&state_.mainWindow);
  }
  TrvConnectMainWindowSignals(state_);
  TrvGuiState* state = &state_;
  warnings_ = std::make_unique<TrvWarningLines>(
      [state](const std::string& line) { TrvSetStatus(*state, line); });
  // Assigns only the TrvWindowHooks part of the state; the controller and window set above stay as
  // they are.
  static_cast<TrvWindowHooks&>(state_) = TrvProductionWindowHooks();
  // The window shows the subject model fitted to the pilot response beside the measurement.
  controller_->GetPlotter()->SetShowSubjectFit(true);
  gtk_widget_show(state_.mainWindow);

  if (controller_->GetExperiment() == nullptr) return false;
  TrvStoreScreenSize(state_.mainWindow, *controller_->GetExperiment());
  TrvRefreshMainWindow(state_);

  // gtk_init has already taken GTK's own options out of argv, so the first word left is the file
  // to open; further words are not used here.
  if (argc != nullptr && argv != nullptr && *argc > 1) {
    TrvOpenExperimentFile(state_, (*argv)[1]);
  } else {
    TrvOfferRecovery(state_, "");
  }
  return true;
}

void TrvGuiProgram::RunMainLoop() {
  if (state_.mainWindow != nullptr) gtk_main();
}

// The warning lines go first, since their callback writes to the main window's status through the
// state.
void TrvGuiProgram::Shutdown() {
  warnings_.reset();
  if (controller_ == nullptr) return;
  GList* toplevels = gtk_window_list_toplevels();
  // The list holds no references of its own, and destroying one window can take others with it.
  // The extra reference keeps each entry valid until both passes are over.
  for (GList* item = toplevels; item != nullptr; item = item->next) g_object_ref(item->data);
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    // Menus' pop-up windows go with the widgets they are attached to.
    if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL) {
      gtk_widget_destroy(GTK_WIDGET(window));
    }
  }
  for (GList* item = toplevels; item != nullptr; item = item->next) g_object_unref(item->data);
  g_list_free(toplevels);
  state_.mainWindow = nullptr;
  state_.aboutWindow = nullptr;
  state_.openDialog = nullptr;
  state_.saveDialog = nullptr;
  state_.transferFunctionEditor = nullptr;
  state_.forcingFunctionEditor = nullptr;
  state_.plot.window = nullptr;
  state_.controller = nullptr;
  // Last, because destroy handlers run in the loop above and may still use the state and its
  // controller.
  controller_.reset();
}

// Strips the file name and its directory from the path of the running executable:
// /opt/tarvik/bin/tarvik gives /opt/tarvik. An unreadable link gives an empty string.
std::string TrvRunningInstallationDirectory() {
  gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (executable == nullptr) return "";
  gchar* binDirectory = g_path_get_dirname(executable);
  gchar* installation = g_path_get_dirname(binDirectory);
  std::string result = installation;
  g_free(installation);
  g_free(binDirectory);
  g_free(executable);
  return result;
}

namespace {

const char kUsage[] =
    "usage: tarvik [FILE.trv]\n"
    "       tarvik --help | --version\n"
    "The Tarvik main window; FILE.trv is opened at start. GTK's own options (--display,\n"
    "--help-gtk, ...) are understood as well. tarvik-cli works on experiment files without\n"
    "a window.\n";

}  // namespace

// Returns an exit code when the program should end, or -1 to go on. The first matching word
// decides: "--version --help" prints only the version. It needs no toolkit, so it also works
// without a display.
int TrvGuiOptions(int argc, char** argv, std::ostream& out) {
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      out << kUsage;
      return 0;
    }
    if (word == "--version") {
      out << "tarvik " << TARVIK_VERSION << "\n";
      return 0;
    }
  }
  return -1;
}

int TrvGuiMain(int argc, char** argv) {
  const int early = TrvGuiOptions(argc, argv, std::cout);
  if (early >= 0) return early;
  TrvGuiProgram program(TrvRunningInstallationDirectory());
  if (!program.Start(&argc, &argv)) return 1;
  program.RunMainLoop();
  program.Shutdown();
  return 0;
}
