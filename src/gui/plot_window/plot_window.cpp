/*
 * Keeps at most one current plot window per state and holds its buttons, keys and radios in step
 * with that state. The widget owns a PlotWindow through its object data, and the free functions
 * find it again through state.plot.window. Input goes from a signal handler to one of these
 * functions, which changes the state first, then updates the paging controls and queues a redraw;
 * the expose handler later draws from the state. Closing clears state.plot.window at once, though
 * the widget itself may go later.
 */
#include "gui/plot_window/plot_window.h"

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <vector>

#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/editors/window_signal_table.h"
#include "gui/engine_texts.h"
#include "gui/gui_state.h"
#include "gui/plot_window/plot_page_queries.h"
#include "gui/plot_window/plot_paging.h"
#include "gui/window_closing.h"
#include "render/plot_page.h"

namespace {

const char kWindowKey[] = "TrvPlotWindow";

// The preview flag must be settled before this call: while it is set, resultsPage keeps its value,
// so that TrvReopenPlotWindow can return to the last results page.
void RememberPage(TrvGuiState& state, int page) {
  state.plot.page = page;
  if (!state.plot.previewMode) state.plot.resultsPage = page;
}

// The open plot window: it holds its widgets and draws, pages and saves for the state it was
// opened on (the main window's, or a simulated run's own). What outlives the window (page,
// axis, preview mode) stays in the state.
class PlotWindow {
 public:
  explicit PlotWindow(TrvGuiState& state)
      : state_(state),
        window_(create_Plotwindow1()),
        area_(Named("drawingarea1")),
        previous_(Named("bPlotToolPrev")),
        next_(Named("bPlotToolNext")),
        horizontal_(Named("rbToolHor")),
        vertical_(Named("rbToolVert")) {}

  GtkWidget* Window() const { return window_; }
  void Connect();
  void Redraw() const { gtk_widget_queue_draw(area_); }
  // The radio of the state's results axis; on without its handler while not yet connected.
  GtkToggleToolButton* AxisRadio() const {
    return GTK_TOGGLE_TOOL_BUTTON(state_.resultsAxis == 2 ? vertical_ : horizontal_);
  }
  // Previous and Next only where they lead somewhere, the page among those they reach in the
  // status bar, and only the radios of axes the experiment tracks.
  void ShowPaging() const;

 private:
  GtkWidget* Named(const char* name) const { return lookup_widget(window_, name); }

  bool OnExpose(GtkWidget* area, GdkEvent*);
  bool OnKey(GtkWidget*, GdkEvent* event);
  void OnDestroy(GtkWidget* window);
  void OnSave(GtkWidget*) { TrvSavePlotWindow(state_); }
  void OnSaveAs(GtkWidget*) { TrvSavePlotWindowAs(state_); }
  void OnPrevious(GtkWidget*) { TrvTurnPlotWindowPage(state_, -1); }
  void OnNext(GtkWidget*) { TrvTurnPlotWindowPage(state_, 1); }
  void OnClose(GtkWidget*) { TrvClosePlotWindow(state_); }
  void OnAxisToggled(GtkWidget* radio);

