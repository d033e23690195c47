// Pictures of the plot window and both editors as the test display shows them, kept in the
// build folder (gui_screenshots/) for looking at. A plot page must show the curves of its own
// series in their colours (the fit in red beside the blue measurement, the three responses of
// the system page); an editor more than a blank window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <set>

#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/support/layout_check.h"
#include "gui/support/windows_fixture.h"

namespace fs = std::filesystem;

namespace {

// Pure colours of the plot series, as 0xRRGGBB.
const unsigned kBlue = 0x0000ff;
const unsigned kRed = 0xff0000;
const unsigned kGreen = 0x00ff00;

class WindowScreenshotTest : public WindowsTest {
 protected:
  // Saves the window's picture and returns it.
  Picture Shoot(GtkWidget* window, const std::string& name) {
    Settle();
    const fs::path folder = fs::path(TARVIK_BINARY_DIR) / "gui_screenshots";
    fs::create_directories(folder);
    SaveScreenshot(window, (folder / (name + ".png")).string());
    return ReadPng((folder / (name + ".png")).string());
  }
  static size_t Colours(const Picture& picture) {
    return std::set<unsigned>(picture.pixels.begin(), picture.pixels.end()).size();
  }
  // Pixels close to a pure colour (a curve's core, not its anti-aliased edge) below the tool
  // bar, whose icons have colours of their own.
  static int PixelsOf(const Picture& picture, unsigned colour) {
    const std::size_t toolBar = static_cast<std::size_t>(picture.width) * 64;
    int count = 0;
    for (std::size_t i = toolBar; i < picture.pixels.size(); ++i) {
      const unsigned pixel = picture.pixels[i];
      bool near = true;
      for (int shift : {16, 8, 0}) {
        const int want = (colour >> shift) & 0xff;
        const int have = (pixel >> shift) & 0xff;
        near = near && (want == 0xff ? have > 200 : have < 60);
      }
      if (near) ++count;
    }
    return count;
  }
  // The page draws a curve of each colour: at least a line's worth of its pixels.
  static void ExpectCurves(const Picture& picture, std::initializer_list<unsigned> colours,
                           std::initializer_list<unsigned> absent = {}) {
    for (unsigned colour : colours) {
      EXPECT_GT(PixelsOf(picture, colour), 100) << std::hex << colour;
    }
    for (unsigned colour : absent) EXPECT_EQ(PixelsOf(picture, colour), 0) << std::hex << colour;
  }
};

TEST_F(WindowScreenshotTest, EachWindowShowsItsContents) {
  RunSimulatedSubject();
  State().openPlotWindowAt(State(), 7);
  // The measured pilot response in blue with green error bars, the fitted model in red.
  ExpectCurves(Shoot(State().plot.window, "plot_window_pilot_fit"), {kBlue, kRed, kGreen});
  State().openPlotWindowAt(State(), 8);
  // Pilot, open loop and controlled element.
  ExpectCurves(Shoot(State().plot.window, "plot_window_system"), {kBlue, kRed, kGreen});
  State().openPlotWindowAt(State(), 4);
  ExpectCurves(Shoot(State().plot.window, "plot_window_psd"), {kBlue}, {kRed, kGreen});
  TrvOpenTransferFunctionEditor(State(), "MouseHs");
  EXPECT_GT(Colours(Shoot(State().transferFunctionEditor, "transfer_function_editor")), 20u);
  TrvOpenForcingFunctionEditor(State(), 2);
  EXPECT_GT(Colours(Shoot(State().forcingFunctionEditor, "forcing_function_editor")), 20u);
  // The fixed positions must leave room for every caption in the editors' font.
  for (GtkWidget* editor : {State().transferFunctionEditor, State().forcingFunctionEditor}) {
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(editor));
    for (const std::string& problem : ClippedCaptions(editor, fixed)) ADD_FAILURE() << problem;
  }
  Click(Find(State().forcingFunctionEditor, "bFoFuEditToolEval"));
  const Picture fofu = Shoot(State().plot.window, "plot_window_fofu_preview");
  Click(Find(State().transferFunctionEditor, "bTFEditToolEval"));
  const Picture openLoop = Shoot(State().plot.window, "plot_window_open_loop_preview");
  // Each preview draws its own curve: the pictures differ.
  EXPECT_GT(Colours(fofu), 20u);
  EXPECT_GT(Colours(openLoop), 20u);
  EXPECT_NE(fofu.pixels, openLoop.pixels);
}

}  // namespace
