/*
 * Shows one plot page at a time in its own window, turns pages, switches axis and saves the page
 * as a picture. What is shown follows from the page number, results axis and forcing axis in the
 * shared state; the expose handler draws from these, so an action changes the state, updates the
 * buttons and status bar, and queues a redraw. Saving renders the page anew into a file at the
 * drawing area's size. Closing forgets the window at once although it is destroyed later, so the
 * state may already hold a newer window when the old one's destroy signal arrives.
 */
#include "gui/plot_window.h"

#include <gdk/gdkkeysyms.h>

#include <cerrno>
#include <memory>

#include "analysis/plot_data_set.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/common/callback_guard.h"
#include "gui/common/status_line.h"
#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/engine_texts.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/plot_paging.h"
#include "gui/toolbar_focus.h"
#include "gui/window_closing.h"
#include "render/plot_export.h"
#include "render/plot_page.h"

namespace {

// Each axis radio carries its axis number, 1 or 2, under this key, which lets one handler serve
// both.
const char kAxisKey[] = "TrvPlotAxis";

TrvPlotter* Plotter(const TrvGuiState& state) {
  return state.controller == nullptr ? nullptr : state.controller->GetPlotter();
}

// Null while no window is open, which lets callers such as the redraw and status functions run
// harmlessly without one.
GtkWidget* PlotWidget(const TrvGuiState& state, const char* name) {
  return state.plot.window == nullptr ? nullptr : lookup_widget(state.plot.window, name);
}

// A snapshot by value: later changes of page or axis do not affect it, which saving relies on.
TrvPlotPage PageShown(const TrvGuiState& state, int page) {
  return {page, state.resultsAxis, state.plot.forcingAxis};
}

struct AreaSize {
  int width = 0;
  int height = 0;
};

// Without a window the size stays 0 by 0, which fails the size test for any positive margin.
AreaSize DrawingAreaSize(const TrvGuiState& state) {
  AreaSize size;
  GtkWidget* area = PlotWidget(state, "drawingarea1");
  if (area == nullptr) return size;
  GtkAllocation allocation;
  gtk_widget_get_allocation(area, &allocation);
  size.width = allocation.width;
  size.height = allocation.height;
  return size;
}

// The smallest usable area grows with the plotter's margin, so the limit is not a fixed number of
// pixels.
bool LargeEnough(const TrvPlotter& plotter, const AreaSize& size) {
  const double margin = plotter.GetMargin();
  return size.width >= kTrvPlotMinWidthMargins * margin &&
         size.height >= kTrvPlotMinHeightMargins * margin;
}

// Whether the expose handler would report a drawn page: an area too small for a picture, or
// no experiment, draws nothing and counts as drawn, so paging does not run past it.
bool PageHasData(const TrvGuiState& state, const TrvPlotPage& page, const AreaSize& size) {
  const TrvPlotter* plotter = Plotter(state);
  if (plotter == nullptr || plotter->GetExperiment() == nullptr) return true;
  if (!LargeEnough(*plotter, size)) return true;
  // The page is really built at this size and thrown away again; a null result means it has no
  // data. Each paging test therefore costs about as much as preparing the page.
  std::unique_ptr<TrvPlotDataSet> plot(TrvBuildPlotPage(*plotter, page, size.width, size.height));
  return plot != nullptr;
}

bool PageHasData(const TrvGuiState& state, int page) {
  return PageHasData(state, PageShown(state, page), DrawingAreaSize(state));
}

// The function holds a reference to the state, so it must not outlive it. Axis and area size are
// read anew at each call.
std::function<bool(int)> HasData(const TrvGuiState& state) {
  return [&state](int page) { return PageHasData(state, page); };
}

void ShowStatus(const TrvGuiState& state, const std::string& text) {
  TrvShowStatus(PlotWidget(state, "statusbar4"), text);
}

// The box lies over the plot window if one is open, otherwise over the main window.
void ShowError(TrvGuiState& state, const std::string& text) {
  GtkWidget* parent = state.plot.window != nullptr ? state.plot.window : state.mainWindow;
  state.messagesOver(parent).show(TrvMessageDialogs::Kind::kError, text);
}

// Why the page cannot be saved at size (already translated), or empty when it can.
std::string NothingToSave(const TrvGuiState& state, const TrvPlotPage& page, const AreaSize& size) {
  // The size has to be tested first: PageHasData counts a too small area as having data, so on its
  // own it would let an impossible picture through.
  const TrvPlotter* plotter = Plotter(state);
  if (plotter == nullptr || !LargeEnough(*plotter, size)) {
    return _("The plot area is too small for a picture; nothing was saved.");
  }
  if (!PageHasData(state, page, size)) return _("This page has no plot; nothing was saved.");
  return "";
}

// Writes page at size to path through the picture writer, so nothing lying over the window
// can end up in the file.
bool WritePicture(TrvGuiState& state, const TrvPlotPage& page, const AreaSize& size,
                  const std::string& path) {
  // Checked again here even if the caller did, because a Save As answer can come long after the
  // first check and the experiment may have changed meanwhile. An empty answer also guarantees
  // that the plotter used below is not null.
  const std::string nothing = NothingToSave(state, page, size);
  if (!nothing.empty()) {
    ShowStatus(state, nothing);
    return false;
  }
  std::string error;
  const int result =
      TrvWritePlotPicture(*Plotter(state), page, size.width, size.height, path, &error);
  // A page without data is a normal outcome and gets a status line; a failed write gets an error
  // box with the writer's reason.
  if (result == kTrvPlotNoData) {
    ShowStatus(state, _("This page has no plot; nothing was saved."));
    return false;
  }
  if (result != kTrvPlotWritten) {
    ShowError(state, std::string(_("Could not save the plot:")) + "\n" + error);
    return false;
  }
  ShowStatus(state, std::string(_("Plot saved as ")) + path);
  return true;
}

// The current folder's "Plots", made when missing; empty (after an error box) when it cannot
// be made.
std::string PlotsFolder(TrvGuiState& state) {
  gchar* current = g_get_current_dir();
  gchar* folder = g_build_filename(current, "Plots", nullptr);
  std::string result = folder;
  g_free(folder);
  g_free(current);
  // A folder that exists already is accepted. The second test covers a path that exists but is not
  // a folder.
  if (g_mkdir_with_parents(result.c_str(), 0755) != 0 ||
      !g_file_test(result.c_str(), G_FILE_TEST_IS_DIR)) {
    // Saved before the calls that build the message, since they may change errno.
    const int reason = errno;
    ShowError(state, std::string(_("Could not save the plot:")) + "\n" + result + ": " +
                         g_strerror(reason != 0 ? reason : ENOTDIR));
    return "";
  }
  return result;
}

// A preview leaves resultsPage alone, so reopening the window returns to the results: after
// results page 3 and a preview of page 1 it opens at 3.
void RememberPage(TrvGuiState& state, int page) {
  state.plot.page = page;
  if (!state.plot.previewMode) state.plot.resultsPage = page;
}

void SetToolSensitive(const TrvGuiState& state, const char* name, bool sensitive) {
  if (GtkWidget* widget = PlotWidget(state, name)) gtk_widget_set_sensitive(widget, sensitive);
}

// Previous and Next only where they lead somewhere, the page among those they reach in the
// status bar, and only the radios of axes the experiment tracks.
void ShowPaging(TrvGuiState& state) {
  if (state.plot.window == nullptr) return;
  const TrvPlotter* plotter = Plotter(state);
  const TrvExperimentSettings* experiment = plotter == nullptr ? nullptr : plotter->GetExperiment();
  if (experiment != nullptr) {
    // The dimension is a set of bits, so an experiment tracking both axes enables both radios.
    const int dimension = experiment->GetGeneralSettings()->GetDimension();
    SetToolSensitive(state, "rbToolHor", (dimension & TrvDimension::kHorizontal) != 0);
    SetToolSensitive(state, "rbToolVert", (dimension & TrvDimension::kVertical) != 0);
  }
  const int page = state.plot.page;
  // A preview is a single page, so there is nothing to turn to and no count to show.
  if (state.plot.previewMode) {
    SetToolSensitive(state, "bPlotToolPrev", false);
    SetToolSensitive(state, "bPlotToolNext", false);
    ShowStatus(state, "");
    return;
  }
  const auto hasData = HasData(state);
  // The page turner returns the same page when there is nowhere to go, so an unchanged result
  // disables the button.
  SetToolSensitive(state, "bPlotToolPrev",
                   TrvTurnPlotPage(page, -1, state.stepMode, hasData) != page);
  SetToolSensitive(state, "bPlotToolNext",
                   TrvTurnPlotPage(page, 1, state.stepMode, hasData) != page);
  const std::vector<int> stops = TrvPlotPageStops(state.stepMode, hasData);
  // The position is the number of stops up to the current page, not the page number itself: with
  // stops 0, 2 and 5, page 2 reads "page 2 of 3".
  int shown = 0;
  for (int stop : stops) shown += stop <= page ? 1 : 0;
  gchar* text = g_strdup_printf(_("page %d of %d"), shown, static_cast<int>(stops.size()));
  ShowStatus(state, text);
  g_free(text);
}

// --- handlers ---

TrvGuiState& StateOf(gpointer data) {
  return *static_cast<TrvGuiState*>(data);
}

gboolean OnExpose(GtkWidget* area, GdkEventExpose*, gpointer data) {
  // Starts as TRUE, so without a plotter the event still counts as handled; FALSE is returned only
  // when the page drew nothing.
  gboolean drawn = TRUE;
  TrvGuard("on_drawingarea1_expose_event", [&] {
    TrvGuiState& state = StateOf(data);
    const TrvPlotter* plotter = Plotter(state);
    if (plotter == nullptr) return;
    GtkAllocation size;
    gtk_widget_get_allocation(area, &size);
    cairo_t* cr = gdk_cairo_create(gtk_widget_get_window(area));
    drawn = TrvDrawPlotPage(cr, *plotter, PageShown(state, state.plot.page), size.width,
                            size.height, &state.plot.plotName, TrvTranslateEngineText)
                ? TRUE
                : FALSE;
    cairo_destroy(cr);
  });
  return drawn;
}

void OnDestroy(GtkWidget* window, gpointer data) {
  TrvGuiState& state = StateOf(data);
  // A closed window is destroyed late, perhaps after a new one has been opened. Without this test
  // the old window's signal would make the state forget the new one.
  if (state.plot.window != window) return;
  state.plot.window = nullptr;
  state.plot.previewMode = false;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  return FALSE;  // let it close; the destroy handler forgets it
}

void OnSave(GtkToolButton*, gpointer data) {
  TrvGuard("on_bPlotToolSave_clicked", [&] { TrvSavePlotWindow(StateOf(data)); });
}

void OnSaveAs(GtkToolButton*, gpointer data) {
  TrvGuard("on_bPlotToolSaveAs_clicked", [&] { TrvSavePlotWindowAs(StateOf(data)); });
}

void OnPrevious(GtkToolButton*, gpointer data) {
  TrvGuard("on_bPlotToolPrev_clicked", [&] { TrvTurnPlotWindowPage(StateOf(data), -1); });
}

void OnNext(GtkToolButton*, gpointer data) {
  TrvGuard("on_bPlotToolNext_clicked", [&] { TrvTurnPlotWindowPage(StateOf(data), 1); });
}

void OnClose(GtkToolButton*, gpointer data) {
  TrvGuard("on_bPlotToolClose_clicked", [&] { TrvClosePlotWindow(StateOf(data)); });
}

void OnAxisToggled(GtkToggleToolButton* radio, gpointer data) {
  TrvGuard("on_rbToolHor_toggled", [&] {
    // Switching radios emits "toggled" twice, for the one going off and the one coming on; only
    // the second names the chosen axis.
    if (!gtk_toggle_tool_button_get_active(radio)) return;
    const int axis = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(radio), kAxisKey));
    TrvSelectPlotWindowAxis(StateOf(data), axis);
  });
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  gboolean handled = FALSE;
  TrvGuard("on_Plotwindow1_key_press_event", [&] {
    TrvGuiState& state = StateOf(data);
    // With Shift or Caps Lock the key arrives as a capital S, so both forms are tested below.
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    // Assumed handled until no branch matches; TRUE keeps GTK from passing the key on to the
    // focused widget.
    handled = TRUE;
    if (event->keyval == GDK_Page_Up) {
      TrvTurnPlotWindowPage(state, -1);
    } else if (event->keyval == GDK_Page_Down) {
      TrvTurnPlotWindowPage(state, 1);
    } else if (event->keyval == GDK_Escape) {
      TrvClosePlotWindow(state);
    } else if (control && (event->keyval == GDK_s || event->keyval == GDK_S)) {
      TrvSavePlotWindow(state);
    } else {
      handled = FALSE;
    }
  });
  return handled;
}

