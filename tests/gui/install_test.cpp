// An installation into a fresh prefix: what it lays out, and the installed program finding
// its German catalogue and its pixmaps from wherever the prefix is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/x_display.h"
#include "gui/common/widget_lookup.h"
#include "gui/pixmaps.h"
#include "gui/support/gui_program.h"

namespace {

// The environment below installs the build tree here before the first test and removes it after
// the last; the tests only read it. They check the files laid out, then the program within this
// process, and finally the installed binary as a child process driven through xdotool.
std::string prefix;  // the installation, made once for all tests

class InstallEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // LC_ALL and the single LC_ variables take precedence over LANG, so they must go for the
    // German setting to count. Child processes inherit this environment.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE"}) unsetenv(name);
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
    char pattern[] = "/tmp/tarvik-prefix-XXXXXX";
    // mkdtemp fills in the X characters in place, hence the writable array. The space in the last
    // folder name tests that paths with spaces work, and is why the shell commands quote the
    // prefix.
    prefix = std::string(mkdtemp(pattern)) + "/some prefix";
    const std::string command = std::string("'") + TARVIK_CMAKE_COMMAND + "' --install '" +
                                TARVIK_BINARY_DIR + "' --prefix '" + prefix + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void TearDown() override {
    // Cuts the last component, so "/tmp/tarvik-prefix-abc123/some prefix" removes all of
    // "/tmp/tarvik-prefix-abc123".
    const std::string command = "rm -rf '" + prefix.substr(0, prefix.rfind('/')) + "'";
    std::system(command.c_str());
  }
};
// The initializer registers the environment before main runs. GoogleTest takes ownership of the
// object, so it must not be deleted here.
const auto* const kInstall = ::testing::AddGlobalTestEnvironment(new InstallEnvironment);

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Standard output of a shell command.
std::string Output(const std::string& command) {
  // A command that cannot be started gives the same empty text as one that prints nothing; the
  // exit status is not reported.
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

TEST(Install, LaysOutProgramsCataloguePixmapsAndDesktopEntry) {
  for (const char* program : {"bin/tarvik", "bin/tarvik-cli"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(access((prefix + "/" + program).c_str(), X_OK), 0);
  }
  for (const char* file :
       {"lib/locale/de/LC_MESSAGES/tarvik.mo", "share/tarvik/pixmaps/tarvik.png",
        "share/icons/hicolor/48x48/apps/tarvik.png", "share/mime/packages/tarvik.xml"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(access((prefix + "/" + file).c_str(), R_OK), 0);
  }
  const std::string entry = Read(prefix + "/share/applications/tarvik.desktop");
  // The line breaks on both sides make this match a whole line, so a key such as TryExec or a
  // longer value does not pass.
  EXPECT_NE(entry.find("\nExec=tarvik %f\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=tarvik\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-tarvik-experiment;\n"), std::string::npos);
  const std::string types = Read(prefix + "/share/mime/packages/tarvik.xml");
  // The type must be spelled the same here and in the desktop entry, since that name is what links
  // *.trv files to the program.
  EXPECT_NE(types.find("type=\"application/x-tarvik-experiment\""), std::string::npos);
  EXPECT_NE(types.find("<glob pattern=\"*.trv\"/>"), std::string::npos);
}

TEST(Install, TheProgramReadsItsCatalogueAndPixmapsFromThePrefix) {
  TestProgram program({}, prefix);
  ASSERT_TRUE(program.started);
  // The underscore marks the access key and is part of the translated label.
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(lookup_widget(program.Window(), "menuitem4"))),
               "_Datei");
  EXPECT_EQ(TrvFindPixmapFile("tarvik.png"), prefix + "/share/tarvik/pixmaps/tarvik.png");
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(program.Window())), nullptr);
}

// Polls a command until it prints something; its output, or empty after ten seconds.
std::string Await(const std::string& command) {
  for (int tries = 0; tries < 100; ++tries) {
    // Errors are dropped because a search that finds no window yet is expected while polling.
    const std::string text = Output(command + " 2>/dev/null");
    if (!text.empty()) return text;
    usleep(100000);
  }
  return "";
}

TEST(Install, TheInstalledProgramShowsItsGermanOpenDialogOnCtrlO) {
  ASSERT_TRUE(HoldXDisplay());
  const std::string program = prefix + "/bin/tarvik";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the test program's own
    // exit handlers.
    _exit(127);
  }
  const std::string pid = std::to_string(child);
  std::string window = Await("xdotool search --onlyvisible --pid " + pid + " --name '^Tarvik$'");
  // xdotool prints one window id per line; the first is kept.
  window = window.substr(0, window.find('\n'));
  // Not fatal, because the child must still be stopped and reaped at the end.
  EXPECT_FALSE(window.empty()) << "the installed program showed no main window";
  if (!window.empty()) {
    // The icon came from the installed pixmaps.
    EXPECT_NE(Output("xprop -id " + window + " _NET_WM_ICON").find("_NET_WM_ICON(CARDINAL)"),
              std::string::npos);
    // Without a window manager the focus can be refused while the window is still settling,
    // so the key is pressed again until the dialog shows.
    bool dialogShown = false;
    // Each key press is followed by up to 20 polls of 0.1 s, so ten presses wait about 20 s before
    // giving up. Both loops end as soon as the dialog shows.
    for (int tries = 0; tries < 10 && !dialogShown; ++tries) {
      Output("xdotool windowfocus --sync " + window + " key --clearmodifiers ctrl+o 2>/dev/null");
      for (int polls = 0; polls < 20 && !dialogShown; ++polls) {
        dialogShown = !Output("xdotool search --onlyvisible --pid " + pid +
                              " --name '^Tarvik: Experiment laden$' 2>/dev/null")
                           .empty();
        if (!dialogShown) usleep(100000);
      }
    }
    EXPECT_TRUE(dialogShown) << "Ctrl+O showed no German open dialog";
  }
  // Waiting for the child also makes sure it has ended before TearDown deletes the installation it
  // runs from.
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace
