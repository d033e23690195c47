// Files of the main window: Save and Save As with safe names and reasons for failures, Open
// with each loader result, the unsaved-changes question, the four Matlab exports, and the
// question before stored runs are paired with other forcing functions.
#include "gui/main_window/experiment_files.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/file_choice.h"
#include "gui/main_window/file_menu.h"
#include "gui/main_window/file_names.h"
#include "gui/main_window/recent_files.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"
#include "numerics/matrix.h"

namespace {

using Choice = TrvMessageDialogs::Choice;

// Compared whole, so a change of wording in the window must be repeated here.
const char kNoResults[] =
    "There are no results to save, please load a resultset or run an experiment first";

// Binary mode keeps the bytes as they are, which the cut files and the .mat header need. A file
// that cannot be opened gives an empty string rather than a failure, so a missing export shows up
// as a count of 0.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Title(WindowDriver& window) {
  return gtk_window_get_title(GTK_WINDOW(window.State().mainWindow));
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". Callers expect exactly 1, which catches both a missing block and one written
// twice.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each test drives a window of its own. What the window will ask for is queued before the click
// that needs it: a path in files, a yes or no in answers, a Save, Discard or Cancel in choices.
// Afterwards requests, asked and shown tell what the window did.
class ExperimentFiles : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test clicks in a window that
  // did not start.
  void SetUp() override { ASSERT_TRUE(window.Started()); }
  // Leaves the experiment with stored raw data and results. The queued false declines the plot
  // window offered after the run, and it has to be there before the click.
  void Run() {
    window.answers.push_back(false);
    window.Click("bToolRun");
  }
  std::string Path(const std::string& relative) { return window.Folder() + "/" + relative; }
  WindowDriver window;
};

// A leading dot, a slash, a space and a percent sign each become an underscore, while an inner dot
// stays: "../x" turns into "_", ".", "_", "x", and then gets ".trv". An empty name falls back to
// "Experiment".
TEST(SafeFileName, KeepsANameInsideItsFolder) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"../x", "_._x.trv"},   {"a/b", "a_b.trv"},         {"New Experiment", "New_Experiment.trv"},
      {"", "Experiment.trv"}, {".hidden", "_hidden.trv"}, {"run 3_b.2", "run_3_b.2.trv"},
      {"%s%n", "_s_n.trv"}};
  for (const auto& c : cases) EXPECT_EQ(TrvExperimentFileName(c.name, ".trv"), c.file) << c.name;
}