// The names looked up here must be those registered by create_Plotwindow1. The state goes along as
// a bare pointer, so it must outlive the window.
void Connect(TrvGuiState& state, GtkWidget* window) {
  gpointer data = &state;
  g_signal_connect(window, "delete_event", G_CALLBACK(OnDelete), data);
  g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), data);
  g_signal_connect(window, "key_press_event", G_CALLBACK(OnKey), data);
  g_signal_connect(lookup_widget(window, "bPlotToolSave"), "clicked", G_CALLBACK(OnSave), data);
  g_signal_connect(lookup_widget(window, "bPlotToolSaveAs"), "clicked", G_CALLBACK(OnSaveAs), data);
  g_signal_connect(lookup_widget(window, "bPlotToolPrev"), "clicked", G_CALLBACK(OnPrevious), data);
  g_signal_connect(lookup_widget(window, "bPlotToolNext"), "clicked", G_CALLBACK(OnNext), data);
  g_signal_connect(lookup_widget(window, "bPlotToolClose"), "clicked", G_CALLBACK(OnClose), data);
  g_signal_connect(lookup_widget(window, "rbToolHor"), "toggled", G_CALLBACK(OnAxisToggled), data);
  g_signal_connect(lookup_widget(window, "rbToolVert"), "toggled", G_CALLBACK(OnAxisToggled), data);
  g_signal_connect(lookup_widget(window, "drawingarea1"), "expose_event", G_CALLBACK(OnExpose),
                   data);
}

