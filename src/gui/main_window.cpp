/*
 * Builds the main window as a tree of named widgets and returns it to the caller. create_window1
 * stacks the menu bar, the toolbar, a notebook of scrolling pages and the status bar, passing one
 * widget builder to each part. Menu bar and toolbar add their shortcuts to one accelerator group
 * attached to the window. No menu item or button gets its action here: handlers are connected
 * later by widget name, as TrvConnectFileHandlers does with "save1" and "bToolSave", so a name
 * changed here must change there too. The list functions supply the texts of choices.
 */
#include "gui/main_window.h"

#include <gdk/gdkkeysyms.h>

#include "gui/main_window_pages.h"
#include "gui/pixmaps.h"
#include "gui/toolbar_focus.h"
#include "gui/translation.h"
#include "gui/widget_builder.h"
#include "gui/widget_lookup.h"

namespace {

// Besides icon and label, GTK takes the shortcut from the stock item, if it has one, and adds it
// to the group passed in. Items appear in the order of the calls.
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
  StockItem(builder, fileMenu, "new1", GTK_STOCK_NEW, accelerators);
  StockItem(builder, fileMenu, "open1", GTK_STOCK_OPEN, accelerators);
  StockItem(builder, fileMenu, "save1", GTK_STOCK_SAVE, accelerators);
  GtkWidget* saveAs = StockItem(builder, fileMenu, "save_as1", GTK_STOCK_SAVE_AS, accelerators);
  // The stock item brings no shortcut of its own.
  gtk_widget_add_accelerator(saveAs, "activate", accelerators, GDK_KEY_s,
                             GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), GTK_ACCEL_VISIBLE);
  GtkWidget* separator = builder.Named("separatormenuitem1", gtk_separator_menu_item_new());
  gtk_container_add(GTK_CONTAINER(fileMenu), separator);
  // The separator is only a line between the file items and Quit, so it is made insensitive and
  // cannot be chosen.
  gtk_widget_set_sensitive(separator, FALSE);
  StockItem(builder, fileMenu, "quit1", GTK_STOCK_QUIT, accelerators);

  GtkWidget* help = builder.Named("menuitem7", gtk_menu_item_new_with_mnemonic(_("_Help")));
  gtk_container_add(GTK_CONTAINER(menuBar), help);
  GtkWidget* helpMenu = builder.Named("menuitem7_menu", gtk_menu_new());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(help), helpMenu);
  GtkWidget* about = builder.Named("about1", gtk_menu_item_new_with_mnemonic(_("_About")));
  gtk_container_add(GTK_CONTAINER(helpMenu), about);
  return menuBar;
}

GtkWidget* ToolButton(TrvWidgetBuilder& builder, GtkWidget* toolbar, const char* name,
                      const char* stockId, const char* caption) {
  // The icon does not go through the builder, so it must be shown by hand; a hidden icon widget
  // would leave the button with its caption alone.
  GtkWidget* icon = gtk_image_new_from_stock(stockId, GTK_ICON_SIZE_LARGE_TOOLBAR);
  gtk_widget_show(icon);
  GtkWidget* button = builder.Named(name, GTK_WIDGET(gtk_tool_button_new(icon, caption)));
  // Position -1 appends, so the order of the calls in BuildToolbar is the order on screen.
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), GTK_TOOL_ITEM(button), -1);
  return button;
}

void ToolSeparator(TrvWidgetBuilder& builder, GtkWidget* toolbar, const char* name) {
  GtkWidget* separator = builder.Named(name, GTK_WIDGET(gtk_separator_tool_item_new()));
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), GTK_TOOL_ITEM(separator), -1);
}

