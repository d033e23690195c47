/*
 * Builds the main window's widget tree: menu bar, toolbar, a notebook of five scrolling pages and
 * a status bar. Nearly all widgets go through one builder that gives them names, and those names
 * are how handlers connected later find them, so changing a name here also means changing it
 * there. One accelerator group, attached to the window, serves both the menu and the toolbar. No
 * signal handlers are connected here; the pages build their own contents with the same builder.
 */
#include "gui/main_window/main_window.h"

#include <gdk/gdkkeysyms.h>

#include <string>

#include "gui/common/compact_font.h"
#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/main_window/main_window_pages.h"
#include "gui/main_window/widget_names.h"
#include "gui/pixmaps.h"
#include "gui/toolbar_focus.h"

namespace {

namespace w = trv_widget;

// The stock id supplies label, icon and, where the stock item defines one, the shortcut, which is
// entered in accelerators. Items appear in the order of the calls.
GtkWidget* StockItem(TrvWidgetBuilder& builder, GtkWidget* menu, const char* name,
                     const char* stockId, GtkAccelGroup* accelerators) {
  GtkWidget* item = builder.Named(name, gtk_image_menu_item_new_from_stock(stockId, accelerators));
  gtk_container_add(GTK_CONTAINER(menu), item);
  return item;
}

GtkWidget* BuildMenuBar(TrvWidgetBuilder& builder, GtkAccelGroup* accelerators) {
  GtkWidget* menuBar = builder.Named("menubar1", gtk_menu_bar_new());

  GtkWidget* file = builder.Named("menuitem4", gtk_menu_item_new_with_mnemonic(_("_File")));
  gtk_container_add(GTK_CONTAINER(menuBar), file);
  GtkWidget* fileMenu = builder.Named("menuitem4_menu", gtk_menu_new());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(file), fileMenu);
  StockItem(builder, fileMenu, w::kMenuNew, GTK_STOCK_NEW, accelerators);
  StockItem(builder, fileMenu, w::kMenuOpen, GTK_STOCK_OPEN, accelerators);
  // Filled from the recently used files once the handlers are connected.
  GtkWidget* recent =
      builder.Named(w::kMenuRecent, gtk_menu_item_new_with_mnemonic(_("Open _Recent")));
  gtk_container_add(GTK_CONTAINER(fileMenu), recent);
  // The submenu starts empty but named, so that it can be found and filled later without
  // rebuilding the File menu.
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(recent),
                            builder.Named(w::kMenuRecentList, gtk_menu_new()));
  StockItem(builder, fileMenu, w::kMenuSave, GTK_STOCK_SAVE, accelerators);
  GtkWidget* saveAs = StockItem(builder, fileMenu, w::kMenuSaveAs, GTK_STOCK_SAVE_AS, accelerators);
  // The stock item brings no shortcut of its own.
  gtk_widget_add_accelerator(saveAs, "activate", accelerators, GDK_KEY_s,
                             GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), GTK_ACCEL_VISIBLE);
  GtkWidget* separator = builder.Named("separatormenuitem1", gtk_separator_menu_item_new());
  gtk_container_add(GTK_CONTAINER(fileMenu), separator);
  gtk_widget_set_sensitive(separator, FALSE);
  StockItem(builder, fileMenu, w::kMenuQuit, GTK_STOCK_QUIT, accelerators);

  GtkWidget* help = builder.Named("menuitem7", gtk_menu_item_new_with_mnemonic(_("_Help")));
  gtk_container_add(GTK_CONTAINER(menuBar), help);
  GtkWidget* helpMenu = builder.Named("menuitem7_menu", gtk_menu_new());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(help), helpMenu);
  GtkWidget* about = builder.Named(w::kMenuAbout, gtk_menu_item_new_with_mnemonic(_("_About")));
  gtk_container_add(GTK_CONTAINER(helpMenu), about);
  return menuBar;
}

