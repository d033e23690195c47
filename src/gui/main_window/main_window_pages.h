// The main window's pages, owned by the window: made with it, deleted with it. Handlers, the
// refresh and the enabling reach each page, its widgets and its table through it.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "gui/main_window/main_window_fofu_page.h"
#include "gui/main_window/main_window_general_page.h"
#include "gui/main_window/main_window_input_page.h"
#include "gui/main_window/main_window_output_page.h"
#include "gui/main_window/main_window_system_page.h"

struct TrvGuiState;

struct TrvMainWindowPages {
  TrvGeneralPage general;
  TrvSystemPage system;
  TrvForcingFunctionPage forcing;
  TrvInputPage input;
  TrvOutputPage output;

  // In the notebook's order.
  std::vector<TrvMainWindowPage*> All();
};

// New pages owned by window.
TrvMainWindowPages& TrvAttachPages(GtkWidget* window);
// The pages of state's main window; null while there is none.
TrvMainWindowPages* TrvPagesOf(const TrvGuiState& state);