// A fresh window with the radio of resultsAxis on, shown; preview mode cleared.
void OpenWindow(TrvGuiState& state, bool keepAbove) {
  // At most one plot window is held at a time, so the previous one is let go first.
  TrvClosePlotWindow(state);
  state.plot.previewMode = false;
  GtkWidget* window = create_Plotwindow1();
  // Set before the signals are connected: otherwise this would count as a choice by the user and
  // start an axis change while the window is still being set up.
  gtk_toggle_tool_button_set_active(
      GTK_TOGGLE_TOOL_BUTTON(
          lookup_widget(window, state.resultsAxis == 2 ? "rbToolVert" : "rbToolHor")),
      TRUE);
  Connect(state, window);
  state.plot.window = window;
  // Previews ask for this so that they stay visible over the window they were opened from.
  if (keepAbove) gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  gtk_widget_show(window);
}

}  // namespace

// Only builds the widgets: the signals are connected, and the window itself shown, by OpenWindow.
// Each widget is registered under a name because the rest of the code finds it through
// lookup_widget.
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
  GtkToolItem* horizontal = gtk_radio_tool_button_new(nullptr);
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(horizontal), _("Horizontal"));
  gtk_tool_item_set_is_important(horizontal, TRUE);
  // The same numbering as resultsAxis: 1 for horizontal, 2 for vertical.
  g_object_set_data(G_OBJECT(horizontal), kAxisKey, GINT_TO_POINTER(1));
  TrvRegisterWidget(window, GTK_WIDGET(horizontal), "rbToolHor");
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), horizontal, -1);
  // Made from the first radio so that both share a group and turning one on turns the other off.
  GtkToolItem* vertical = gtk_radio_tool_button_new_from_widget(GTK_RADIO_TOOL_BUTTON(horizontal));
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(vertical), _("Vertical"));
  gtk_tool_item_set_is_important(vertical, TRUE);
  g_object_set_data(G_OBJECT(vertical), kAxisKey, GINT_TO_POINTER(2));
  TrvRegisterWidget(window, GTK_WIDGET(vertical), "rbToolVert");
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), vertical, -1);
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(horizontal), TRUE);
  builder.ToolSeparator(toolbar, "separatortoolitem13");
  builder.ToolButton(toolbar, "bPlotToolClose", GTK_STOCK_CLOSE, _("Close"));

  GtkWidget* area = gtk_drawing_area_new();
  TrvRegisterWidget(window, area, "drawingarea1");
  // The area takes all the space left by toolbar and status bar, so resizing the window also
  // changes the size of a saved picture.
  gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);

  GtkWidget* statusbar = gtk_statusbar_new();
  TrvRegisterWidget(window, statusbar, "statusbar4");
  gtk_box_pack_start(GTK_BOX(box), statusbar, FALSE, FALSE, 0);

  // Shows the contents but not the window, which stays hidden until its handlers are connected.
  gtk_widget_show_all(box);
  return window;
}