TEST_F(ExperimentFiles, SaveAsksForTheFirstFileThenWritesItUnasked) {
  // As a path this name would climb out of the folder. The title shows it as typed, and only the
  // proposed file name is changed. The star in the title stands for unsaved changes and must be
  // gone after the save.
  window.Type("tbExperimentName", "../x");
  EXPECT_EQ(Title(window), "Tarvik - ../x*");
  window.files.push_back(Path("Experiments/first.trv"));
  window.Click("save1");
  ASSERT_EQ(window.requests.size(), 1u);
  EXPECT_TRUE(window.requests[0].save);
  EXPECT_EQ(window.requests[0].subfolder, "Experiments");
  EXPECT_EQ(window.requests[0].proposedName, "_._x.trv");
  EXPECT_EQ(window.Status(), "Saved " + Path("Experiments/first.trv"));
  EXPECT_EQ(Title(window), "Tarvik - ../x");
  EXPECT_TRUE(window.shown.empty());

  window.Type("tbSubjectName", "Second Subject");
  // Another button than the first save, yet it must use the path that one stored: the count of
  // requests stays at 1 and the new subject lands in the same file.
  window.Click("bToolSave");
  EXPECT_EQ(window.requests.size(), 1u);
  TrvExperimentSettings saved;
  // LoadFromFile counts as a full success only when it gives 1, so the checks below read values
  // that really came from the file.
  ASSERT_EQ(saved.LoadFromFile(Path("Experiments/first.trv")), 1);
  EXPECT_EQ(saved.GetGeneralSettings()->GetSubjectName(), "Second Subject");
  // Nothing was written beside the chosen file, and nothing outside the folder.
  EXPECT_FALSE(g_file_test(Path("Experiments/_._x.trv").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test((window.Folder() + "/../x.trv").c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(ExperimentFiles, ATargetThatCannotBeWrittenGivesTheReason) {
  // A directory with the target's name makes the write fail for any user, even root, whom
  // permission bits would not stop.
  ASSERT_EQ(g_mkdir_with_parents(Path("Experiments/taken.trv").c_str(), 0755), 0);
  window.files.push_back(Path("Experiments/taken.trv"));
  window.Click("save_as1");
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0], "Could not save the experiment to " + Path("Experiments/taken.trv") +
                                 ": Is a directory");
  // A failed write must not pass for a save: either the changes still count as unsaved or no file
  // has been adopted.
  EXPECT_TRUE(window.State().unsavedChanges || window.State().experimentPath.empty());
  // Save still has no file of its own: it asks again.
  window.files.push_back("");
  // The empty path queued above stands for a chooser closed without a choice. Save As made the
  // first request, so a second one proves that Save did not adopt the failed target.
  window.Click("save1");
  EXPECT_EQ(window.requests.size(), 2u);
}

// Open uses the command line's loader: every kind of file gets the same reason, naming it.
TEST_F(ExperimentFiles, OpenShowsWhatEachLoadGave) {
  const std::string notes = Path("notes.trv");
  std::ofstream(notes) << "Tarvik 0.5 experiment\n";
  const std::string picture = Path("picture.trv");
  std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  const std::string older = Path("older.trv");
  // This one does not begin with "VERSION" either, but the loader must recognise it as an older
  // format and say so instead of calling it no experiment file.
  std::ofstream(older) << "1\n0.21\n<GS>0.02\n<NGS>\n";
  const std::string empty = Path("empty.trv");
  // Opening and closing the stream is enough to create a file of zero bytes, a case apart from the
  // missing file further down.
  std::ofstream(empty).close();
  const std::string fine = Path("fine.trv");
  // Written by the program's own "new" command, so the one case that must load is in the format
  // the loader expects.
  ASSERT_TRUE(RunCli({"new", fine, "--name", "Loaded"}));
  const std::string notAnExperiment =
      ": not an experiment file (it does not begin with \"VERSION\")";
  // The file that loads stands last, because the checks after the loop read the name, title and
  // path it leaves in the window.
  const struct {
    std::string path;
    std::string text;  // empty: nothing shown
  } cases[] = {
      {notes, "Could not load the experiment file: " + notes + notAnExperiment},
      {picture, "Could not load the experiment file: " + picture + notAnExperiment},
      {older, "Could not load the experiment file: " + older +
                  ": an experiment file of an older format, which this version of Tarvik cannot "
                  "read"},
      {empty, "Could not load the experiment file: " + empty + ": the file is empty"},
      {Path("missing.trv"),
       "Could not load the experiment file: " + Path("missing.trv") + ": no such file"},
      {fine, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    window.shown.clear();
    window.files.push_back(c.path);
    window.Click("bToolOpen");
    // Comparing the whole list checks the number of messages as well as the text: one for each
    // failing file, none for the good one.
    EXPECT_EQ(window.shown,
              c.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text});
  }
  EXPECT_EQ(TrvEntryText(window.State(), "tbExperimentName"), "Loaded");
  EXPECT_EQ(Title(window), "Tarvik - Loaded");
  EXPECT_EQ(window.State().experimentPath, fine);
}

// A file cut at half its size, as a full disk leaves it: its whole rows are kept and analysed,
// and the message says how many.
TEST_F(ExperimentFiles, OpenKeepsTheWholeRowsOfAFileCutInItsLoggedData) {
  const std::string whole = Path("whole.trv");
  ASSERT_TRUE(RunCli({"new", whole}));
  // Input and output are the same file: the simulation reads the experiment without runs and
  // writes it back with its logged data.
  ASSERT_TRUE(RunCli({"simulate", whole, "-o", whole}));
  const std::string text = Read(whole);
  const std::string cut = Path("cut.trv");
  // Half the size has to fall inside the logged rows for this test to mean anything. The bounds of
  // 100 and 1024 rows below fail if a change of the file format moves the cut elsewhere.
  std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() / 2);

  window.answers.push_back(false);  // no plot window
  window.files.push_back(cut);
  window.Click("bToolOpen");
  const TrvMatrix* kept = window.Experiment().GetOutputSettings()->GetRawData();
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(kept->Rows(), 100);
  EXPECT_LT(kept->Rows(), 1024);
  // The expected number is taken from the loaded matrix, so the message is held to what was really
  // kept. With 500 rows it would have to read "damaged after row 500: 500 rows kept of the 1024
  // logged".
  const std::string rows = std::to_string(kept->Rows());
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_NE(window.shown[0].find(cut + ": damaged after row " + rows + ": " + rows +
                                 " rows kept of the 1024 logged"),
            std::string::npos)
      << window.shown[0];
  // The single question is the offer of the plot window, which follows an analysis; without one
  // nothing would have been asked.
  EXPECT_EQ(window.asked.size(), 1u) << "the kept rows were analysed";
  EXPECT_EQ(window.State().experimentPath, "") << "Save must not write over the cut file";
}

// A damaged file keeps what the loader could not read: Save must not write the defaults that
// replaced it over the file unasked.
TEST_F(ExperimentFiles, SaveAfterOpeningADamagedFileAsksForAFileAndLeavesTheDamagedOneAlone) {
  const std::string whole = Path("whole.trv");
  ASSERT_TRUE(RunCli({"new", whole, "--name", "Cut"}));
  const std::string text = Read(whole);
  const std::string cut = Path("cut.trv");
  // The tag takes four of the eight characters, so the file ends four characters into the section
  // that follows it. What stands before the tag is whole, including the experiment name checked at
  // the end.
  std::ofstream(cut, std::ios::binary) << text.substr(0, text.find("<OS>") + 8);
  const std::string before = Read(cut);

  window.files.push_back(cut);
  window.Click("bToolOpen");
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_NE(window.shown[0].find("damaged"), std::string::npos) << window.shown[0];
  EXPECT_EQ(window.State().experimentPath, "");

  // Opening went through the chooser as well and is already among the requests, so the save is
  // counted from here.
  const std::size_t asked = window.requests.size();
  window.files.push_back(Path("Experiments/mended.trv"));
  window.Click("bToolSave");
  ASSERT_EQ(window.requests.size(), asked + 1);
  EXPECT_TRUE(window.requests.back().save);
  // The damaged file must still be the same byte for byte after the save went to the other path.
  EXPECT_EQ(Read(cut), before);
  TrvExperimentSettings saved;
  ASSERT_EQ(saved.LoadFromFile(Path("Experiments/mended.trv")), 1);
  // The name was read from the undamaged part, so saving under a new path keeps what the loader
  // could recover.
  EXPECT_EQ(saved.GetGeneralSettings()->GetExperimentName(), "Cut");
}

// Goes through the three choices in turn. Cancel keeps the experiment, Save writes it before it is
// replaced, and Discard lets the action go on without writing.
TEST_F(ExperimentFiles, UnsavedChangesAreOfferedForSavingBeforeTheyAreReplaced) {
  window.Type("tbSubjectName", "Someone");
  window.choices.push_back(Choice::kCancel);
  window.Click("bToolNew");
  EXPECT_EQ(window.asked, std::vector<std::string>{"Save changes to New Experiment?"});
  EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetSubjectName(), "Someone");

  window.choices.push_back(Choice::kSave);
  // The experiment has no file yet, so choosing Save leads on to the chooser and needs a path
  // queued besides the choice.
  window.files.push_back(Path("Experiments/kept.trv"));
  window.Click("bToolNew");
  TrvExperimentSettings kept;
  ASSERT_EQ(kept.LoadFromFile(Path("Experiments/kept.trv")), 1);
  EXPECT_EQ(kept.GetGeneralSettings()->GetSubjectName(), "Someone");
  // "My Name" is the subject of a new experiment. Finding it here, and "Someone" in the file,
  // shows that the save came before the replacement.
  EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetSubjectName(), "My Name");
  EXPECT_EQ(Title(window), "Tarvik - New Experiment");

  // Nothing unsaved: the plain questions.
  window.answers.push_back(false);
  // With nothing unsaved the window asks a yes or no question, so the reply comes from answers and
  // not from choices.
  window.Click("new1");
  window.answers.push_back(true);
  EXPECT_TRUE(TrvConfirmQuit(window.State()));
  window.Type("tbSubjectName", "Again");
  window.choices.push_back(Choice::kDiscard);
  // Discard only permits the quit. The typed change stays unsaved, which is why the next call puts
  // the same question again and can be cancelled.
  EXPECT_TRUE(TrvConfirmQuit(window.State()));
  window.choices.push_back(Choice::kCancel);
  EXPECT_FALSE(TrvConfirmQuit(window.State()));
}

