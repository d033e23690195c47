// Files at their boundaries: which file Save writes after Save As, the folder each chooser
// starts in (making none), the extension Save As adds, the filters Open offers, an append to
// a file that cannot be read, and the page the plot window comes back to.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "experiment/experiment_settings.h"
#include "gui/main_window/experiment_files.h"
#include "gui/main_window/file_choice.h"
#include "gui/support/window_driver.h"
#include "gui/support/windows_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SubjectIn(const std::string& path) {
  TrvExperimentSettings saved;
  if (saved.LoadFromFile(path) != 1) return "(not loaded)";
  return saved.GetGeneralSettings()->GetSubjectName();
}

class FileCases : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Started()); }
  std::string Path(const std::string& relative) { return window.Folder() + "/" + relative; }
  WindowDriver window;
};

TEST_F(FileCases, SaveAfterASecondSaveAsWritesTheSecondFile) {
  ASSERT_EQ(g_mkdir_with_parents(Path("Experiments").c_str(), 0755), 0);
  window.Type("tbSubjectName", "First");
  window.files.push_back(Path("Experiments/one.trv"));
  window.Click("bToolSaveAs");
  window.files.push_back(Path("Experiments/two.trv"));
  window.Click("bToolSaveAs");
  window.Type("tbSubjectName", "Second");
  window.Click("bToolSave");
  EXPECT_EQ(window.requests.size(), 2u) << "Save asked again";
  EXPECT_EQ(SubjectIn(Path("Experiments/two.trv")), "Second");
  EXPECT_EQ(SubjectIn(Path("Experiments/one.trv")), "First");
}

TEST_F(FileCases, SaveAsAddsTheExtensionAndAsksBeforeReplacingThatFile) {
  ASSERT_EQ(g_mkdir_with_parents(Path("Experiments").c_str(), 0755), 0);
  window.Type("tbSubjectName", "Kept");
  window.files.push_back(Path("Experiments/comp_ks"));
  window.Click("bToolSaveAs");
  EXPECT_EQ(SubjectIn(Path("Experiments/comp_ks.trv")), "Kept");
  EXPECT_FALSE(fs::exists(Path("Experiments/comp_ks")));
  EXPECT_EQ(window.State().experimentPath, Path("Experiments/comp_ks.trv"));

  // The chooser confirmed "comp_ks", which did not exist; "comp_ks.trv" does.
  window.Type("tbSubjectName", "Other");
  window.files.push_back(Path("Experiments/comp_ks"));
  window.answers.push_back(false);
  window.Click("bToolSaveAs");
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0],
            "The file already exists. Replace it?\n" + Path("Experiments/comp_ks.trv"));
  EXPECT_EQ(SubjectIn(Path("Experiments/comp_ks.trv")), "Kept");
  window.files.push_back(Path("Experiments/comp_ks.TRV"));
  window.Click("bToolSaveAs");
  EXPECT_EQ(SubjectIn(Path("Experiments/comp_ks.TRV")), "Other") << "an extension in capitals";
}

TEST_F(FileCases, ChoosersStartInTheCurrentFilesFolderAndMakeNoFolder) {
  // Nothing loaded or saved yet: the experiments folder, which asking does not make.
  window.files.push_back("");
  window.Click("bToolSaveAs");
  window.files.push_back("");
  window.Click("bToolOpen");
  EXPECT_FALSE(fs::exists(Path("Experiments")));
  // The run keeps its recovery file in Experiments/; the Matlab chooser makes no Data/.
  window.files.push_back("");
  window.answers.push_back(false);
  window.Click("bToolRun");
  window.Click("bOutSaveAs");
  ASSERT_EQ(window.requests.size(), 3u);
  EXPECT_EQ(window.requests[0].subfolder, "Experiments");
  EXPECT_EQ(window.requests[1].subfolder, "Experiments");
  EXPECT_EQ(window.requests[2].subfolder, "Data");
  for (const char* folder : {"Data", "Plots", "TF"}) {
    EXPECT_FALSE(fs::exists(Path(folder))) << folder;
  }
  EXPECT_EQ(window.requests[1].filterPattern, "*.trv");

  // Once a file is open, its folder.
  ASSERT_EQ(g_mkdir_with_parents(Path("elsewhere").c_str(), 0755), 0);
  ASSERT_TRUE(RunCli({"new", Path("elsewhere/lab.trv")}));
  window.choices.push_back(TrvMessageDialogs::Choice::kDiscard);
  window.files.push_back(Path("elsewhere/lab.trv"));
  window.Click("bToolOpen");
  window.files.push_back("");
  window.Click("bToolSaveAs");
  window.files.push_back("");
  window.Click("bToolOpen");
  ASSERT_EQ(window.requests.size(), 6u);
  EXPECT_EQ(window.requests[4].subfolder, Path("elsewhere"));
  EXPECT_EQ(window.requests[5].subfolder, Path("elsewhere"));
}

