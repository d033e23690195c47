/*
 * Runs the program inside the test process and lets tests wait on it. The constructor puts its
 * recording callbacks and the data folder in place before it starts the program, so that messages
 * during start-up are caught too; without a display it returns early and started stays false.
 * Tests then pump the GTK loop between actions, and the destructor shuts the program down.
 */
#include "gui/support/gui_program.h"

#include "common/x_display.h"

namespace {

void RecordWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
  static_cast<WarningRecorder*>(data)->messages.push_back(message);
}

}  // namespace

TestProgram::TestProgram(const std::vector<std::string>& args, const std::string& installation)
    : program(installation) {
  argumentTexts_.push_back("tarvik");
  argumentTexts_.insert(argumentTexts_.end(), args.begin(), args.end());
  // Taken only once all texts are in place, since a growing vector moves its strings and would
  // leave these pointers dangling. The list ends in a null pointer, as argv does.
  for (std::string& text : argumentTexts_) arguments_.push_back(text.data());
  arguments_.push_back(nullptr);
  if (!HoldXDisplay()) return;
  // File choosers note recent files under the user's data folder: keep them in the build.
  const std::string data = std::string(TARVIK_BINARY_DIR) + "/tests/gui/xdg-data";
  g_mkdir_with_parents(data.c_str(), 0755);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  program.State().messages.show = [this](TrvMessageDialogs::Kind, const std::string& text) {
    messages.shown.push_back(text);
  };
  program.State().messages.ask = [this](const std::string& text) {
    messages.asked.push_back(text);
    return messages.answer;
  };
  int argc = static_cast<int>(argumentTexts_.size());
  char** argv = arguments_.data();
  started = program.Start(&argc, &argv);
  ProcessPendingEvents();
}

TestProgram::~TestProgram() {
  program.Shutdown();
}

void ProcessPendingEvents() {
  gdk_flush();
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool WaitUntil(const std::function<bool()>& done) {
  // At most 1000 sleeps of 10 ms; done is tried before each sleep, so a condition that already
  // holds costs no wait.
  for (int tries = 0; tries < 1000; ++tries) {
    ProcessPendingEvents();
    if (done()) return true;
    g_usleep(10000);
  }
  return false;
}

int CountWindowsTitled(const std::string& title) {
  int count = 0;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const gchar* windowTitle = gtk_window_get_title(window);
    if (windowTitle != nullptr && title == windowTitle &&
        gtk_widget_get_visible(GTK_WIDGET(window))) {
      ++count;
    }
  }
  // Frees the list alone; the windows belong to GTK.
  g_list_free(windows);
  return count;
}

namespace {

// Tarvik's own warnings have no domain; the toolkit's come under these.
const char* const kWarningDomains[] = {nullptr, "GLib",      "GLib-GObject", "GLib-GIO", "Gtk",
                                       "Gdk",   "GdkPixbuf", "Pango",        "Atk"};

}  // namespace

WarningRecorder::WarningRecorder() {
  // Handler i belongs to domain i, which the destructor relies on, as GLib needs the pair to
  // remove a handler.
  for (const char* domain : kWarningDomains) {
    handlers_.push_back(g_log_set_handler(
        domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), RecordWarning, this));
  }
}

WarningRecorder::~WarningRecorder() {
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    g_log_remove_handler(kWarningDomains[i], handlers_[i]);
  }
}
