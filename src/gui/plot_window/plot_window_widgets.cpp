/*
 * Builds the widget tree of the plot window and, for a simulated run, adds a summary label to it.
 * create_Plotwindow1 stacks the tool bar, the drawing area and the status bar in the box "vbox8"
 * and registers the widgets under their names. TrvAddSimulatedSummary finds that box again by
 * name, so it needs a window made by create_Plotwindow1. Handlers and showing the window are left
 * to the caller.
 */
#include "gui/plot_window/plot_window_widgets.h"

#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/toolbar_focus.h"

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to this file.
const char kTrvPlotAxisKey[] = "TrvPlotAxis";

namespace {

// An axis radio at the end of toolbar, in the group of member (a new group when null).
GtkToolItem* AxisRadio(GtkWidget* window, GtkWidget* toolbar, const char* name, const char* label,
                       int axis, GtkToolItem* member) {
  GtkToolItem* radio = member == nullptr
                           ? gtk_radio_tool_button_new(nullptr)
                           : gtk_radio_tool_button_new_from_widget(GTK_RADIO_TOOL_BUTTON(member));
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(radio), label);
  gtk_tool_item_set_is_important(radio, TRUE);
  // The number itself is stored in the pointer, so there is nothing to free. Axes count from 1,
  // which keeps a stored axis distinct from the null that a missing key returns.
  g_object_set_data(G_OBJECT(radio), kTrvPlotAxisKey, GINT_TO_POINTER(axis));
  TrvRegisterWidget(window, GTK_WIDGET(radio), name);
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), radio, -1);
  return radio;
}

}  // namespace

GtkWidget* create_Plotwindow1() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvRegisterWidget(window, window, "Plotwindow1");
  gtk_window_set_title(GTK_WINDOW(window), _("Tarvik Plotter"));
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);

  GtkWidget* box = gtk_vbox_new(FALSE, 0);
  TrvRegisterWidget(window, box, "vbox8");
  gtk_container_add(GTK_CONTAINER(window), box);

  TrvWidgetBuilder builder(window);
  GtkWidget* toolbar = gtk_toolbar_new();
  TrvRegisterWidget(window, toolbar, "toolbar4");
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH);
  TrvTabThroughToolbar(toolbar);
  gtk_box_pack_start(GTK_BOX(box), toolbar, FALSE, FALSE, 0);
  builder.ToolButton(toolbar, "bPlotToolSave", GTK_STOCK_SAVE, _("Save"));
  builder.ToolButton(toolbar, "bPlotToolSaveAs", GTK_STOCK_SAVE_AS, _("Save As"));
  builder.ToolSeparator(toolbar, "separatortoolitem9");
  builder.ToolButton(toolbar, "bPlotToolPrev", GTK_STOCK_GO_BACK, _("Previous"));
  builder.ToolButton(toolbar, "bPlotToolNext", GTK_STOCK_GO_FORWARD, _("Next"));
  builder.ToolSeparator(toolbar, "separatortoolitem12");
  GtkToolItem* horizontal = AxisRadio(window, toolbar, "rbToolHor", _("Horizontal"), 1, nullptr);
  AxisRadio(window, toolbar, "rbToolVert", _("Vertical"), 2, horizontal);
  // Set while no handler is connected yet, so this first choice does not count as the user
  // changing the axis.
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(horizontal), TRUE);
  builder.ToolSeparator(toolbar, "separatortoolitem13");
  builder.ToolButton(toolbar, "bPlotToolClose", GTK_STOCK_CLOSE, _("Close"));

  GtkWidget* area = gtk_drawing_area_new();
  TrvRegisterWidget(window, area, "drawingarea1");
  gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);

  GtkWidget* statusbar = gtk_statusbar_new();
  TrvRegisterWidget(window, statusbar, "statusbar4");
  gtk_box_pack_start(GTK_BOX(box), statusbar, FALSE, FALSE, 0);

  // Shows the box and what is in it but not the window, so the caller can still choose page and
  // axis before anything appears.
  gtk_widget_show_all(box);
  return window;
}

void TrvAddSimulatedSummary(GtkWidget* window, const std::string& text) {
  GtkWidget* summary = gtk_label_new(text.c_str());
  gtk_misc_set_alignment(GTK_MISC(summary), 0.0f, 0.5f);
  gtk_misc_set_padding(GTK_MISC(summary), 6, 4);
  gtk_label_set_selectable(GTK_LABEL(summary), TRUE);
  // The summary line is longer than the window is wide: it wraps at the plots' width.
  gtk_label_set_line_wrap(GTK_LABEL(summary), TRUE);
  // A wrapping label does not follow the window's width by itself; the request fixes it at 780,
  // just inside the default 800, and -1 leaves the height to the text.
  gtk_widget_set_size_request(summary, 780, -1);
  atk_object_set_name(gtk_widget_get_accessible(summary), _("Simulated run"));
  TrvRegisterWidget(window, summary, "lblSimulatedSummary");
  GtkWidget* box = lookup_widget(window, "vbox8");
  gtk_box_pack_start(GTK_BOX(box), summary, FALSE, FALSE, 0);
  // Packing puts the label last; moving it to position 1 gives tool bar 0, summary 1, drawing area
  // 2, status bar 3.
  gtk_box_reorder_child(GTK_BOX(box), summary, 1);
  // The box was shown before this label existed, so the label has to be shown on its own.
  gtk_widget_show(summary);
}
