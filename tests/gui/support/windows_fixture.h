// The tarvik program started in-process on the test display, in a scratch working folder,
// for tests of the plot window and the editors: messages are recorded instead of shown,
// and a simulated run can supply data and results.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/startup.h"

class TrvExperimentSettings;

struct ShownMessage {
  GtkWidget* parent;  // the window the box would belong to
  std::string text;
};

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TrvGuiState& State() { return program_->State(); }
  TrvExperimentSettings& Experiment();
  // A simulated subject's 30 s run on both axes, folded in and analysed.
  void RunSimulatedSubject();
  // Lets GTK handle pending events (allocation, drawing) before the test looks.
  static void Settle();
  // The widget registered under name on window (a failure when there is none).
  static GtkWidget* Find(GtkWidget* window, const char* name);
  static void Click(GtkWidget* button);  // a button or a tool button
  // The working folder of the test.
  const std::string& Folder() const { return folder_; }

  std::vector<ShownMessage> shown;  // every information and error box, in order
  int refreshes = 0;                // calls of the refreshMainWindow hook

 private:
  std::unique_ptr<TrvGuiProgram> program_;
  std::string folder_;
  std::string previousFolder_;
};

// Pixels of an RGB24 or ARGB32 picture read from a PNG file; empty when it cannot be read.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned> pixels;  // 0xRRGGBB, row by row
};
Picture ReadPng(const std::string& path);
// What widget shows, drawn off screen (other windows on the display cannot hide it).
Picture ReadScreen(GtkWidget* widget);
// Writes a picture of what widget's window shows to path (for looking at by hand).
void SaveScreenshot(GtkWidget* window, const std::string& path);