void TrvShowPlotWindow(TrvGuiState& state) {
  // The window has to exist before the page is chosen, because the data test measures its drawing
  // area; with no area to measure, pages count as having data.
  OpenWindow(state, false);
  // The requested page is only a wish: the opening rule may pick another one depending on step
  // mode and data, and that one is remembered.
  RememberPage(state, TrvOpeningPlotPage(state.plot.page, state.stepMode, HasData(state)));
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

void TrvShowPlotWindowAt(TrvGuiState& state, int page) {
  state.plot.page = page;
  TrvShowPlotWindow(state);
}

void TrvReopenPlotWindow(TrvGuiState& state) {
  TrvShowPlotWindowAt(state, state.plot.resultsPage);
}

// With newWindow false an open window is reused, whatever it showed before; without an open one a
// new one is made anyway.
void TrvShowPlotPreview(TrvGuiState& state, int page, int forcingAxis, bool newWindow) {
  if (newWindow || state.plot.window == nullptr) OpenWindow(state, true);
  // Set after OpenWindow, which clears it. The page is then assigned directly so that the
  // remembered results page survives.
  state.plot.previewMode = true;
  state.plot.forcingAxis = forcingAxis;
  state.plot.page = page;
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

// Only queues the drawing; OnExpose does it later from the state as it is then, so several
// requests in a row can merge into one.
void TrvRedrawPlotWindow(TrvGuiState& state) {
  GtkWidget* area = PlotWidget(state, "drawingarea1");
  if (area != nullptr) gtk_widget_queue_draw(area);
}

void TrvShowResultsAxisInPlotWindow(TrvGuiState& state) {
  GtkWidget* radio = PlotWidget(state, state.resultsAxis == 2 ? "rbToolVert" : "rbToolHor");
  if (radio == nullptr) return;
  // Activating a radio that is already on emits no signal, so the redraw is asked for here.
  // Otherwise the toggled handler leads to TrvSelectPlotWindowAxis, which redraws; by then the
  // radio is on, which ends the round trip.
  if (gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(radio))) {
    TrvRedrawPlotWindow(state);
  } else {
    gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(radio), TRUE);
  }
}

