// tarvik-cli plot, in-process: pages written as PNG, PDF or SVG files, its failures and usage
// errors.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/support/cli_fixture.h"
#include "common/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

class PlotCommand : public CliFolderTest {
 protected:
  // A simulated tracking run on both axes at run.trv, under a name unsafe for file names.
  void SetUp() override {
    CliFolderTest::SetUp();
    ASSERT_EQ(RunCli({"new", Path("plain.trv"), "--axes", "hv", "--name", "../escape/Run 1"}).code,
              0);
    const TrvCliOutcome simulated = RunCli({"simulate", Path("plain.trv"), "-o", Path("run.trv")});
    ASSERT_EQ(simulated.code, 0) << simulated.err;
  }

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
};

TEST_F(PlotCommand, WritesOnePageAtTheDefaultOrAGivenSize) {
  const std::string page3 = Path("page3.png");
  const TrvCliOutcome one = RunCli({"plot", Path("run.trv"), "--page", "3", "-o", page3});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, page3 + "\n");
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(PngSize(page3), std::make_pair(800, 600));
  const std::string small = Path("page8.png");
  EXPECT_EQ(RunCli({"plot", Path("run.trv"), "--page", "8", "--axis", "2", "--size", "400x300",
                    "-o", small})
                .code,
            0);
  EXPECT_EQ(PngSize(small), std::make_pair(400, 300));
}

