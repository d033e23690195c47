/*
 * Measures the laid-out widgets of the running program and words each fault it finds as a sentence
 * for a test to print. The checks compare the size Pango gives a label's text with the space GTK
 * allocated to it, and pass over widgets that are not mapped, so a page or window must be shown
 * and settled before it is measured. VisitPages and ToolWindowProblems bring about that state:
 * they show something, run the pending events, pause and run them again.
 */
#include "gui/support/layout_check.h"

#include "gui/common/widget_lookup.h"
#include "gui/editors/forcing_function_editor.h"
#include "gui/editors/transfer_function_editor.h"
#include "gui/gui_state.h"
#include "gui/main_window/widget_names.h"
#include "gui/plot_window/plot_window.h"
#include "gui/support/gui_program.h"

namespace {

// Walks the tree depth first and appends to labels. The widget itself counts too, and unmapped
// labels are included; the callers leave those out.
void CollectLabels(GtkWidget* widget, std::vector<GtkWidget*>& labels) {
  if (GTK_IS_LABEL(widget)) labels.push_back(widget);
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) {
      CollectLabels(GTK_WIDGET(child->data), labels);
    }
    g_list_free(children);
  }
}

// Position of widget in the coordinates of ancestor.
GdkPoint PositionIn(GtkWidget* widget, GtkWidget* ancestor) {
  // GTK stores nothing when either widget is not realized or they share no ancestor; the point is
  // then 0, 0.
  gint x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, ancestor, 0, 0, &x, &y);
  return {x, y};
}

void ShowPage(GtkWidget* notebook, int page) {
  gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
  ProcessPendingEvents();
  g_usleep(50000);  // the X server draws what GTK sent
  ProcessPendingEvents();
}

}  // namespace

// Registered controls are found as object data on window, which also serves as the common origin
// for comparing positions. A caption is tied to its control by name alone: lbl_tbExperimentName
// belongs to tbExperimentName.
std::vector<std::string> ClippedCaptions(GtkWidget* window, GtkWidget* page) {
  std::vector<GtkWidget*> labels;
  CollectLabels(page, labels);
  std::vector<std::string> problems;
  for (GtkWidget* label : labels) {
    if (!gtk_widget_get_mapped(label)) continue;
    const std::string text = gtk_label_get_text(GTK_LABEL(label));
    // Value labels show their own name until the settings or results are filled in.
    if (text.empty() || text == gtk_widget_get_name(label)) continue;
    int width = 0, height = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, &height);
    GtkAllocation space;
    gtk_widget_get_allocation(label, &space);
    if (width > space.width || height > space.height) {
      problems.push_back("\"" + text + "\" needs " + std::to_string(width) + "x" +
                         std::to_string(height) + ", has " + std::to_string(space.width) + "x" +
                         std::to_string(space.height));
    }
    const std::string name = gtk_widget_get_name(label);
    if (name.rfind("lbl_", 0) != 0) continue;
    GtkWidget* control =
        static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), name.substr(4).c_str()));
    if (control == nullptr || !gtk_widget_get_mapped(control)) continue;
    const GdkPoint captionAt = PositionIn(label, window);
    const GdkPoint controlAt = PositionIn(control, window);
    GtkAllocation controlSpace;
    gtk_widget_get_allocation(control, &controlSpace);
    // Two spans share a row when each starts before the other ends. A caption at y 10 with height
    // 17 ends at 27, so a control at y 27 is in another row.
    const bool sameRow =
        captionAt.y < controlAt.y + controlSpace.height && controlAt.y < captionAt.y + height;
    // The text's width counts, not the label's allocation: text 95 wide at x 10 ends at 105 and
    // runs under a control at 100, but not under one at 105.
    if (sameRow && controlAt.x > captionAt.x && captionAt.x + width > controlAt.x) {
      problems.push_back("\"" + text + "\" runs under " + name.substr(4));
    }
  }
  return problems;
}