void TrvClosePlotWindow(TrvGuiState& state) {
  // Its own Close button and keys call this while their signal is still on its way.
  if (state.plot.window != nullptr) TrvCloseWindowSoon(state.plot.window);
  // Forgotten immediately, although the widget may live a little longer, so that later calls do
  // not touch a window on its way out.
  state.plot.window = nullptr;
  state.plot.previewMode = false;
}

void TrvTurnPlotWindowPage(TrvGuiState& state, int direction) {
  // Page keys reach this even when the toolbar buttons are disabled, so the preview is tested here
  // as well.
  if (state.plot.previewMode || state.plot.window == nullptr) return;
  const int page = TrvTurnPlotPage(state.plot.page, direction, state.stepMode, HasData(state));
  if (page == state.plot.page) return;  // at a limit: nothing to redraw
  RememberPage(state, page);
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

// Called when a radio comes on, by the user or by the program. A new axis is stored and passed on
// to the main window; the plot window is then brought in line in either case.
void TrvSelectPlotWindowAxis(TrvGuiState& state, int axis) {
  if (axis != 1 && axis != 2) return;
  // The main window switched the radio after setting the axis itself.
  if (axis != state.resultsAxis && !state.refreshGuard) {
    state.resultsAxis = axis;
    // Keeps setting handlers from taking the combo changes and the refill below for edits by the
    // user.
    state.refreshGuard = true;
    if (state.mainWindow != nullptr) {
      for (const char* name : {"cbOutStatDim", "cbOutAnalyseDim"}) {
        GtkWidget* combo = lookup_widget(state.mainWindow, name);
        // The list index counts from 0, so axis 1 selects entry 0 and axis 2 entry 1.
        if (combo != nullptr) gtk_combo_box_set_active(GTK_COMBO_BOX(combo), axis - 1);
      }
    }
    if (state.refreshMainWindow) state.refreshMainWindow(state);
    state.refreshGuard = false;
  }
  // If the guard was already up, the axis was not taken over, and this puts the radio back to the
  // one in the state.
  TrvShowResultsAxisInPlotWindow(state);
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

std::string TrvPlotWindowFileName(const TrvGuiState& state) {
  const TrvPlotter* plotter = Plotter(state);
  const TrvExperimentSettings* experiment = plotter == nullptr ? nullptr : plotter->GetExperiment();
  // Without an experiment the name part is empty and the file name is formed from the page name
  // alone.
  const std::string name =
      experiment == nullptr ? "" : experiment->GetGeneralSettings()->GetExperimentName();
  return TrvPlotFileName(name, TrvPlotPageName(PageShown(state, state.plot.page)));
}

bool TrvWritePlotWindowPicture(TrvGuiState& state, const std::string& path) {
  return WritePicture(state, PageShown(state, state.plot.page), DrawingAreaSize(state), path);
}

void TrvSavePlotWindow(TrvGuiState& state) {
  try {
    const TrvPlotter* plotter = Plotter(state);
    if (plotter == nullptr || plotter->GetExperiment() == nullptr) return;
    // Page and size are taken once, so the check and the writing concern the same picture.
    const TrvPlotPage page = PageShown(state, state.plot.page);
    const AreaSize size = DrawingAreaSize(state);
    const std::string nothing = NothingToSave(state, page, size);
    if (!nothing.empty()) {
      ShowStatus(state, nothing);  // and no folder made for it
      return;
    }
    const std::string folder = PlotsFolder(state);
    if (folder.empty()) return;
    gchar* path = g_build_filename(folder.c_str(), TrvPlotWindowFileName(state).c_str(), nullptr);
    const std::string file = path;
    g_free(path);
    WritePicture(state, page, size, file);
  } catch (...) {
    // An exception at any step becomes an error box here, so it does not reach the caller.
    ShowError(state, _("Error: Unable to save plot"));
  }
}

namespace {

struct PictureType {
  // Stored untranslated and only marked with N_; the text is translated where it is used, once the
  // language is known.
  const char* name;
  const char* pattern;
  const char* extension;
};

// The formats the picture writer knows; PDF and SVG keep the lines as vectors for papers.
const PictureType kPictureTypes[] = {
    {N_("PNG image"), "*.png", ".png"},
    {N_("PDF document"), "*.pdf", ".pdf"},
    {N_("SVG drawing"), "*.svg", ".svg"},
};

// What the Save As dialog remembers while it is open: the proposed name without extension
// and the extension of the type chosen.
struct SaveAsChoice {
  // For a proposed "run.png" this is "run".
  std::string stem;
  std::string extension = ".png";
};

const char kChoiceKey[] = "TrvPlotSaveAsChoice";

// Choosing a type proposes the plot's name with that type's extension.
void OnFilterChosen(GObject* dialog, GParamSpec*, gpointer) {
  TrvGuard("on_fileSaveDialog_filter_changed", [&] {
    // The dialog holds a pointer to a shared_ptr, not to the choice itself, hence the two steps to
    // reach it.
    auto* held = static_cast<std::shared_ptr<SaveAsChoice>*>(g_object_get_data(dialog, kChoiceKey));
    SaveAsChoice* choice = held == nullptr ? nullptr : held->get();
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
    if (choice == nullptr || filter == nullptr) return;
    const char* chosen = gtk_file_filter_get_name(filter);
    for (const PictureType& type : kPictureTypes) {
      // The filter is recognised by its visible name, so this must be the same translation that
      // OfferPictureTypes gave it.
      if (chosen != nullptr && std::string(chosen) == _(type.name)) {
        choice->extension = type.extension;
        // This replaces whatever name is in the entry: choosing PDF for the stem "run" gives
        // "run.pdf", even if another name had been typed.
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog),
                                          (choice->stem + type.extension).c_str());
      }
    }
  });
}

void OfferPictureTypes(GtkWidget* dialog, std::shared_ptr<SaveAsChoice> choice) {
  for (const PictureType& type : kPictureTypes) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, _(type.name));
    gtk_file_filter_add_pattern(filter, type.pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  // Shared with the dialog's file action, which runs after the dialog has gone.
  g_object_set_data_full(
      G_OBJECT(dialog), kChoiceKey, new std::shared_ptr<SaveAsChoice>(std::move(choice)),
      [](gpointer data) { delete static_cast<std::shared_ptr<SaveAsChoice>*>(data); });
  // Connected after the filters are added, so a filter that becomes current during the filling
  // does not run the handler.
  g_signal_connect(dialog, "notify::filter", G_CALLBACK(OnFilterChosen), nullptr);
}

}  // namespace

