/*
 * Turns a page number and axis into a plot name, a drawing style and a freshly built data set, and
 * paints that page on a cairo context. TrvDrawPlotPage drives the rest: it checks the area, clears
 * it to white, has TrvBuildPlotPage fetch the data from the plotter, translates the texts if
 * asked, and passes the result to TrvPlotRenderer with the page's style. Names and styles come
 * from one table, data from a switch, and both are keyed by the same page numbers, so a new or
 * moved page has to change in both.
 */
#include "render/plot_page.h"

#include <memory>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "analysis/plotter.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "render/plot_renderer.h"

namespace {

// The plot names for axis 1 and axis 2, and the style both share.
struct PageEntry {
  const char* horizontal;
  const char* vertical;
  TrvPlotStyle style;
};

// The row index is the page number, so order matters. Row 11 repeats one name because that page
// takes no axis.
const PageEntry kPages[kTrvPlotPageCount] = {
    {"Hor_TimeHist1", "Vert_TimeHist1", TrvPlotStyle::kLines},
    {"Hor_TimeHist2", "Vert_TimeHist2", TrvPlotStyle::kLines},
    {"Hor_FoFu", "Vert_FoFu", TrvPlotStyle::kLines},
    {"Hor_FoFuPSD", "Vert_FoFuPSD", TrvPlotStyle::kStaircase},
    {"Hor_OutputPSD", "Vert_OutputPSD", TrvPlotStyle::kStaircase},
    {"Hor_InputPSD", "Vert_InputPSD", TrvPlotStyle::kStaircase},
    {"Hor_ErrorPSD", "Vert_ErrorPSD", TrvPlotStyle::kStaircase},
    {"Hor_PilotTF", "Vert_PilotTF", TrvPlotStyle::kTwoPane},
    {"Hor_System", "Vert_System", TrvPlotStyle::kTwoPane},
    {"TmpHor_FoFu", "TmpVert_FoFu", TrvPlotStyle::kLines},
    {"Pre_Run_Hor_FoFu", "Pre_Run_Vert_FoFu", TrvPlotStyle::kLines},
    {"Tmp_HOL", "Tmp_HOL", TrvPlotStyle::kTwoPaneNoMarkers},
    {"Hor_StepTimeHist", "Vert_StepTimeHist", TrvPlotStyle::kLines},
    {"Hor_StepPhase", "Vert_StepPhase", TrvPlotStyle::kLines},
    {"Hor_StepDifficulty", "Vert_StepDifficulty", TrvPlotStyle::kMarkers},
};

bool ValidPage(int page) {
  return page >= 0 && page < kTrvPlotPageCount;
}

// The preview pages follow the forcing-function axis, the others the results axis.
int AxisOfPage(const TrvPlotPage& page) {
  // For example, page 9 with resultsAxis 1 and forcingAxis 2 gives the vertical preview.
  return (page.page == 9 || page.page == 10) ? page.forcingAxis : page.resultsAxis;
}

// Rewrites the data set in place, so it has to run before the renderer measures and draws the
// texts.
void TranslateTexts(TrvPlotDataSet& plot,
                    const std::function<std::string(const std::string&)>& translate) {
  plot.SetTitle(translate(plot.GetTitle()));
  plot.SetXLabel(translate(plot.GetXLabel()));
  plot.SetYLabel(translate(plot.GetYLabel()));
  plot.SetUpperLabel(translate(plot.GetUpperLabel()));
  plot.SetLowerLabel(translate(plot.GetLowerLabel()));
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    TrvPlotSeries* series = plot.GetSeriesAt(s);
    if (series != nullptr) series->SetName(translate(series->GetName()));
  }
  for (TrvMarkCaption& caption : plot.GetMarkCaptions()) caption.text = translate(caption.text);
}

}  // namespace

std::string TrvPlotPageName(const TrvPlotPage& page) {
  if (!ValidPage(page.page)) return "";
  const int axis = AxisOfPage(page);
  // Axis 3 has no column in the table, so the combined page is named here; any other page with
  // axis 3 falls through to the empty name.
  if (page.page == 10 && axis == 3) return "Pre_Run_Hor_Vert_FoFu";
  // Tested before the axis, so this page has a name whatever axis is set.
  if (page.page == 11) return kPages[11].horizontal;
  if (axis == 1) return kPages[page.page].horizontal;
  if (axis == 2) return kPages[page.page].vertical;
  return "";
}