// The order of the calls is the order on the bar. Run and Show Plots are kept as widgets because
// they get shortcuts at the end.
GtkWidget* BuildToolbar(TrvWidgetBuilder& builder, GtkAccelGroup* accelerators) {
  GtkWidget* toolbar = builder.Named(w::kToolbar, gtk_toolbar_new());
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH);
  TrvTabThroughToolbar(toolbar);
  builder.IconToolButton(toolbar, w::kToolNew, GTK_STOCK_NEW, _("New"));
  builder.ToolSeparator(toolbar, "separatortoolitem1");
  builder.IconToolButton(toolbar, w::kToolOpen, GTK_STOCK_OPEN, _("Open"));
  builder.IconToolButton(toolbar, w::kToolSave, GTK_STOCK_SAVE, _("Save"));
  builder.IconToolButton(toolbar, w::kToolSaveAs, GTK_STOCK_SAVE_AS, _("Save As"));
  builder.ToolSeparator(toolbar, "separatortoolitem2");
  GtkWidget* run =
      GTK_WIDGET(builder.IconToolButton(toolbar, w::kToolRun, GTK_STOCK_EXECUTE, _("Run")));
  GtkToolItem* simulate =
      builder.IconToolButton(toolbar, w::kToolSimulate, GTK_STOCK_MEDIA_PLAY, _("Simulate"));
  gtk_tool_item_set_tooltip_text(simulate, _("Run a model subject on a copy of the experiment"));
  GtkWidget* plots = GTK_WIDGET(
      builder.IconToolButton(toolbar, w::kToolShowPlot, GTK_STOCK_CLEAR, _("Show Plots")));
  GtkWidget* item = builder.Named("toolitem1", GTK_WIDGET(gtk_tool_item_new()));
  // Position -1 appends, which puts this item after Show Plots. A toolbar accepts only tool items,
  // so the plain separator widget has to be wrapped in one.
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), GTK_TOOL_ITEM(item), -1);
  gtk_container_add(GTK_CONTAINER(item), builder.Named("vseparator1", gtk_vseparator_new()));

  // The key emits the button's "clicked" signal, so F5 here and Ctrl+P below run the same handlers
  // as the mouse does.
  gtk_widget_add_accelerator(run, "clicked", accelerators, GDK_KEY_F5, GdkModifierType(0),
                             GTK_ACCEL_VISIBLE);
  gtk_widget_add_accelerator(plots, "clicked", accelerators, GDK_KEY_p, GDK_CONTROL_MASK,
                             GTK_ACCEL_VISIBLE);
  return toolbar;
}

// Pages reach beyond the window's default size (the forcing-function page to x = 930), so
// each scrolls on its own.
void AddPage(GtkWidget* notebook, GtkWidget* content, GtkWidget* tabLabel) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  // The viewport does the scrolling for content that has no scrolling of its own.
  GtkWidget* viewport = gtk_viewport_new(nullptr, nullptr);
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
  gtk_container_add(GTK_CONTAINER(viewport), content);
  gtk_container_add(GTK_CONTAINER(scrolled), viewport);
  // Shows everything inside the page, including what Build may have hidden; a widget that should
  // start hidden must be hidden after this, or be marked to be left out of show-all.
  gtk_widget_show_all(scrolled);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), scrolled, tabLabel);
}

GtkWidget* TabLabel(TrvWidgetBuilder& builder, const char* name, const char* text) {
  return builder.Named(name, gtk_label_new(text));
}

}  // namespace

GtkWidget* create_window1() {
  TrvUsePixelLayoutStyle();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvWidgetBuilder builder(window);
  // The window is created outside the builder, so it is registered under its name by hand.
  TrvRegisterWidget(window, window, w::kWindow);
  gtk_window_set_title(GTK_WINDOW(window), _("Tarvik"));
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  // Without the picture the window simply keeps the default icon. The window takes its own
  // reference, so the one held here is released.
  if (GdkPixbuf* icon = TrvCreatePixbuf("tarvik.png")) {
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window), accelerators);
  // The window now holds a reference of its own, which keeps the group alive for the menu and
  // toolbar built below. Dropping this one before the group is attached would destroy it.
  g_object_unref(accelerators);

  GtkWidget* vbox = builder.Named("vbox1", gtk_vbox_new(FALSE, 0));
  gtk_container_add(GTK_CONTAINER(window), vbox);
  gtk_box_pack_start(GTK_BOX(vbox), BuildMenuBar(builder, accelerators), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(vbox), BuildToolbar(builder, accelerators), FALSE, FALSE, 0);

  GtkWidget* hbox1 = builder.Named("hbox1", gtk_hbox_new(FALSE, 0));
  // Only this row expands: extra height goes to the notebook, while the menu bar, toolbar and
  // status bar keep their natural height.
  gtk_box_pack_start(GTK_BOX(vbox), hbox1, TRUE, TRUE, 0);
  GtkWidget* hbox2 = builder.Named("hbox2", gtk_hbox_new(FALSE, 0));
  gtk_box_pack_start(GTK_BOX(hbox1), hbox2, TRUE, TRUE, 0);
  GtkWidget* notebook = builder.Named(w::kNotebook, gtk_notebook_new());
  gtk_box_pack_start(GTK_BOX(hbox2), notebook, TRUE, TRUE, 0);

  TrvMainWindowPages& pages = TrvAttachPages(window);
  // Pages are appended, so the order of these calls sets the page numbers: General is 0, System 1,
  // FoFu 2, Input 3 and Output 4. Code that selects a page by number depends on it.
  AddPage(notebook, pages.general.Build(builder), TabLabel(builder, "label1", _("General")));
  AddPage(notebook, pages.system.Build(builder), TabLabel(builder, "label2", _("System")));
  AddPage(notebook, pages.forcing.Build(builder), TabLabel(builder, "label3", _("FoFu")));
  AddPage(notebook, pages.input.Build(builder),
          TabLabel(builder, "labelInputDevice_2", _("Input")));
  AddPage(notebook, pages.output.Build(builder), TabLabel(builder, "label4", _("Output")));

  // Packed last from the start of the box, which places it at the bottom, below the notebook.
  gtk_box_pack_start(GTK_BOX(vbox), builder.Named(w::kStatusBar, gtk_statusbar_new()), FALSE, FALSE,
                     0);
  return window;
}
