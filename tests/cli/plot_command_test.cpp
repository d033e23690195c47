#include "cli/plot_command.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/support/simulated_run.h"

namespace {

namespace fs = std::filesystem;

class PlotCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() /
                           ("tarvik_plot_command_" + std::to_string(getpid())));
    fs::remove_all(*folder_);
    fs::create_directories(*folder_);
    SimulatedRun run(3);
    run.experiment.GetGeneralSettings()->SetExperimentName("../escape/Run 1");
    ASSERT_EQ(run.experiment.SaveToFile(Path("run.trv")), 1);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  static std::string Path(const std::string& name) { return (*folder_ / name).string(); }

  // Width and height of a PNG file, or 0 x 0 when it is none.
  static std::pair<int, int> PngSize(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size{0, 0};
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      size = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    }
    cairo_surface_destroy(image);
    return size;
  }

  static fs::path* folder_;
};
fs::path* PlotCommandTest::folder_ = nullptr;

TEST_F(PlotCommandTest, WritesOnePageAtTheDefaultOrAGivenSize) {
  const std::string out = Path("page3.png");
  EXPECT_EQ(TrvCliPlotCommand({Path("run.trv"), "--page", "3", "-o", out}), 0);
  EXPECT_EQ(PngSize(out), std::make_pair(800, 600));
  const std::string small = Path("page8.png");
  EXPECT_EQ(TrvCliPlotCommand(
                {Path("run.trv"), "--page", "8", "--axis", "2", "--size", "400x300", "-o", small}),
            0);
  EXPECT_EQ(PngSize(small), std::make_pair(400, 300));
}

TEST_F(PlotCommandTest, FailuresGiveExitCode1AndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {{Path("missing.trv"), "--page", "0", "-o", Path("f1.png")}, "missing experiment file"},
      {{Path("run.trv"), "--page", "11", "-o", Path("f2.png")}, "no preview data in a file"},
      {{Path("run.trv"), "--page", "0", "-o", Path("no/such/folder/f3.png")}, "unwritable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrvCliPlotCommand(c.args), 1) << c.why;
    EXPECT_FALSE(fs::exists(c.args.back())) << c.why;
  }
}

TEST_F(PlotCommandTest, UsageErrorsGiveExitCode2) {
  const std::string file = Path("run.trv");
  const std::vector<std::string> cases[] = {
      {},
      {file},
      {file, "--page", "0"},
      {file, "-o", Path("u.png")},
      {file, "--page", "15", "-o", Path("u.png")},
      {file, "--page", "-1", "-o", Path("u.png")},
      {file, "--page", "x", "-o", Path("u.png")},
      {file, "--page", "0", "--axis", "0", "-o", Path("u.png")},
      {file, "--page", "0", "--axis", "3", "-o", Path("u.png")},
      {file, "--page", "0", "--size", "170x500", "-o", Path("u.png")},
      {file, "--page", "0", "--size", "800", "-o", Path("u.png")},
      {file, "--page", "0", "--size", "100000x600", "-o", Path("u.png")},
      {file, "--page", "0", "--all", Path("dir")},
      {file, "--page", "0", "-o"},
      {file, "--bogus"},
      {file, file, "--all", Path("dir")},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    EXPECT_EQ(TrvCliPlotCommand(args), 2) << line;
  }
  EXPECT_FALSE(fs::exists(Path("u.png")));
}

// The experiment name "../escape/Run 1" must not lead outside the folder.
TEST_F(PlotCommandTest, AllPagesGoIntoTheFolderUnderSafeNames) {
  const fs::path out = *folder_ / "all";
  ASSERT_EQ(TrvCliPlotCommand({Path("run.trv"), "--all", out.string()}), 0);
  EXPECT_FALSE(fs::exists(*folder_ / "escape"));
  EXPECT_FALSE(fs::exists(folder_->parent_path() / "escape"));
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    names.push_back(entry.path().filename().string());
    EXPECT_EQ(PngSize(entry.path().string()), std::make_pair(800, 600)) << names.back();
  }
  for (const char* expected :
       {".._escape_Run_1_Hor_TimeHist1.png", ".._escape_Run_1_Vert_FoFuPSD.png",
        ".._escape_Run_1_Hor_System.png", ".._escape_Run_1_Pre_Run_Hor_Vert_FoFu.png"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  // Both axes of pages 0..8, pages 9 and 10 of each forcing axis and 10 of both; no preview
  // and no step pages for a tracking task.
  EXPECT_EQ(names.size(), 18u + 2u + 3u);
}

}  // namespace