void TrvSavePlotWindowAs(TrvGuiState& state) {
  const TrvPlotter* plotter = Plotter(state);
  if (plotter == nullptr || plotter->GetExperiment() == nullptr) return;
  // The picture asked for is the one shown now, whatever happens while the dialog is open.
  const TrvPlotPage page = PageShown(state, state.plot.page);
  const AreaSize size = DrawingAreaSize(state);
  const std::string nothing = NothingToSave(state, page, size);
  if (!nothing.empty()) {
    ShowStatus(state, nothing);
    return;
  }
  const std::string proposed = TrvPlotWindowFileName(state);
  // Owned jointly by the dialog and the file action, so the extension chosen last can still be
  // read when the dialog is gone.
  auto choice = std::make_shared<SaveAsChoice>();
  // Relies on the proposed name ending in a four-character extension.
  choice->stem = proposed.substr(0, proposed.size() - 4);  // without ".png"
  TrvGuiState* shared = &state;
  TrvShowSaveDialog(
      state, "Plots", proposed, [shared, page, size, choice](const std::string& path) {
        // A name without a known extension is written in the type chosen.
        const std::string file = TrvPictureFormatOf(path) == TrvPictureFormat::kUnknown
                                     ? path + choice->extension
                                     : path;
        // With PDF chosen, "fig" is written as "fig.pdf", while "fig.svg" keeps its own format.
        // WritePicture checks the page again and reports the outcome.
        WritePicture(*shared, page, size, file);
      });
  // Null when no dialog is open after the call; there is then nothing to add the types to.
  if (state.saveDialog == nullptr) return;
  OfferPictureTypes(state.saveDialog, choice);
  if (state.plot.window != nullptr) {
    // Keeps the dialog over the plot window it was opened from.
    gtk_window_set_transient_for(GTK_WINDOW(state.saveDialog), GTK_WINDOW(state.plot.window));
  }
}