TEST_F(ExperimentFiles, MatlabButtonsWithoutResultsSayThereAreNone) {
  for (const char* button : {"bOutRawSaveAs", "bOutSaveAs", "bOutRawSaveMatlab", "bOutSaveMat"}) {
    window.shown.clear();
    window.Click(button);
    EXPECT_EQ(window.shown, std::vector<std::string>{kNoResults}) << button;
  }
  // The refusal comes before any chooser opens, so nobody picks a file for results that do not
  // exist.
  EXPECT_TRUE(window.requests.empty());
}

TEST_F(ExperimentFiles, MatlabButtonsWriteNewAndAppendedFiles) {
  // The space and the slash matter for the append buttons, which build their file name from this
  // one: "run 1/b" becomes "run_1_b". The two Save As buttons propose fixed names instead.
  window.Type("tbExperimentName", "run 1/b");
  Run();
  window.files.push_back(Path("Data/raw.m"));
  window.Click("bOutRawSaveAs");
  ASSERT_EQ(window.requests.size(), 1u);
  EXPECT_EQ(window.requests[0].subfolder, "Data");
  EXPECT_EQ(window.requests[0].proposedName, "Raw_data.m");
  EXPECT_EQ(window.shown.back(),
            "Raw data was saved successfully in Matlab file \n" + Path("Data/raw.m"));
  EXPECT_EQ(Count(Read(Path("Data/raw.m")), "RawData_0 = "), 1);

  window.files.push_back(Path("Data/est.m"));
  window.Click("bOutSaveAs");
  EXPECT_EQ(window.requests.back().proposedName, "Est_data.m");
  EXPECT_EQ(window.shown.back(),
            "Estimated data was saved successfully in Matlab file \n" + Path("Data/est.m"));
  EXPECT_EQ(Count(Read(Path("Data/est.m")), "Wdata1_X0 = "), 1);

  // The first pass creates both files and the second appends to them, which should give blocks
  // numbered 0 and 1. These buttons open no chooser, so no paths are queued.
  for (int block = 0; block < 2; ++block) {
    window.Click("bOutRawSaveMatlab");
    window.Click("bOutSaveMat");
  }
  // Raw and estimated data go to separate files, told apart by the "_rawapp" ending.
  const std::string raw = Path("Data/run_1_b_rawapp.m");
  const std::string estimated = Path("Data/run_1_b.m");
  EXPECT_EQ(window.shown.back(),
            "Analysed results were saved successfully in Matlab file \n" + estimated);
  // Each pass clicks the raw button first, so its last message stands just before that of the
  // estimated data.
  EXPECT_EQ(window.shown[window.shown.size() - 2],
            "Raw data was appended successfully in Matlab file \n" + raw);
  // A count of one for each name shows that the second block took the next number. Had it reused
  // 0, "RawData_0 = " would be found twice and "RawData_1 = " not at all.
  for (const char* name : {"RawData_0 = ", "RawData_1 = ", "<INT>1<NINT>"}) {
    EXPECT_EQ(Count(Read(raw), name), 1) << name;
  }
  for (const char* name : {"rec_time0 =", "rec_time1 =", "Wdata1_X1 = "}) {
    EXPECT_EQ(Count(Read(estimated), name), 1) << name;
  }
}

