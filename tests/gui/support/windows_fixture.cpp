/*
 * Runs the program inside the test process and turns PNG files and widgets into plain pixel
 * arrays. SetUp claims a display, moves into a new folder and starts the program, then replaces
 * its message hooks, so boxes land in shown instead of on the screen. Tests act through Find,
 * Click and RunSimulatedSubject, and Settle lets GTK catch up in between. TearDown shuts the
 * program down before it leaves and removes the folder. ReadPng and ReadScreen give the same
 * 0xRRGGBB form, so a file and a widget can be compared pixel by pixel.
 */
#include "gui/support/windows_fixture.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/experiment_controller.h"
#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "simulation/simulated_subject.h"

namespace fs = std::filesystem;

void WindowsTest::SetUp() {
  ASSERT_TRUE(HoldXDisplay()) << "no X display";
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/tarvik-windows-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  previousFolder_ = fs::current_path().string();
  fs::current_path(folder_);

  program_ = std::make_unique<TrvGuiProgram>(TARVIK_BINARY_DIR);
  // Static, so the argument strings outlive this call; the list ends in a null pointer as argv
  // requires.
  static int argc = 1;
  static char name[] = "tarvik";
  static char* args[] = {name, nullptr};
  char** argv = args;
  ASSERT_TRUE(program_->Start(&argc, &argv));
  TrvGuiState& state = program_->State();
  // Builds dialogs bound to one parent window. The main window gets a ready set, while
  // messagesOver calls the recorder itself with the window a box would lie over.
  auto recorder = [this](GtkWidget* parent) {
    TrvMessageDialogs dialogs;
    dialogs.show = [this, parent](TrvMessageDialogs::Kind, const std::string& text) {
      shown.push_back({parent, text});
    };
    // Questions are answered yes and leave no trace in shown.
    dialogs.ask = [](const std::string&) { return true; };
    return dialogs;
  };
  state.messages = recorder(state.mainWindow);
  state.messagesOver = recorder;
  state.refreshMainWindow = [this](TrvGuiState&) { ++refreshes; };
  Settle();
}

void WindowsTest::TearDown() {
  // GoogleTest calls TearDown even when an ASSERT ended SetUp early, so the program and both
  // folder names may be unset here.
  if (program_ != nullptr) program_->Shutdown();
  program_.reset();
  Settle();
  if (!previousFolder_.empty()) fs::current_path(previousFolder_);
  // With an error_code, a failed removal does not throw out of TearDown.
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

TrvExperimentSettings& WindowsTest::Experiment() {
  return *program_->Controller()->GetExperiment();
}

void WindowsTest::RunSimulatedSubject() {
  TrvExperimentSettings& experiment = Experiment();
  // Both axes; a short run keeps the test quick; the forcing functions follow the window.
  experiment.GetGeneralSettings()->SetDimension(3);
  experiment.GetGeneralSettings()->SetExperimentTime(30.0);
  experiment.GetForcingFunctionSettings()->RegenerateAll(
      experiment.GetGeneralSettings()->GetMeasurementTime());
  TrvSubjectParameters parameters;
  TrvSimulatedSubject subject(parameters);
  ASSERT_TRUE(program_->Controller()->RunAndAnalyse(subject)) << subject.GetRunError();
}

void WindowsTest::Settle() {
  // One pass is not enough, because the X server answers later: each round sends requests,
  // repaints, drains the queue and waits 10 ms, at least 50 ms in all.
  for (int round = 0; round < 5; ++round) {
    gdk_flush();
    gdk_window_process_all_updates();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(10000);
  }
}

GtkWidget* WindowsTest::Find(GtkWidget* window, const char* name) {
  GtkWidget* widget = window == nullptr ? nullptr : lookup_widget(window, name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

void WindowsTest::Click(GtkWidget* button) {
  // A GtkToolButton is not a GtkButton, so gtk_button_clicked cannot take it and the signal is
  // emitted instead.
  if (GTK_IS_TOOL_BUTTON(button)) {
    g_signal_emit_by_name(button, "clicked");
  } else {
    gtk_button_clicked(GTK_BUTTON(button));
  }
}

Picture ReadPng(const std::string& path) {
  Picture picture;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns an error surface rather than null, hence the status check and the
  // destroy on both paths.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
      // The stride is in bytes and may exceed 4 * width. The mask drops the top byte, alpha or
      // unused: 0xFF102030 becomes 0x102030.
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFu);
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

namespace {

// The widget drawn into an off-screen pixmap, so that other test windows on the shared
// display cannot lie over it.
GdkPixbuf* Snapshot(GtkWidget* widget) {
  GdkPixmap* pixmap = gtk_widget_get_snapshot(widget, nullptr);
  if (pixmap == nullptr) return nullptr;
  int width = 0;
  int height = 0;
  gdk_drawable_get_size(pixmap, &width, &height);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_drawable(nullptr, pixmap, nullptr, 0, 0, 0, 0, width, height);
  g_object_unref(pixmap);
  return pixbuf;
}

}  // namespace

Picture ReadScreen(GtkWidget* widget) {
  Picture picture;
  GdkPixbuf* pixbuf = Snapshot(widget);
  if (pixbuf == nullptr) return picture;
  picture.width = gdk_pixbuf_get_width(pixbuf);
  picture.height = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Stepping by the channel count skips an alpha byte when there is one.
      const guchar* p = data + y * stride + x * channels;
      picture.pixels.push_back((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
    }
  }
  g_object_unref(pixbuf);
  return picture;
}

void SaveScreenshot(GtkWidget* window, const std::string& path) {
  GdkPixbuf* pixbuf = Snapshot(window);
  if (pixbuf == nullptr) return;
  gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
}