TrvPlotStyle TrvPlotPageStyle(int page) {
  // The range check keeps a bad page number from indexing outside the table.
  return ValidPage(page) ? kPages[page].style : TrvPlotStyle::kLines;
}

TrvPlotDataSet* TrvBuildPlotPage(const TrvPlotter& plotter, const TrvPlotPage& page, int width,
                                 int height) {
  const int axis = AxisOfPage(page);
  switch (page.page) {
    case 0:
      return plotter.TimeHistories1(axis, 0, 0, width, height);
    case 1:
      return plotter.TimeHistories2(axis, 0, 0, width, height);
    case 2:
      return plotter.ForcingFunction(axis, 0, 0, width, height);
    case 3:
      return plotter.ForcingPsd(axis, 0, 0, width, height);
    case 4:
      return plotter.OutputPsd(axis, 0, 0, width, height);
    case 5:
      return plotter.InputPsd(axis, 0, 0, width, height);
    case 6:
      return plotter.ErrorPsd(axis, 0, 0, width, height);
    case 7:
      return plotter.PilotResponse(axis, 0, 0, width, height);
    case 8:
      return plotter.SystemResponse(axis, 0, 0, width, height);
    case 9:
      // The forcing-function editor's list as it is being edited, before Apply.
      return plotter.PreviewForcingFunction(axis, 0, 0, width, height);
    case 10:
      if (axis == 3) return plotter.BothForcingFunctions(0, 0, width, height);
      return plotter.ForcingFunction(axis, 0, 0, width, height);
    case 11:
      return plotter.OpenLoopPreview(0, 0, width, height);
    case 12:
      return plotter.StepTimeHistories(axis, 0, 0, width, height);
    case 13:
      return plotter.StepPhase(axis, 0, 0, width, height);
    case 14: {
      const TrvExperimentSettings* experiment = plotter.GetExperiment();
      if (experiment == nullptr) return nullptr;
      // Only an axis the experiment tracks has step difficulties.
      const int dimension = experiment->GetGeneralSettings()->GetDimension();
      // The dimension is tested as a bit mask, so an experiment with both bits set passes for
      // either axis. Any axis other than 1 or 2 ends as null.
      const bool tracked = (axis == 1 && (dimension & TrvDimension::kHorizontal) != 0) ||
                           (axis == 2 && (dimension & TrvDimension::kVertical) != 0);
      return tracked ? plotter.StepDifficulty(axis, 0, 0, width, height) : nullptr;
    }
    default:
      return nullptr;
  }
}

bool TrvDrawPlotPage(cairo_t* cr, const TrvPlotter& plotter, const TrvPlotPage& page, int width,
                     int height, std::string* plotName,
                     const std::function<std::string(const std::string&)>& translate) {
  const double margin = plotter.GetMargin();
  // With a margin of 60 the smallest area drawn is 180 x 120. Smaller ones return true with
  // plotName untouched, so the caller does not take them for a page without data.
  if (width <= 0 || height <= 0 || width < kTrvPlotMinWidthMargins * margin ||
      height < kTrvPlotMinHeightMargins * margin || plotter.GetExperiment() == nullptr) {
    return true;
  }
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  // The builder hands over ownership; the data set is freed on return, after drawing.
  std::unique_ptr<TrvPlotDataSet> plot(TrvBuildPlotPage(plotter, page, width, height));
  // Set even when the build gave null, and taken from the table, so translation cannot alter it.
  if (plotName != nullptr) *plotName = TrvPlotPageName(page);
  if (plot != nullptr && translate) TranslateTexts(*plot, translate);
  if (plot != nullptr)
    TrvPlotRenderer(width, height, margin).Draw(cr, *plot, TrvPlotPageStyle(page.page));
  // Leaves the source black even when there was no plot and the renderer did not run.
  cairo_set_source_rgb(cr, 0, 0, 0);
  return plot != nullptr;
}