TEST_F(ExperimentFiles, MatlabSaveAsOffersTheMatFormAndWritesIt) {
  Run();
  for (const char* button : {"bOutRawSaveAs", "bOutSaveAs"}) {
    // The extension of the chosen path alone selects the form, so the same buttons that wrote text
    // for ".m" must write the binary form here.
    const std::string path = Path(std::string("Data/") + button + ".mat");
    window.files.push_back(path);
    window.Click(button);
    ASSERT_FALSE(window.requests.empty());
    // The reference points into the list of requests and is used only until the next click, which
    // may add to that list.
    const auto& forms = window.requests.back().forms;
    ASSERT_EQ(forms.size(), 2u) << button;
    EXPECT_EQ(forms[0].second, ".m");
    EXPECT_EQ(forms[1].second, ".mat");
    // A level 5 MAT-file opens with a readable header that begins with these ten characters; the
    // text form does not.
    EXPECT_EQ(Read(path).substr(0, 10), "MATLAB 5.0") << button;
    EXPECT_NE(window.shown.back().find(path), std::string::npos) << window.shown.back();
  }
}

TEST_F(ExperimentFiles, AMatlabFileThatCannotBeWrittenIsReported) {
  Run();
  // "New Experiment" becomes "New_Experiment" in the file name, so this directory sits exactly
  // where the button will write. The raw data goes to a file of its own and needs a second
  // directory below.
  ASSERT_EQ(g_mkdir_with_parents(Path("Data/New_Experiment.m").c_str(), 0755), 0);
  window.Click("bOutSaveMat");
  EXPECT_EQ(window.shown.back(), "Could not save the results to the matlab file!\n" +
                                     Path("Data/New_Experiment.m") + ": Is a directory");
  ASSERT_EQ(g_mkdir_with_parents(Path("Data/New_Experiment_rawapp.m").c_str(), 0755), 0);
  window.Click("bOutRawSaveMatlab");
  EXPECT_EQ(window.shown.back(), "Could not save the raw data to the matlab file!\n" +
                                     Path("Data/New_Experiment_rawapp.m") + ": Is a directory");
}

