/*
 * Ties a set of pages to the window's lifetime by storing it as object data under one key, where
 * TrvPagesOf finds it again.
 */
#include "gui/main_window/main_window_pages.h"

#include "gui/gui_state.h"

namespace {

const char kPagesKey[] = "trv-main-window-pages";

}  // namespace

std::vector<TrvMainWindowPage*> TrvMainWindowPages::All() {
  return {&general, &system, &forcing, &input, &output};
}

TrvMainWindowPages& TrvAttachPages(GtkWidget* window) {
  auto* pages = new TrvMainWindowPages();
  // A second call for the same window would delete the first set and leave references to it
  // dangling.
  g_object_set_data_full(G_OBJECT(window), kPagesKey, pages,
                         [](gpointer data) { delete static_cast<TrvMainWindowPages*>(data); });
  return *pages;
}

TrvMainWindowPages* TrvPagesOf(const TrvGuiState& state) {
  if (state.mainWindow == nullptr) return nullptr;
  return static_cast<TrvMainWindowPages*>(g_object_get_data(G_OBJECT(state.mainWindow), kPagesKey));
}
