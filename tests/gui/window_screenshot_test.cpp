// Pictures of the plot window and both editors as the test display shows them, kept in the
// build folder (gui_screenshots/) for looking at; each must show more than a blank window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <set>

#include "gui/forcing_function_editor.h"
#include "gui/gui_state.h"
#include "gui/support/layout_check.h"
#include "gui/support/windows_fixture.h"
#include "gui/transfer_function_editor.h"

namespace fs = std::filesystem;

namespace {

class WindowScreenshotTest : public WindowsTest {
 protected:
  // Saves the window's picture and returns how many colours it holds.
  size_t Shoot(GtkWidget* window, const std::string& name) {
    Settle();
    const fs::path folder = fs::path(TARVIK_BINARY_DIR) / "gui_screenshots";
    fs::create_directories(folder);
    SaveScreenshot(window, (folder / (name + ".png")).string());
    const Picture picture = ReadPng((folder / (name + ".png")).string());
    return std::set<unsigned>(picture.pixels.begin(), picture.pixels.end()).size();
  }
};

TEST_F(WindowScreenshotTest, EachWindowShowsItsContents) {
  RunSimulatedSubject();
  State().openPlotWindowAt(State(), 7);
  EXPECT_GT(Shoot(State().plot.window, "plot_window_pilot_fit"), 20u);
  State().openPlotWindowAt(State(), 8);
  EXPECT_GT(Shoot(State().plot.window, "plot_window_system"), 20u);
  State().openPlotWindowAt(State(), 4);
  EXPECT_GT(Shoot(State().plot.window, "plot_window_psd"), 20u);
  TrvOpenTransferFunctionEditor(State(), "MouseHs");
  EXPECT_GT(Shoot(State().transferFunctionEditor, "transfer_function_editor"), 20u);
  TrvOpenForcingFunctionEditor(State(), 2);
  EXPECT_GT(Shoot(State().forcingFunctionEditor, "forcing_function_editor"), 20u);
  // The fixed positions must leave room for every caption in the editors' font.
  for (GtkWidget* editor : {State().transferFunctionEditor, State().forcingFunctionEditor}) {
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(editor));
    for (const std::string& problem : ClippedCaptions(editor, fixed)) ADD_FAILURE() << problem;
  }
  Click(Find(State().forcingFunctionEditor, "bFoFuEditToolEval"));
  EXPECT_GT(Shoot(State().plot.window, "plot_window_fofu_preview"), 20u);
  Click(Find(State().transferFunctionEditor, "bTFEditToolEval"));
  EXPECT_GT(Shoot(State().plot.window, "plot_window_open_loop_preview"), 20u);
}

}  // namespace
