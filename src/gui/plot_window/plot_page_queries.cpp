/*
 * Answers questions about the plot window from the GUI state alone: each query looks up the
 * plotter or the widget afresh, so nothing is kept between calls. Asking whether a page has data
 * means building its plot at the given size and throwing it away. Paging gets that test wrapped as
 * a function of the page number alone, with axes and size filled in from the state.
 */
#include "gui/plot_window/plot_page_queries.h"

#include <gtk/gtk.h>

#include <memory>

#include "analysis/plot_data_set.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "gui/common/status_line.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"

namespace {

GtkWidget* PlotWidget(const TrvGuiState& state, const char* name) {
  return state.plot.window == nullptr ? nullptr : lookup_widget(state.plot.window, name);
}

}  // namespace

TrvPlotter* TrvPlotWindowPlotter(const TrvGuiState& state) {
  return state.controller == nullptr ? nullptr : state.controller->GetPlotter();
}

TrvPlotPage TrvPlotWindowPage(const TrvGuiState& state, int page) {
  return {page, state.resultsAxis, state.plot.forcingAxis};
}

TrvPlotAreaSize TrvPlotWindowAreaSize(const TrvGuiState& state) {
  TrvPlotAreaSize size;
  GtkWidget* area = PlotWidget(state, "drawingarea1");
  if (area == nullptr) return size;
  GtkAllocation allocation;
  gtk_widget_get_allocation(area, &allocation);
  size.width = allocation.width;
  size.height = allocation.height;
  return size;
}

bool TrvPlotAreaLargeEnough(const TrvPlotter& plotter, const TrvPlotAreaSize& size) {
  const double margin = plotter.GetMargin();
  // Both sides must reach their own multiple of the margin; reaching it exactly is enough.
  return size.width >= kTrvPlotMinWidthMargins * margin &&
         size.height >= kTrvPlotMinHeightMargins * margin;
}

bool TrvPlotPageHasData(const TrvGuiState& state, const TrvPlotPage& page,
                        const TrvPlotAreaSize& size) {
  const TrvPlotter* plotter = TrvPlotWindowPlotter(state);
  if (plotter == nullptr || plotter->GetExperiment() == nullptr) return true;
  if (!TrvPlotAreaLargeEnough(*plotter, size)) return true;
  // Owned here only to test for null and then freed, so every call that gets this far costs a full
  // page build.
  std::unique_ptr<TrvPlotDataSet> plot(TrvBuildPlotPage(*plotter, page, size.width, size.height));
  return plot != nullptr;
}

std::function<bool(int page)> TrvPlotPagesWithData(const TrvGuiState& state) {
  // state is captured by reference and must outlive the function returned. Axes and area size are
  // read at each call, so a later resize or axis change counts.
  return [&state](int page) {
    return TrvPlotPageHasData(state, TrvPlotWindowPage(state, page), TrvPlotWindowAreaSize(state));
  };
}

void TrvShowPlotWindowStatus(const TrvGuiState& state, const std::string& text) {
  TrvShowStatus(PlotWidget(state, "statusbar4"), text);
}

void TrvShowPlotWindowError(TrvGuiState& state, const std::string& text) {
  GtkWidget* parent = state.plot.window != nullptr ? state.plot.window : state.mainWindow;
  state.messagesOver(parent).show(TrvMessageDialogs::Kind::kError, text);
}
