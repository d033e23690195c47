// Every window opened and closed by its own button with the accessibility bridge loaded, the
// button pressed through the accessibility bus as a screen reader does it: no GLib warning or
// critical may appear (a window freed while the press was still on its way gave both).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/required_tool.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_window.h"
#include "gui/support/gui_program.h"

namespace {

// Full paths, because the spawn calls below do not ask GLib to search PATH.
const char kDaemon[] = "/usr/bin/dbus-daemon";
const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";
const char kPython[] = "/usr/bin/python3";

bool Exists(const char* path) {
  return g_file_test(path, G_FILE_TEST_IS_EXECUTABLE);
}

// Imports the module in a separate interpreter, whose exit status is 0 only if the import worked.
// The && chain reads status only after the spawn has succeeded and filled it in.
bool HavePyatspi() {
  gint status = -1;
  const char* argv[] = {kPython, "-c", "import pyatspi", nullptr};
  return Exists(kPython) &&
         g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_STDERR_TO_DEV_NULL,
                      nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
         g_spawn_check_exit_status(status, nullptr);
}

// A session bus and an accessibility bus of the test's own; the bridge loads with the
// toolkit, so all of it is in place before the first test starts the program.
class BridgeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // If a tool is missing nothing is started and both process ids stay 0; the fixture reads the
    // flag later and decides what that means for the test.
    available = Exists(kDaemon) && Exists(kLauncher) && HavePyatspi();
    if (!available) return;
    // With --nofork the daemon stays the process whose id is stored, so TearDown can stop it.
    // --print-address=1 sends its address to standard output, which is read through the pipe.
    const char* daemon[] = {kDaemon, "--session", "--nofork", "--print-address=1", nullptr};
    gint out = -1;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(daemon), nullptr,
                                  G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr, &daemon_, nullptr,
                                  &out, nullptr, nullptr)) {
      available = false;
      return;
    }
    // The address is one line, so reading stops at the newline. Waiting for the end of the pipe
    // instead would block for as long as the daemon keeps it open.
    std::string address;
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') address += c;
    close(out);
    // Set before the launcher is started, because children inherit the environment as it is at
    // that moment; this program's own bridge reads it later.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // Values inherited from the surrounding session could lead the bridge to another bus or switch
    // it off.
    unsetenv("AT_SPI_BUS");
    unsetenv("NO_AT_BRIDGE");
    const char* launcher[] = {kLauncher, "--launch-immediately", nullptr};
    g_spawn_async(nullptr, const_cast<char**>(launcher), nullptr,
                  GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                  nullptr, &launcher_, nullptr);
    // The bridge asks the session bus for the accessibility bus when the toolkit starts.
    const char* wait[] = {"/usr/bin/dbus-send",
                          "--session",
                          "--dest=org.a11y.Bus",
                          "--print-reply",
                          "/org/a11y/bus",
                          "org.a11y.Bus.GetAddress",
                          nullptr};
    // Asks until the accessibility bus answers, since the launcher needs time to come up. The
    // pauses alone add up to about 10 seconds: 100 tries with 0.1 seconds after each failure.
    for (int tries = 0; tries < 100; ++tries) {
      gint status = -1;
      if (g_spawn_sync(nullptr, const_cast<char**>(wait), nullptr,
                       GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
          g_spawn_check_exit_status(status, nullptr)) {
        break;
      }
      g_usleep(100000);
    }
    // Has to be in the environment before the toolkit starts, which is when it loads its modules.
    setenv("GTK_MODULES", "gail:atk-bridge", 1);
  }
  void TearDown() override {
    // The launcher goes first, while the session bus it is connected to is still running.
    for (GPid pid : {launcher_, daemon_}) {
      // An id of 0 means the process was never started. The check matters because kill with 0
      // would signal this program's whole process group.
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      g_spawn_close_pid(pid);
    }
  }
  // Static so that the fixture can read it without the environment object, which belongs to the
  // test framework once it is registered.
  static bool available;

 private:
  GPid daemon_ = 0;
  GPid launcher_ = 0;
};
bool BridgeEnvironment::available = false;
const auto* const kBridge = ::testing::AddGlobalTestEnvironment(new BridgeEnvironment);

// Appends one line per message to the vector passed as data, such as "Gtk-CRITICAL: text". The
// level is tested by bit because GLib can combine it with other flags.
void RecordLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  const char* kind = (level & G_LOG_LEVEL_CRITICAL) != 0 ? "CRITICAL" : "WARNING";
  static_cast<std::vector<std::string>*>(data)->push_back(
      std::string(domain != nullptr ? domain : "") + "-" + kind + ": " + message);
}