// Pictures show what the plot window shows: the pilot page with the fitted model, the only
// red inside its panes.
TEST_F(PlotCommand, PilotPageDrawsTheFittedModel) {
  const std::string page7 = Path("page7.png");
  ASSERT_EQ(RunCli({"plot", Path("run.trv"), "--page", "7", "-o", page7}).code, 0);
  cairo_surface_t* image = cairo_image_surface_create_from_png(page7.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  int red = 0;
  for (int y = 61; y < 540; ++y) {
    for (int x = 91; x < 650; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      red += r > g + 0x40 && r > b + 0x40;
    }
  }
  cairo_surface_destroy(image);
  EXPECT_GT(red, 300);
}

TEST_F(PlotCommand, FailuresGiveExitCode1WithTheReasonAndWriteNothing) {
  const std::string text = ReadFile("run.trv");
  WriteFile("cut.trv", text.substr(0, text.size() / 2));
  struct Case {
    Words args;
    const char* message;
  } cases[] = {
      {{"plot", Path("missing.trv"), "--page", "0", "-o", Path("f1.png")}, "no such file"},
      // Read tolerantly, a cut file would only show as a page without data.
      {{"plot", Path("cut.trv"), "--page", "0", "-o", Path("f2.png")}, "damaged after row"},
      {{"plot", Path("run.trv"), "--page", "11", "-o", Path("f3.png")}, "has no plot data"},
      {{"plot", Path("run.trv"), "--page", "0", "-o", Path("run.trv/f4.png")}, "could not write"},
  };
  for (const Case& c : cases) {
    const TrvCliOutcome outcome = RunCli(c.args);
    EXPECT_EQ(outcome.code, 1) << c.message;
    EXPECT_EQ(outcome.err.rfind("ERROR: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.message;
    EXPECT_FALSE(fs::exists(c.args.back())) << c.message;
  }
}

TEST_F(PlotCommand, UsageErrorsGiveExitCode2) {
  const std::string file = Path("run.trv");
  const std::string png = Path("u.png");
  const Words cases[] = {
      {},
      {file},
      {file, "--page", "0"},
      {file, "-o", png},
      {file, "--page", "15", "-o", png},
      {file, "--page", "-1", "-o", png},
      {file, "--page", "x", "-o", png},
      {file, "--page", "0", "--axis", "0", "-o", png},
      {file, "--page", "0", "--axis", "3", "-o", png},
      {file, "--page", "0", "--size", "170x500", "-o", png},
      {file, "--page", "0", "--size", "800", "-o", png},
      {file, "--page", "0", "--size", "100000x600", "-o", png},
      {file, "--page", "0", "--all", Path("dir")},
      {file, "--page", "0", "-o"},
      {file, "--page", "0", "-o", Path("u.jpg")},
      {file, "--page", "0", "-o", Path("u")},
      {file, "--bogus"},
      {file, file, "--all", Path("dir")},
  };
  for (const Words& args : cases) {
    Words words = {"plot"};
    words.insert(words.end(), args.begin(), args.end());
    std::string line;
    for (const std::string& a : args) line += a + " ";
    const TrvCliOutcome outcome = RunCli(words);
    EXPECT_EQ(outcome.code, 2) << line;
    EXPECT_EQ(outcome.err.rfind("tarvik-cli plot: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("tarvik-cli plot FILE.trv --all DIR"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(png));
  EXPECT_FALSE(fs::exists(Path("u.jpg")));
}

// A one-axis experiment plots its own axis by default, and --all writes no page of the other.
TEST_F(PlotCommand, OneAxisExperimentsPlotTheirAxisByDefaultAndOnlyIt) {
  ASSERT_EQ(RunCli({"new", Path("v.trv"), "--axes", "v", "--name", "V"}).code, 0);
  ASSERT_EQ(RunCli({"simulate", Path("v.trv"), "-o", Path("v.trv")}).code, 0);
  const TrvCliOutcome page7 = RunCli({"plot", Path("v.trv"), "--page", "7", "-o", Path("v7.png")});
  EXPECT_EQ(page7.code, 0) << page7.err;
  EXPECT_EQ(PngSize(Path("v7.png")), std::make_pair(800, 600));

  ASSERT_EQ(RunCli({"new", Path("h.trv"), "--axes", "h", "--name", "H"}).code, 0);
  ASSERT_EQ(RunCli({"simulate", Path("h.trv"), "-o", Path("h.trv")}).code, 0);
  const fs::path out = folder_ / "h";
  const TrvCliOutcome all = RunCli({"plot", Path("h.trv"), "--all", out.string()});
  ASSERT_EQ(all.code, 0) << all.err;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.back().find("Vert"), std::string::npos) << names.back();
  }
  // Pages 0..8, 9 and 10 of the horizontal axis.
  EXPECT_EQ(names.size(), 9u + 2u);
}

TEST_F(PlotCommand, PdfAndSvgPicturesAreVectorFilesOfTheirOwnKind) {
  struct Case {
    const char* name;
    const char* start;
  } cases[] = {{"page7.pdf", "%PDF-"}, {"page7.SVG", "<?xml"}};
  for (const Case& c : cases) {
    const TrvCliOutcome outcome =
        RunCli({"plot", Path("run.trv"), "--page", "7", "-o", Path(c.name)});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::string text = ReadFile(c.name);
    EXPECT_EQ(text.compare(0, std::strlen(c.start), c.start), 0) << c.name;
    EXPECT_EQ(PngSize(Path(c.name)), std::make_pair(0, 0)) << c.name;  // no PNG data inside
  }
  const std::string svg = ReadFile("page7.SVG");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"800pt\""), std::string::npos);
}

// A full disk must not cost the picture already there (before, the PNG was truncated), and the
// message names the system's reason; a missing folder is made.
TEST_F(PlotCommand, APictureThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
  const std::string out = Path("kept.png");
  const std::string previous = "\x89PNG previous picture";
  WriteFile("kept.png", previous);
  TrvCliOutcome outcome;
  {
    FileSizeLimit limit(1000);  // a page is tens of kilobytes
    ASSERT_TRUE(limit.active());
    outcome = RunCli({"plot", Path("run.trv"), "--page", "0", "-o", out});
  }
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(
      outcome.err.find(std::string("ERROR: could not write ") + out + ": " + std::strerror(EFBIG)),
      std::string::npos)
      << outcome.err;
  EXPECT_EQ(ReadFile("kept.png"), previous);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
    EXPECT_NE(entry.path().filename().string().rfind(".kept.png", 0), 0u) << "temporary left";
  }

  const std::string nested = Path("Plots/new/page0.png");
  ASSERT_EQ(RunCli({"plot", Path("run.trv"), "--page", "0", "-o", nested}).code, 0);
  EXPECT_EQ(PngSize(nested), std::make_pair(800, 600));
}

// The experiment name "../escape/Run 1" must not lead outside the folder.
TEST_F(PlotCommand, AllPagesGoIntoTheFolderUnderSafeNames) {
  const fs::path out = folder_ / "all";
  const TrvCliOutcome all = RunCli({"plot", Path("run.trv"), "--all", out.string()});
  ASSERT_EQ(all.code, 0) << all.err;
  EXPECT_NE(all.err.find("WARNING: the experiment name \"../escape/Run 1\""), std::string::npos);
  EXPECT_FALSE(fs::exists(folder_ / "escape"));
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "escape"));
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    names.push_back(entry.path().filename().string());
    EXPECT_EQ(PngSize(entry.path().string()), std::make_pair(800, 600)) << names.back();
    EXPECT_NE(all.out.find(entry.path().string() + "\n"), std::string::npos) << names.back();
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

// --all replaces its page files by the rule of every output: an experiment file that stands
// where a page goes is kept, and nothing of the folder is written, unless --force is given.
TEST_F(PlotCommand, AllPagesKeepAFileOfAnotherKindWithoutForce) {
  const fs::path out = folder_ / "pages";
  fs::create_directories(out);
  const fs::path page = out / ".._escape_Run_1_Hor_System.png";
  fs::copy_file(Path("run.trv"), page);
  const std::string before = ReadFile("pages/.._escape_Run_1_Hor_System.png");

  const TrvCliOutcome refused = RunCli({"plot", Path("run.trv"), "--all", out.string()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find(page.string() + " is no picture"), std::string::npos) << refused.err;
  EXPECT_TRUE(ReadFile("pages/.._escape_Run_1_Hor_System.png") == before) << "replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);

  const TrvCliOutcome forced = RunCli({"plot", Path("run.trv"), "--all", out.string(), "--force"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(PngSize(page.string()), std::make_pair(800, 600));
}