TEST_F(ExperimentFiles, ChangingTheSinesWithStoredRunsAsksFirst) {
  Run();
  // The whole experiment as text, runs included, so that a declined change is caught wherever it
  // might leave a trace.
  const std::string before = window.Experiment().ToString();
  // The actions are stored as functions so that each runs inside the loop, after its own refusal
  // has been queued.
  const struct {
    const char* what;
    std::function<void()> act;
  } changes[] = {
      {"default list", [&] { window.Click("bFoFuHorDefaultList"); }},
      {"random phases", [&] { window.Click("bFoFuHorRnd"); }},
      {"frequency", [&] { window.Choose("cbSysFreq", 0); }},
      {"experiment time", [&] { window.Spin("sbExperimentTime", 100); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    window.answers.push_back(false);
    change.act();
    EXPECT_EQ(window.Experiment().ToString(), before);
  }
  // The shown controls went back to the stored values.
  EXPECT_EQ(TrvComboIndex(window.State(), "cbSysFreq"), 3);
  EXPECT_EQ(TrvEntryText(window.State(), "sbExperimentTime"), "30");

  window.answers.push_back(true);
  window.Click("bFoFuHorRnd");
  // Accepting drops the stored runs, so data measured with the old sines is never paired with the
  // new ones, and the results shown for them go as well.
  EXPECT_EQ(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_EQ(window.Label("lblOutMeanErr"), "No Results");
  // A time that keeps the analysed window keeps the sines and asks nothing.
  window.Spin("sbExperimentTime", 40);
  // The experiment time rose from 30 to 40, but the measurement time is still 20.48, so the sines
  // did not have to change.
  EXPECT_DOUBLE_EQ(window.Experiment().GetGeneralSettings()->GetMeasurementTime(), 20.48);
}

}  // namespace

namespace {

// The path must be absolute, since GLib gives NULL for a relative one and there would be nothing
// to copy. GLib allocates the text, which is freed once copied.
std::string Uri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string text = uri;
  g_free(uri);
  return text;
}

// The entries of the recent-files menu: label and the file each opens.
std::vector<std::pair<std::string, std::string>> MenuEntries(GtkWidget* menu) {
  std::vector<std::pair<std::string, std::string>> entries;
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* item = items; item != nullptr; item = item->next) {
    const char* path =
        static_cast<const char*>(g_object_get_data(G_OBJECT(item->data), "TrvRecentPath"));
    // An item without a stored path is listed with an empty one, so it still counts as an entry
    // but matches no file.
    entries.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(item->data)),
                         path == nullptr ? "" : path);
  }
  // Only the list belongs to the caller; the items in it stay with the menu.
  g_list_free(items);
  return entries;
}

// Compares the spelling exactly, so a file listed under another spelling of its path is not found.
bool Offers(GtkWidget* menu, const std::string& path) {
  for (const auto& entry : MenuEntries(menu)) {
    if (entry.second == path) return true;
  }
  return false;
}