// Presses the named button through the accessibility bus while the program keeps answering.
bool PressThroughBus(const std::string& title, const std::string& name) {
  const std::string script = std::string(TARVIK_SOURCE_DIR) + "/tests/gui/bridge/press_button.py";
  const char* argv[] = {kPython, script.c_str(), title.c_str(), name.c_str(), nullptr};
  GPid pid = 0;
  // Without this flag GLib would reap the child itself and waitpid below could not get its exit
  // status.
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                     nullptr, &pid, nullptr)) {
    return false;
  }
  int status = -1;
  // Polls with WNOHANG instead of blocking: the window being pressed lives in this same process,
  // which must keep handling events to answer the script's requests over the bus.
  bool done = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!done) {
    // The script outlived the wait, so it is killed and then collected with a blocking call. done
    // stays false, so the press counts as failed.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  g_spawn_close_pid(pid);
  return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class BridgeClose : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before any handler is set or the program starts, so TearDown has nothing to undo
    // when the tools are missing.
    TRV_REQUIRE_OR_SKIP(BridgeEnvironment::available,
                        "dbus-daemon, at-spi-bus-launcher or python3-pyatspi");
    for (const char* domain : {"GLib", "GLib-GObject", "Gtk", "Gdk", "Atk", "atk-bridge"}) {
      // Removing a handler takes both its domain and its id, so the two are kept as a pair.
      handlers_.emplace_back(
          domain,
          g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                            RecordLog, &logged));
    }
    program_ = std::make_unique<TestProgram>();
    ASSERT_TRUE(program_->started);
  }
  void TearDown() override {
    // The program is destroyed while the handlers are still in place, so messages from its
    // shutdown go to the vector, which outlives both.
    program_.reset();
    for (const auto& handler : handlers_) g_log_remove_handler(handler.first, handler.second);
  }
  TrvGuiState& State() { return program_->program.State(); }

  std::vector<std::string> logged;

 private:
  std::vector<std::pair<const char*, guint>> handlers_;
  std::unique_ptr<TestProgram> program_;
};

TEST_F(BridgeClose, EveryWindowClosesByItsButtonWithoutAWarning) {
  // Each row names the window by its title and the button by its name, which is how the script
  // finds them on the bus. The transfer-function editor comes twice, because Cancel and Apply are
  // separate ways to close it.
  const struct {
    const char* window;  // its title
    std::function<void(TrvGuiState&)> open;
    const char* button;
    std::function<bool(TrvGuiState&)> open_now;
  } windows[] = {
      {"Tarvik: About", TrvShowAboutWindow, "ok",
       [](TrvGuiState& s) { return s.aboutWindow != nullptr; }},
      {"Tarvik: Transfer Function Editor",
       [](TrvGuiState& s) { TrvOpenTransferFunctionEditor(s, "SysHorHs"); }, "Cancel",
       [](TrvGuiState& s) { return s.transferFunctionEditor != nullptr; }},
      {"Tarvik: Transfer Function Editor",
       [](TrvGuiState& s) { TrvOpenTransferFunctionEditor(s, "KeyHs"); }, "Apply",
       [](TrvGuiState& s) { return s.transferFunctionEditor != nullptr; }},
      {"Tarvik: Forcing Function Editor",
       [](TrvGuiState& s) { TrvOpenForcingFunctionEditor(s, 1); }, "Cancel",
       [](TrvGuiState& s) { return s.forcingFunctionEditor != nullptr; }},
      {"Tarvik Plotter", [](TrvGuiState& s) { TrvShowPlotWindowAt(s, 2); }, "Close",
       [](TrvGuiState& s) { return s.plot.window != nullptr; }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(std::string(w.window) + ", " + w.button);
    // Starts the record afresh, so a message is reported for the window that was open when it
    // came.
    logged.clear();
    w.open(State());
    ProcessPendingEvents();
    // Without this check a window that never opened would look closed further down.
    ASSERT_TRUE(w.open_now(State()));
    ASSERT_TRUE(PressThroughBus(w.window, w.button));
    EXPECT_TRUE(WaitUntil([&] { return !w.open_now(State()); }));
    // Whatever the press left queued runs before the log is read.
    for (int i = 0; i < 20; ++i) {
      // The bus delivers its messages asynchronously, so one pass may find nothing yet. Twenty
      // rounds with 10 ms pauses give late ones about 0.2 seconds to arrive.
      ProcessPendingEvents();
      g_usleep(10000);
    }
    // Compared with an empty vector rather than tested for emptiness, so a failure prints the
    // messages themselves.
    EXPECT_EQ(logged, std::vector<std::string>());
  }
}

}  // namespace
