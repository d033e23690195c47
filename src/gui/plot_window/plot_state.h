// What the plot window remembers between openings: the page shown, the axis of the editor
// preview pages and whether an editor's preview holds the window.
#pragma once

#include <gtk/gtk.h>

#include <string>

struct TrvPlotState {
  int page = 0;                 // 0..14, the page shown
  int resultsPage = 0;          // last results page shown (not a preview page), for reopening
  int forcingAxis = 1;          // 1, 2 or 3 (both): axis of the preview pages 9 and 10
  bool previewMode = false;     // an editor's preview page: Previous and Next do nothing
  std::string plotName;         // name of the page last drawn, for file names
  GtkWidget* window = nullptr;  // the open plot window, null when closed
};