TEST_F(FileCases, TheOpenChooserOffersExperimentFilesAndAllFiles) {
  window.State().chooseFile = TrvChooseFileInDialog;
  window.Click("bToolOpen");
  GtkWidget* dialog = window.State().openDialog;
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> names;
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
  for (GSList* f = filters; f != nullptr; f = f->next) {
    names.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
  }
  g_slist_free(filters);
  EXPECT_EQ(names, (std::vector<std::string>{"Experiment files", "All files"}));
  GtkFileFilter* chosen = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(gtk_file_filter_get_name(chosen), "Experiment files");
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  ProcessPendingEvents();
}

// A user of the lab who is not root: the test itself runs as root, who may read anything.
constexpr uid_t kNobody = 65534;

TEST_F(FileCases, AnAppendToAFileThatCannotBeReadFailsAndLeavesItAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
  window.answers.push_back(false);
  window.Click("bToolRun");
  ASSERT_EQ(g_mkdir_with_parents(Path("Data").c_str(), 0777), 0);
  ASSERT_EQ(chmod(Path("Data").c_str(), 0777), 0);
  ASSERT_EQ(chmod(window.Folder().c_str(), 0755), 0);
  // The file the Append button writes, already holding a block, writable but not readable.
  window.Click("bOutRawSaveMatlab");
  ASSERT_EQ(window.shown.size(), 1u);
  const std::string target = window.shown[0].substr(window.shown[0].find('\n') + 1);
  ASSERT_TRUE(fs::exists(target)) << target;
  const std::string before = Read(target);
  ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(target.c_str(), 0200), 0);
  window.shown.clear();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only the handler runs here, with no traffic on the display connection shared with the
    // parent; the result goes back as the exit code.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    gtk_button_clicked(GTK_BUTTON(window.Find("bOutRawSaveMatlab")));
    const bool refused =
        window.shown.size() == 1 && window.shown[0].find("Permission denied") != std::string::npos;
    _exit(refused ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the append did not fail with the reason";
  EXPECT_EQ(Read(target), before);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0200u) << "the file was replaced";
  EXPECT_EQ(info.st_uid, kNobody);
}

class PlotReopening : public WindowsTest {};

TEST_F(PlotReopening, ThePlotWindowReopensAtTheLastResultsPageNotAPreview) {
  RunSimulatedSubject();
  State().openPlotWindowAt(State(), 4);
  Settle();
  ASSERT_EQ(State().plot.page, 4);
  const struct {
    const char* preview;
    int page;
    int forcingAxis;
  } previews[] = {{"forcing functions of the main window", 10, 3},
                  {"forcing-function editor", 9, 2},
                  {"transfer-function editor", 11, 1}};
  for (const auto& p : previews) {
    SCOPED_TRACE(p.preview);
    State().openPlotPreview(State(), p.page, p.forcingAxis);
    Settle();
    ASSERT_EQ(State().plot.page, p.page);
    State().openPlotWindow(State());
    Settle();
    EXPECT_EQ(State().plot.page, 4);
    EXPECT_FALSE(State().plot.previewMode);
  }
}

}  // namespace
