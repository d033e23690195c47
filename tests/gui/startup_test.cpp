// Start-up of the program: the experiment exists before the window, the paths come from the
// installation directory, the screen size is this machine's, and a file named on the command
// line is opened with the same messages as Open.
#include "gui/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/pixmaps.h"
#include "gui/support/gui_program.h"
#include "gui/support/window_driver.h"
#include "gui/window_hooks.h"

namespace {

TrvExperimentSettings& ExperimentOf(TestProgram& program) {
  return *program.program.Controller()->GetExperiment();
}

// The size of the test display's first monitor.
GdkRectangle Monitor() {
  GdkRectangle area;
  gdk_screen_get_monitor_geometry(gdk_screen_get_default(), 0, &area);
  return area;
}

std::string ScratchFile(const std::string& name) {
  return std::string(TARVIK_BINARY_DIR) + "/tests/gui/" + name;
}

TEST(Startup, PathsHangUnderTheInstallationDirectory) {
  TrvGuiProgram program("/opt/some where/tarvik");
  EXPECT_EQ(program.ShareDirectory(), "/opt/some where/tarvik/share");
  EXPECT_EQ(program.LocaleDirectory(), "/opt/some where/tarvik/lib/locale");
  EXPECT_EQ(program.PixmapDirectory(), "/opt/some where/tarvik/share/tarvik/pixmaps");
  // The test runs from <build>/tests/gui/, so its installation is <build>/tests.
  EXPECT_EQ(TrvRunningInstallationDirectory(), std::string(TARVIK_BINARY_DIR) + "/tests");
}

TEST(Startup, ShowsTheWindowWithItsIconAndStoresThisScreen) {
  TestProgram program;
  ASSERT_TRUE(program.started);
  EXPECT_TRUE(gtk_widget_get_visible(program.Window()));
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(program.Window())), nullptr);
  EXPECT_EQ(TrvFindPixmapFile("tarvik.png"),
            std::string(TARVIK_BINARY_DIR) + "/share/tarvik/pixmaps/tarvik.png");
  const TrvGeneralSettings& general = *ExperimentOf(program).GetGeneralSettings();
  EXPECT_EQ(general.GetScreenWidth(), Monitor().width);
  EXPECT_EQ(general.GetScreenHeight(), Monitor().height);
  EXPECT_TRUE(program.messages.shown.empty());
}

TEST(Startup, AFileNamedOnTheCommandLineIsOpenedWithThisMachinesScreen) {
  const std::string path = ScratchFile("named.trv");
  {
    TrvExperimentSettings saved;
    saved.GetGeneralSettings()->SetExperimentName("Named");
    // Saved on another machine.
    saved.GetGeneralSettings()->SetScreenWidth(640);
    saved.GetGeneralSettings()->SetScreenHeight(480);
    ASSERT_EQ(saved.SaveToFile(path), 1);
  }
  TestProgram program({path});
  ASSERT_TRUE(program.started);
  const TrvGeneralSettings& general = *ExperimentOf(program).GetGeneralSettings();
  EXPECT_EQ(general.GetExperimentName(), "Named");
  EXPECT_EQ(general.GetScreenWidth(), Monitor().width);
  EXPECT_EQ(general.GetScreenHeight(), Monitor().height);
  EXPECT_TRUE(program.messages.shown.empty());
  std::remove(path.c_str());
}