// Goes through the items in tool bar order and carries the end and name of the last mapped one, so
// an unmapped item does not break the comparison of its neighbours.
std::vector<std::string> ToolbarProblems(GtkWidget* toolbar) {
  std::vector<std::string> problems;
  GtkAllocation bar;
  gtk_widget_get_allocation(toolbar, &bar);
  int previousEnd = -1;
  std::string previous;
  const int count = gtk_toolbar_get_n_items(GTK_TOOLBAR(toolbar));
  for (int i = 0; i < count; ++i) {
    GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), i));
    if (!gtk_widget_get_mapped(item)) continue;
    const std::string name = gtk_widget_get_name(item);
    GtkAllocation space;
    gtk_widget_get_allocation(item, &space);
    // Relative to the bar: with the bar at x 5, an item at 65 that is 60 wide runs from 60 to 120,
    // and a following item starting at 110 overlaps it.
    const int start = space.x - bar.x;
    if (start < previousEnd) problems.push_back(name + " overlaps " + previous);
    if (start + space.width > bar.width) problems.push_back(name + " reaches past the tool bar");
    previousEnd = start + space.width;
    previous = name;
    std::vector<GtkWidget*> labels;
    CollectLabels(item, labels);
    for (GtkWidget* label : labels) {
      if (!gtk_widget_get_mapped(label)) continue;
      int width = 0, height = 0;
      pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, &height);
      GtkAllocation labelSpace;
      gtk_widget_get_allocation(label, &labelSpace);
      if (width > labelSpace.width || width > space.width || height > labelSpace.height) {
        problems.push_back("\"" + std::string(gtk_label_get_text(GTK_LABEL(label))) + "\" needs " +
                           std::to_string(width) + "x" + std::to_string(height) + ", has " +
                           std::to_string(labelSpace.width) + "x" +
                           std::to_string(labelSpace.height) + " in " + name);
      }
    }
  }
  return problems;
}

// Each window is opened, measured and closed before the next one opens.
std::vector<std::string> ToolWindowProblems(TrvGuiState& state) {
  std::vector<std::string> problems;
  const auto add = [&problems](const std::string& where, const std::vector<std::string>& found) {
    for (const std::string& problem : found) problems.push_back(where + ": " + problem);
  };
  // An opened window need not be mapped yet, and the checks would skip its unmapped items, so this
  // waits for mapping before it lets the drawing finish.
  const auto settle = [](GtkWidget* window) {
    WaitUntil([window] { return window != nullptr && gtk_widget_get_mapped(window) != FALSE; });
    g_usleep(50000);
    ProcessPendingEvents();
  };
  TrvShowPlotWindowAt(state, 2);
  settle(state.plot.window);
  add("plot window", ToolbarProblems(lookup_widget(state.plot.window, "toolbar4")));
  TrvClosePlotWindow(state);
  TrvOpenTransferFunctionEditor(state, "SysHorHs");
  GtkWidget* editor = state.transferFunctionEditor;
  settle(editor);
  add("transfer-function editor", ToolbarProblems(lookup_widget(editor, "toolbar5")));
  add("transfer-function editor", ClippedCaptions(editor, lookup_widget(editor, "fixed23")));
  gtk_widget_destroy(editor);
  TrvOpenForcingFunctionEditor(state, 1);
  editor = state.forcingFunctionEditor;
  settle(editor);
  add("forcing-function editor", ToolbarProblems(lookup_widget(editor, "toolbar6")));
  add("forcing-function editor", ClippedCaptions(editor, lookup_widget(editor, "fixed24")));
  gtk_widget_destroy(editor);
  ProcessPendingEvents();
  return problems;
}

// The output page is visited three times with the same content widget; only the results page
// mapped inside it differs, giving output-1 to output-3.
void VisitPages(GtkWidget* window,
                const std::function<void(const std::string& name, GtkWidget* page)>& visit) {
  GtkWidget* pages = lookup_widget(window, trv_widget::kNotebook);
  GtkWidget* results = lookup_widget(window, trv_widget::kResultsNotebook);
  const char* names[] = {"general", "system", "fofu", "input", "output"};
  for (int page = 0; page < 5; ++page) {
    ShowPage(pages, page);
    GtkWidget* content = gtk_notebook_get_nth_page(GTK_NOTEBOOK(pages), page);
    if (page < 4) {
      visit(names[page], content);
      continue;
    }
    for (int result = 0; result < 3; ++result) {
      ShowPage(results, result);
      visit(std::string(names[page]) + "-" + std::to_string(result + 1), content);
    }
  }
}

bool SaveWindowPicture(GtkWidget* window, const std::string& name) {
  GdkWindow* drawable = gtk_widget_get_window(window);
  int width = 0, height = 0;
  gdk_drawable_get_size(drawable, &width, &height);
  GdkPixbuf* picture =
      gdk_pixbuf_get_from_drawable(nullptr, drawable, nullptr, 0, 0, 0, 0, width, height);
  if (picture == nullptr) return false;
  const std::string folder = std::string(TARVIK_BINARY_DIR) + "/screenshots";
  // An existing folder is no error here; if it cannot be made, the save below fails and gives
  // false.
  g_mkdir_with_parents(folder.c_str(), 0755);
  const bool saved =
      gdk_pixbuf_save(picture, (folder + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
  return saved;
}