GtkWidget* BuildToolbar(TrvWidgetBuilder& builder, GtkAccelGroup* accelerators) {
  GtkWidget* toolbar = builder.Named("toolbar1", gtk_toolbar_new());
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH);
  TrvTabThroughToolbar(toolbar);
  ToolButton(builder, toolbar, "bToolNew", GTK_STOCK_NEW, _("New"));
  ToolSeparator(builder, toolbar, "separatortoolitem1");
  ToolButton(builder, toolbar, "bToolOpen", GTK_STOCK_OPEN, _("Open"));
  ToolButton(builder, toolbar, "bToolSave", GTK_STOCK_SAVE, _("Save"));
  ToolButton(builder, toolbar, "bToolSaveAs", GTK_STOCK_SAVE_AS, _("Save As"));
  ToolSeparator(builder, toolbar, "separatortoolitem2");
  GtkWidget* run = ToolButton(builder, toolbar, "bToolRun", GTK_STOCK_EXECUTE, _("Run"));
  GtkWidget* plots =
      ToolButton(builder, toolbar, "bToolShowPlot", GTK_STOCK_CLEAR, _("Show Plots"));
  // A toolbar takes only tool items as children, so the plain vertical separator is wrapped in
  // one.
  GtkWidget* item = builder.Named("toolitem1", GTK_WIDGET(gtk_tool_item_new()));
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), GTK_TOOL_ITEM(item), -1);
  gtk_container_add(GTK_CONTAINER(item), builder.Named("vseparator1", gtk_vseparator_new()));

  // The shortcuts emit "clicked" on the buttons themselves, so F5 and Ctrl+P run the same handlers
  // as a mouse click.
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
  // A scrolled window can only scroll a child that supports scrolling; the viewport adds this to
  // an ordinary page container. Its shadow is turned off so that no second frame is drawn around
  // the page.
  GtkWidget* viewport = gtk_viewport_new(nullptr, nullptr);
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
  gtk_container_add(GTK_CONTAINER(viewport), content);
  gtk_container_add(GTK_CONTAINER(scrolled), viewport);
  // A notebook leaves out pages whose child is hidden, so the whole page is shown before it is
  // added. This also shows widgets a page builder may have hidden, unless they opt out of
  // show-all.
  gtk_widget_show_all(scrolled);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), scrolled, tabLabel);
}

GtkWidget* TabLabel(TrvWidgetBuilder& builder, const char* name, const char* text) {
  return builder.Named(name, gtk_label_new(text));
}

}  // namespace

// The texts are translated at each call, so the language must be set up before the first one.
std::vector<const char*> TrvTaskEntries() {
  return {_("Following, Pursuit"), _("Following, Compensatory"), _("Disturbance, Compensatory"),
          _("Step Response")};
}

std::vector<const char*> TrvDeviceEntries() {
  return {_("Mouse"), _("Joystick"), _("Keyboard")};
}

// Plain numbers, highest first, which need no translation.
std::vector<const char*> TrvFrequencyEntries() {
  return {"100", "80", "75", "50", "35", "25", "20", "10", "5"};
}

GtkWidget* create_window1() {
  TrvUsePixelLayoutStyle();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvWidgetBuilder builder(window);
  // The window exists before the builder that needs it, so it is registered by hand under its own
  // name.
  TrvRegisterWidget(window, window, "window1");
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
  // The window now holds a reference to the group, which keeps the pointer valid for the menu bar
  // and toolbar built below.
  g_object_unref(accelerators);

  GtkWidget* vbox = builder.Named("vbox1", gtk_vbox_new(FALSE, 0));
  gtk_container_add(GTK_CONTAINER(window), vbox);
  gtk_box_pack_start(GTK_BOX(vbox), BuildMenuBar(builder, accelerators), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(vbox), BuildToolbar(builder, accelerators), FALSE, FALSE, 0);

  GtkWidget* hbox1 = builder.Named("hbox1", gtk_hbox_new(FALSE, 0));
  // Expand and fill are set at each level down to the notebook, so it takes all the height that
  // the menu bar, toolbar and status bar leave; one level without them would stop it from growing
  // with the window.
  gtk_box_pack_start(GTK_BOX(vbox), hbox1, TRUE, TRUE, 0);
  GtkWidget* hbox2 = builder.Named("hbox2", gtk_hbox_new(FALSE, 0));
  gtk_box_pack_start(GTK_BOX(hbox1), hbox2, TRUE, TRUE, 0);
  GtkWidget* notebook = builder.Named("notebook2", gtk_notebook_new());
  gtk_box_pack_start(GTK_BOX(hbox2), notebook, TRUE, TRUE, 0);

  // The order of these calls fixes the page numbers: General is 0, System 1, FoFu 2, Input 3 and
  // Output 4.
  AddPage(notebook, TrvBuildGeneralPage(builder), TabLabel(builder, "label1", _("General")));
  AddPage(notebook, TrvBuildSystemPage(builder), TabLabel(builder, "label2", _("System")));
  AddPage(notebook, TrvBuildFoFuPage(builder), TabLabel(builder, "label3", _("FoFu")));
  AddPage(notebook, TrvBuildInputPage(builder),
          TabLabel(builder, "labelInputDevice_2", _("Input")));
  AddPage(notebook, TrvBuildOutputPage(builder), TabLabel(builder, "label4", _("Output")));

  gtk_box_pack_start(GTK_BOX(vbox), builder.Named("statusbar1", gtk_statusbar_new()), FALSE, FALSE,
                     0);
  return window;
}