// A label gets only as much folder as it needs. A name that occurs once stands alone, one found in
// folders a and b gets that folder's name, and when both folders are called c the full path is
// shown.
TEST(RecentMenu, ListsEachFileOnceAndTellsSameNamesApartByTheirFolder) {
  const std::string root = "/tmp/tarvik-recent-entries";
  const struct {
    const char* what;
    std::vector<std::string> paths;
    std::vector<std::string> labels;
  } cases[] = {
      {"one file by two spellings", {root + "/a/x.trv", root + "/a/./x.trv"}, {"x.trv"}},
      {"the same name in two folders",
       {root + "/a/x.trv", root + "/b/x.trv", root + "/b/y.trv"},
       {"x.trv (a)", "x.trv (b)", "y.trv"}},
      {"folders of the same name",
       {root + "/a/c/x.trv", root + "/b/c/x.trv"},
       {"x.trv (" + root + "/a/c)", "x.trv (" + root + "/b/c)"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> labels;
    for (const TrvRecentEntry& entry : TrvRecentMenuEntries(c.paths, 10)) {
      labels.push_back(entry.label);
    }
    EXPECT_EQ(labels, c.labels) << c.what;
  }
  // Twelve copies of one path exceed the limit of 10 passed below, yet they must still come out as
  // a single entry.
  const std::vector<std::string> many(12, root + "/z.trv");
  EXPECT_EQ(TrvRecentMenuEntries(many, 10).size(), 1u);
}

TEST_F(ExperimentFiles, SavedAndOpenedExperimentsAreOfferedAsRecentFiles) {
  // A list of its own: other test programs write the user's list meanwhile.
  GtkRecentManager* recent = GTK_RECENT_MANAGER(
      g_object_new(GTK_TYPE_RECENT_MANAGER, "filename", Path("recent.xbel").c_str(), nullptr));
  TrvUseRecentFiles(window.State(), recent);
  window.files.push_back(Path("Experiments/recent.trv"));
  window.Click("bToolSaveAs");
  const std::string saved = Path("Experiments/recent.trv");
  ASSERT_TRUE(RunCli({"new", Path("opened.trv")}));
  window.files.push_back(Path("opened.trv"));
  window.Click("open1");
  // The same name in another folder, and the first file once more by another spelling.
  ASSERT_EQ(g_mkdir_with_parents(Path("Data").c_str(), 0755), 0);
  ASSERT_TRUE(RunCli({"new", Path("Data/recent.trv")}));
  gtk_recent_manager_add_item(recent, Uri(Path("Data/recent.trv")).c_str());
  // The detour through ".." leads back to the file saved above, so it must not add an entry.
  gtk_recent_manager_add_item(recent, Uri(Path("Experiments/../Experiments/recent.trv")).c_str());
  // An existing file of another kind: only the filter keeps it out.
  std::ofstream(Path("Data/other.m")) << "x = 1;\n";
  gtk_recent_manager_add_item(recent, Uri(Path("Data/other.m")).c_str());
  // The menu follows the list only after events have run, hence the wait. Five items went in; the
  // second spelling and the .m file drop out, which leaves three.
  ASSERT_TRUE(WaitUntil([&] { return MenuEntries(window.Find("recent1_menu")).size() == 3; }));
  GtkWidget* menu = window.Find("recent1_menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(window.Find("recent1"))), menu);
  EXPECT_TRUE(Offers(menu, saved));
  EXPECT_TRUE(Offers(menu, Path("opened.trv")));
  EXPECT_FALSE(Offers(menu, Path("Data/other.m")));
  std::vector<std::string> labels;
  for (const auto& entry : MenuEntries(menu)) labels.push_back(entry.first);
  // Sorted because the order of the entries is not what this test is about.
  std::sort(labels.begin(), labels.end());
  // "opened.trv" occurs once and needs no folder, while the two files called "recent.trv" are told
  // apart by theirs.
  EXPECT_EQ(labels, (std::vector<std::string>{"opened.trv", "recent.trv (Data)",
                                              "recent.trv (Experiments)"}));
  // Choosing an entry opens its file.
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* item = items; item != nullptr; item = item->next) {
    if (std::string(gtk_menu_item_get_label(GTK_MENU_ITEM(item->data))) == "opened.trv") {
      gtk_menu_item_activate(GTK_MENU_ITEM(item->data));
    }
  }
  g_list_free(items);
  ProcessPendingEvents();
  EXPECT_EQ(window.State().experimentPath, Path("opened.trv"));
  // The window is taken off this list before the test gives up its reference to it.
  TrvUseRecentFiles(window.State(), nullptr);
  g_object_unref(recent);
}

}  // namespace

namespace {

// The real choosers: each dialog carries what its file is for, so a second dialog opened
// meanwhile cannot turn a save of one kind into another; both are modal.
TEST_F(ExperimentFiles, EachFileChooserKeepsItsOwnPurpose) {
  // Replaces the scripted chooser of the driver with the GTK dialogs, so the paths queued in files
  // play no part here.
  window.State().chooseFile = TrvChooseFileInDialog;
  // Made beforehand because the choosers create no folder themselves, and the wait below needs the
  // dialog to arrive in this one.
  ASSERT_EQ(g_mkdir_with_parents(Path("TF").c_str(), 0755), 0);
  std::vector<std::string> saved, opened;
  TrvFileRequest save;
  save.save = true;
  save.subfolder = "TF";
  save.proposedName = "Temp_TF.tf";
  // The call returns while the dialog is still open, and the path arrives later through the
  // callback. The callback refers to the local vector, which therefore has to outlive the dialog.
  TrvChooseFile(window.State(), save, [&](const std::string& path) { saved.push_back(path); });
  GtkWidget* saveDialog = window.State().saveDialog;
  ASSERT_NE(saveDialog, nullptr);
  TrvFileRequest open;
  open.subfolder = "Experiments";
  TrvChooseFile(window.State(), open, [&](const std::string& path) { opened.push_back(path); });
  ASSERT_NE(window.State().openDialog, nullptr);
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(saveDialog)));
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(window.State().openDialog)));

  // The chooser settles on its folder and checks the file in the background.
  ASSERT_TRUE(WaitUntil([&] {
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(saveDialog));
    const bool there = folder != nullptr && Path("TF") == folder;
    g_free(folder);
    return there;
  }));
  // Pressed while the open dialog, the newer of the two, is still up: only the callback given with
  // the save request may receive the path.
  gtk_button_clicked(GTK_BUTTON(lookup_widget(saveDialog, "bFileSave")));
  ASSERT_TRUE(WaitUntil([&] { return !saved.empty(); }));
  EXPECT_EQ(saved, std::vector<std::string>{Path("TF/Temp_TF.tf")});
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(window.State().saveDialog, nullptr);
  // A cancelled chooser must not call its callback at all, not even with an empty path, and its
  // pointer in the window state is cleared.
  gtk_dialog_response(GTK_DIALOG(window.State().openDialog), GTK_RESPONSE_CANCEL);
  ProcessPendingEvents();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(window.State().openDialog, nullptr);
}

}  // namespace

