#include "gui/toolbar_focus.h"

#include <vector>

#include "gui/common/callback_guard.h"

namespace {

// The items of toolbar that can take the focus now, in order.
std::vector<GtkWidget*> FocusableItems(GtkToolbar* toolbar) {
  std::vector<GtkWidget*> items;
  const int count = gtk_toolbar_get_n_items(toolbar);
  for (int i = 0; i < count; ++i) {
    GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
    if (GTK_IS_SEPARATOR_TOOL_ITEM(item) || !gtk_widget_get_mapped(item) ||
        !gtk_widget_is_sensitive(item)) {
      continue;
    }
    items.push_back(item);
  }
  return items;
}

gboolean OnFocus(GtkWidget* widget, GtkDirectionType direction, gpointer) {
  gboolean handled = FALSE;
  TrvGuard("on_toolbar_focus", [&] {
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) return;
    const std::vector<GtkWidget*> items = FocusableItems(GTK_TOOLBAR(widget));
    const int count = static_cast<int>(items.size());
    GtkWidget* inside = gtk_container_get_focus_child(GTK_CONTAINER(widget));
    int at = -1;
    for (int i = 0; i < count; ++i) {
      if (items[static_cast<std::size_t>(i)] == inside) at = i;
    }
    const bool forward = direction == GTK_DIR_TAB_FORWARD;
    int next = at < 0 ? (forward ? 0 : count - 1) : (forward ? at + 1 : at - 1);
    for (; next >= 0 && next < count; next += forward ? 1 : -1) {
      if (gtk_widget_child_focus(items[static_cast<std::size_t>(next)], direction)) {
        handled = TRUE;
        return;
      }
    }
    // Past the last button the focus leaves: with a button still focused, the tool bar's
    // own handler lets it go.
  });
  return handled;
}

}  // namespace

void TrvTabThroughToolbar(GtkWidget* toolbar) {
  if (toolbar == nullptr) return;
  g_signal_connect(toolbar, "focus", G_CALLBACK(OnFocus), nullptr);
}