  TrvGuiState& state_;
  // Must stay declared before the widgets below: members are initialised in declaration order, and
  // Named looks each of them up in window_.
  GtkWidget* const window_;
  GtkWidget* const area_;
  GtkWidget* const previous_;
  GtkWidget* const next_;
  GtkWidget* const horizontal_;
  GtkWidget* const vertical_;
};

void PlotWindow::Connect() {
  using P = PlotWindow;
  // Event rows leave the third field null and use the fourth, because their handlers return
  // whether the event is dealt with.
  static const TrvSignalRow<P> kSignals[] = {
      {"Plotwindow1", "destroy", &P::OnDestroy},
      {"Plotwindow1", "key_press_event", nullptr, &P::OnKey},
      {"drawingarea1", "expose_event", nullptr, &P::OnExpose},
      {"bPlotToolSave", "clicked", &P::OnSave},
      {"bPlotToolSaveAs", "clicked", &P::OnSaveAs},
      {"bPlotToolPrev", "clicked", &P::OnPrevious},
      {"bPlotToolNext", "clicked", &P::OnNext},
      {"bPlotToolClose", "clicked", &P::OnClose},
      {"rbToolHor", "toggled", &P::OnAxisToggled},
      {"rbToolVert", "toggled", &P::OnAxisToggled},
  };
  TrvConnectSignalTable(*this, state_, window_, kSignals);
}

void PlotWindow::ShowPaging() const {
  const TrvPlotter* plotter = TrvPlotWindowPlotter(state_);
  // Without a plotter or an experiment the radios keep the sensitivity they had.
  const TrvExperimentSettings* experiment = plotter == nullptr ? nullptr : plotter->GetExperiment();
  if (experiment != nullptr) {
    const int dimension = experiment->GetGeneralSettings()->GetDimension();
    // The dimension is tested as bit flags, so an experiment with both bits set leaves both radios
    // usable.
    gtk_widget_set_sensitive(horizontal_, (dimension & TrvDimension::kHorizontal) != 0);
    gtk_widget_set_sensitive(vertical_, (dimension & TrvDimension::kVertical) != 0);
  }
  const int page = state_.plot.page;
  if (state_.plot.previewMode) {
    gtk_widget_set_sensitive(previous_, FALSE);
    gtk_widget_set_sensitive(next_, FALSE);
    TrvShowPlotWindowStatus(state_, "");
    return;
  }
  const auto hasData = TrvPlotPagesWithData(state_);
  const bool stepMode = state_.stepMode;
  // A turn that gives back the same page leads nowhere. This is the same test
  // TrvTurnPlotWindowPage makes, so a button is usable just when pressing it would move the page.
  gtk_widget_set_sensitive(previous_, TrvTurnPlotPage(page, -1, stepMode, hasData) != page);
  gtk_widget_set_sensitive(next_, TrvTurnPlotPage(page, 1, stepMode, hasData) != page);
  const std::vector<int> stops = TrvPlotPageStops(stepMode, hasData);
  int shown = 0;
  // Counts the stops not beyond the page: with stops 0, 3 and 5 at page 3, two of them count and
  // the text reads "page 2 of 3".
  for (int stop : stops) shown += stop <= page ? 1 : 0;
  gchar* text = g_strdup_printf(_("page %d of %d"), shown, static_cast<int>(stops.size()));
  TrvShowPlotWindowStatus(state_, text);
  g_free(text);
}

// Takes page and size afresh from the state and the widget, so a change shows as soon as a redraw
// is queued. Drawing is also handed plot.plotName to fill in, the name kept for file names.
bool PlotWindow::OnExpose(GtkWidget* area, GdkEvent*) {
  const TrvPlotter* plotter = TrvPlotWindowPlotter(state_);
  if (plotter == nullptr) return true;
  GtkAllocation size;
  gtk_widget_get_allocation(area, &size);
  cairo_t* cr = gdk_cairo_create(gtk_widget_get_window(area));
  const bool drawn =
      TrvDrawPlotPage(cr, *plotter, TrvPlotWindowPage(state_, state_.plot.page), size.width,
                      size.height, &state_.plot.plotName, TrvTranslateEngineText);
  cairo_destroy(cr);
  return drawn;
}

// Keys call the same functions as the buttons, but an insensitive button does not hold them back;
// the limits must therefore be checked in those functions too. False leaves other keys to GTK's
// further handling.
bool PlotWindow::OnKey(GtkWidget*, GdkEvent* event) {
  const guint key = event->key.keyval;
  const bool control = (event->key.state & GDK_CONTROL_MASK) != 0;
  if (key == GDK_Page_Up) {
    TrvTurnPlotWindowPage(state_, -1);
  } else if (key == GDK_Page_Down) {
    TrvTurnPlotWindowPage(state_, 1);
  } else if (key == GDK_Escape) {
    TrvClosePlotWindow(state_);
  } else if (control && (key == GDK_s || key == GDK_S)) {
    // The key value is the capital one with Shift or Caps Lock on, so both are accepted.
    TrvSavePlotWindow(state_);
  } else {
    return false;
  }
  return true;
}

void PlotWindow::OnDestroy(GtkWidget* window) {
  // After TrvClosePlotWindow the state already holds null, or a newer window if one was opened
  // meanwhile. The late destroy of the old widget must not clear that window's entry or its
  // preview mode.
  if (state_.plot.window != window) return;
  state_.plot.window = nullptr;
  state_.plot.previewMode = false;
}

void PlotWindow::OnAxisToggled(GtkWidget* radio) {
  // Switching radios emits "toggled" for the one going off as well as the one going on; only the
  // latter carries the new axis.
  if (!gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(radio))) return;
  TrvSelectPlotWindowAxis(state_,
                          GPOINTER_TO_INT(g_object_get_data(G_OBJECT(radio), kTrvPlotAxisKey)));
}

// Null when no window is open or the widget carries no PlotWindow, so callers test the result.
PlotWindow* OpenWindow(const TrvGuiState& state) {
  if (state.plot.window == nullptr) return nullptr;
  return static_cast<PlotWindow*>(g_object_get_data(G_OBJECT(state.plot.window), kWindowKey));
}

void ShowPaging(const TrvGuiState& state) {
  if (const PlotWindow* window = OpenWindow(state)) window->ShowPaging();
}