TEST(Startup, AFileThatCannotBeLoadedSaysWhyAndLeavesTheDefaultExperiment) {
  const std::string older = ScratchFile("older.trv");
  const std::string empty = ScratchFile("empty.trv");
  std::ofstream(older) << "TRACKING EXPERIMENT 1.0\n<GS>\n";
  std::ofstream(empty).close();
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {older, "Could not load the experiment file: " + older +
                  ": an experiment file of an older format, which this version of Tarvik cannot "
                  "read"},
      {empty, "Could not load the experiment file: " + empty + ": the file is empty"},
      {ScratchFile("missing.trv"),
       "Could not load the experiment file: " + ScratchFile("missing.trv") + ": no such file"},
      {TARVIK_BINARY_DIR, "Could not load the experiment file: " + std::string(TARVIK_BINARY_DIR) +
                              ": a folder, not an experiment file"},
  };
  const std::string defaultName = TrvExperimentSettings().GetGeneralSettings()->GetExperimentName();
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.path);
    TestProgram program({bad.path});
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.messages.shown, std::vector<std::string>{bad.message});
    EXPECT_EQ(ExperimentOf(program).GetGeneralSettings()->GetExperimentName(), defaultName);
    EXPECT_EQ(ExperimentOf(program).GetGeneralSettings()->GetScreenWidth(), Monitor().width);
  }
  std::remove(older.c_str());
  std::remove(empty.c_str());
}

TEST(Startup, ADamagedFileIsLoadedWithAWarningThatNamesTheDamage) {
  const std::string path = ScratchFile("damaged.trv");
  {
    TrvExperimentSettings saved;
    saved.GetGeneralSettings()->SetExperimentName("Damaged");
    const std::string text = saved.ToString();
    // Cut off inside the output settings, as a full disk or an interrupted copy leaves it.
    std::ofstream(path) << text.substr(0, text.find("<OS>") + 8);
  }
  TestProgram program({path});
  ASSERT_TRUE(program.started);
  EXPECT_EQ(ExperimentOf(program).GetGeneralSettings()->GetExperimentName(), "Damaged");
  EXPECT_EQ(program.messages.shown,
            std::vector<std::string>{"The experiment file was loaded, but part of it is damaged "
                                     "and keeps the default settings:\n" +
                                     path +
                                     ": the file is damaged: the output settings are missing or "
                                     "cut off"});
  std::remove(path.c_str());
}

// The program answers --help and --version at once, without a display and without taking the
// option for an experiment file.
TEST(Startup, HelpAndVersionAnswerWithoutAWindow) {
  const struct {
    const char* option;
    const char* start;
  } cases[] = {
      {"--help", "usage: tarvik [FILE.trv]\n"}, {"-h", "usage: tarvik"}, {"--version", "tarvik "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    gchar* argv[] = {
        const_cast<gchar*>("/usr/bin/env"), const_cast<gchar*>("-u"),
        const_cast<gchar*>("DISPLAY"),      const_cast<gchar*>(TARVIK_BINARY_DIR "/bin/tarvik"),
        const_cast<gchar*>(c.option),       nullptr};
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                             &status, nullptr));
    EXPECT_TRUE(g_spawn_check_exit_status(status, nullptr)) << err;
    EXPECT_EQ(std::string(out).rfind(c.start, 0), 0u) << out;
    EXPECT_STREQ(err, "");
    g_free(out);
    g_free(err);
  }
}

// The program opens its other windows through hooks; one left empty would make its button do
// nothing.
TEST(Startup, FillsEveryWindowHook) {
  TestProgram program;
  ASSERT_TRUE(program.started);
  EXPECT_EQ(TrvEmptyWindowHooks(program.program.State()), std::vector<std::string>{});
  TrvWindowHooks hooks = program.program.State();
  hooks.chooseFile = nullptr;
  hooks.openForcingFunctionEditor = nullptr;
  EXPECT_EQ(TrvEmptyWindowHooks(hooks),
            (std::vector<std::string>{"openForcingFunctionEditor", "chooseFile"}));
}

// A widget name no builder gave, a wrong cast or a failed toolkit call shows as a warning: a
// start, a refill and a run must log none.
TEST(Startup, StartsRefillsAndRunsWithoutAWarning) {
  WarningRecorder warnings;
  {
    WindowDriver window;
    ASSERT_TRUE(window.Started());
    window.State().refreshMainWindow(window.State());
    window.answers.push_back(false);  // no plots after the run
    window.Click("bToolRun");
    EXPECT_NE(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  }
  EXPECT_EQ(warnings.messages, std::vector<std::string>{});
}

}  // namespace