namespace {

TEST_F(ExperimentFiles, TheForcingFunctionEditorAsksBeforeStoredRunsMeetNewSines) {
  Run();
  const std::string before = window.Experiment().ToString();
  ASSERT_TRUE(window.State().openForcingFunctionEditor);
  window.State().openForcingFunctionEditor(window.State(), 1);
  GtkWidget* editor = window.State().forcingFunctionEditor;
  ASSERT_NE(editor, nullptr);
  // The run has already asked about the plot window, so questions are counted from here rather
  // than from zero.
  const std::size_t questions = window.asked.size();
  // Generate and Randomize work on the editor's list: nothing is asked or changed yet.
  for (const char* button : {"bFoFuEditGenerate", "bFoFuEditRandomPhase"}) {
    gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, button)));
    ProcessPendingEvents();
    EXPECT_EQ(window.Experiment().ToString(), before) << button;
  }
  EXPECT_EQ(window.asked.size(), questions);
  window.answers.push_back(false);
  // Apply is the step that would carry the editor's list into the experiment, so the question
  // about the stored runs belongs here. A no leaves the experiment as it was.
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditApply")));
  ProcessPendingEvents();
  EXPECT_EQ(window.Experiment().ToString(), before);
  ASSERT_EQ(window.State().forcingFunctionEditor, editor) << "Cancel keeps the editor open";
  window.answers.push_back(true);
  gtk_button_clicked(GTK_BUTTON(lookup_widget(editor, "bFoFuEditApply")));
  ProcessPendingEvents();
  // A yes drops the stored runs, as it does in the main window, and closes the editor.
  EXPECT_EQ(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_EQ(window.State().forcingFunctionEditor, nullptr);
}

}  // namespace