// A fresh window with the radio of resultsAxis on, shown; preview mode cleared.
void OpenNewWindow(TrvGuiState& state, bool keepAbove) {
  TrvClosePlotWindow(state);
  state.plot.previewMode = false;
  auto owned = std::make_unique<PlotWindow>(state);
  PlotWindow& window = *owned;
  // Set before Connect, so that OnAxisToggled does not start an axis switch for a window the state
  // does not know yet.
  gtk_toggle_tool_button_set_active(window.AxisRadio(), TRUE);
  window.Connect();
  // From here the widget owns the object and deletes it when its data is released, so the
  // reference taken above stays good for the lines below.
  g_object_set_data_full(G_OBJECT(window.Window()), kWindowKey, owned.release(),
                         [](gpointer data) { delete static_cast<PlotWindow*>(data); });
  state.plot.window = window.Window();
  if (keepAbove) gtk_window_set_keep_above(GTK_WINDOW(window.Window()), TRUE);
  gtk_widget_show(window.Window());
}

}  // namespace

void TrvShowPlotWindow(TrvGuiState& state) {
  OpenNewWindow(state, false);
  // The opening page is stored after OpenNewWindow has cleared preview mode; otherwise resultsPage
  // would not follow it.
  RememberPage(state,
               TrvOpeningPlotPage(state.plot.page, state.stepMode, TrvPlotPagesWithData(state)));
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

// Sets the page directly instead of through RememberPage, so resultsPage still names the results
// page to go back to. The mode is set after OpenNewWindow, which clears it.
void TrvShowPlotPreview(TrvGuiState& state, int page, int forcingAxis, bool newWindow) {
  if (newWindow || state.plot.window == nullptr) OpenNewWindow(state, true);
  state.plot.previewMode = true;
  state.plot.forcingAxis = forcingAxis;
  state.plot.page = page;
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

void TrvRedrawPlotWindow(TrvGuiState& state) {
  if (const PlotWindow* window = OpenWindow(state)) window->Redraw();
}

void TrvShowResultsAxisInPlotWindow(TrvGuiState& state) {
  const PlotWindow* window = OpenWindow(state);
  if (window == nullptr) return;
  if (gtk_toggle_tool_button_get_active(window->AxisRadio())) {
    window->Redraw();
  } else {
    // Switching the radio emits "toggled", and the handler then redraws through
    // TrvSelectPlotWindowAxis; only the branch above has to redraw by itself.
    gtk_toggle_tool_button_set_active(window->AxisRadio(), TRUE);
  }
}

void TrvClosePlotWindow(TrvGuiState& state) {
  // Its own Close button and keys call this while their signal is still on its way.
  if (state.plot.window != nullptr) TrvCloseWindowSoon(state.plot.window);
  // Cleared without waiting for the widget to go, so OpenWindow finds nothing from now on and a
  // new window can take the place at once.
  state.plot.window = nullptr;
  state.plot.previewMode = false;
}

void TrvTurnPlotWindowPage(TrvGuiState& state, int direction) {
  // Page Up and Page Down arrive here even when the buttons are insensitive, so preview mode is
  // checked again.
  if (state.plot.previewMode || state.plot.window == nullptr) return;
  const int page =
      TrvTurnPlotPage(state.plot.page, direction, state.stepMode, TrvPlotPagesWithData(state));
  if (page == state.plot.page) return;  // at a limit: nothing to redraw
  RememberPage(state, page);
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}

// Reached from a radio's handler, and re-entered when TrvShowResultsAxisInPlotWindow switches a
// radio. The second pass finds axis equal to resultsAxis, skips the block below and finds the
// radio already on, so the calls end there.
void TrvSelectPlotWindowAxis(TrvGuiState& state, int axis) {
  if (axis != 1 && axis != 2) return;
  // The main window switched the radio after setting the axis itself.
  if (axis != state.resultsAxis && !state.refreshGuard) {
    state.resultsAxis = axis;
    // Lives to the end of this block, covering both the combo changes and the main window's
    // refresh.
    const TrvRefreshScope hold(state);
    if (state.mainWindow != nullptr) {
      for (const char* name : {"cbOutStatDim", "cbOutAnalyseDim"}) {
        GtkWidget* combo = lookup_widget(state.mainWindow, name);
        // Combo rows count from 0 and axes from 1: axis 2 selects row 1.
        if (combo != nullptr) gtk_combo_box_set_active(GTK_COMBO_BOX(combo), axis - 1);
      }
    }
    if (state.refreshMainWindow) state.refreshMainWindow(state);
  }
  // If the guard kept the axis from changing, this turns the radio back to the state's axis.
  TrvShowResultsAxisInPlotWindow(state);
  ShowPaging(state);
  TrvRedrawPlotWindow(state);
}
