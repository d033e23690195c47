#include "render/plot_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "numerics/array.h"
#include "numerics/number_format.h"
#include "render/plot_text.h"

namespace {

// Far outside any drawing area but well inside cairo's fixed-point range, so wild data
// values cannot overflow its coordinates.
constexpr double kCoordinateLimit = 1e6;
constexpr double kGrey = 50000.0 / 65535.0;

bool Usable(double x, double y) {
  return std::isfinite(x) && std::isfinite(y);
}
double Limit(double v) {
  return std::max(-kCoordinateLimit, std::min(kCoordinateLimit, v));
}
// Centre of the pixel holding v: one-pixel lines then cover exactly one pixel row or column.
double Snap(double v) {
  return std::floor(Limit(v)) + 0.5;
}

void SetColour(cairo_t* cr, const TrvPlotSeries& series) {
  cairo_set_source_rgb(cr, series.GetRed() / 65535.0, series.GetGreen() / 65535.0,
                       series.GetBlue() / 65535.0);
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, Snap(x1), Snap(y1));
  cairo_line_to(cr, Snap(x2), Snap(y2));
}

// One point's mark, 4 pixels across, drawn at once in the current colour.
void AddPointMark(cairo_t* cr, TrvPointMark mark, double x, double y) {
  switch (mark) {
    case TrvPointMark::kFilledSquare:
      cairo_rectangle(cr, Snap(x - 2), Snap(y - 2), 4, 4);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
      return;
    case TrvPointMark::kOpenDiamond:
      // One pixel larger than the squares, so its outline reads as a diamond.
      cairo_move_to(cr, Snap(x), Snap(y - 3));
      cairo_line_to(cr, Snap(x + 3), Snap(y));
      cairo_line_to(cr, Snap(x), Snap(y + 3));
      cairo_line_to(cr, Snap(x - 3), Snap(y));
      cairo_close_path(cr);
      cairo_stroke(cr);
      return;
    case TrvPointMark::kOpenSquare:
      break;
  }
  cairo_rectangle(cr, Snap(x - 2), Snap(y - 2), 4, 4);
  cairo_stroke(cr);
}

double MinOf(const TrvArray& a) {
  double v = a.Get(0);
  for (int i = 1; i < a.Count(); ++i) v = std::min(v, a.Get(i));
  return v;
}

double MaxOf(const TrvArray& a) {
  double v = a.Get(0);
  for (int i = 1; i < a.Count(); ++i) v = std::max(v, a.Get(i));
  return v;
}

bool Present(const TrvArray* a) {
  return a != nullptr && a->Count() > 0;
}
bool IsDecade(double v) {
  return v == std::floor(v);
}

// The polyline through the points of a series, leaving out steps between points at the same
// pixel x (the repeated last row of a decimated time history).
void AddPolyline(cairo_t* cr, const TrvArray& x, const TrvArray& y) {
  bool open = false;
  for (int j = 0; j + 1 < x.Count(); ++j) {
    const double x1 = x.Get(j), y1 = y.Get(j), x2 = x.Get(j + 1), y2 = y.Get(j + 1);
    if (x1 == x2 || !Usable(x1, y1) || !Usable(x2, y2)) {
      open = false;
      continue;
    }
    if (!open) cairo_move_to(cr, Limit(x1), Limit(y1));
    cairo_line_to(cr, Limit(x2), Limit(y2));
    open = true;
  }
}

// Staircase through all points. Points that fall into one pixel column are drawn as one
// vertical stroke over their extent: the same pixels, at a cost bounded by the width even
// for spectra of 65536 points.
void AddStaircase(cairo_t* cr, const TrvArray& x, const TrvArray& y) {
  int j = 0;
  while (j < x.Count() && !Usable(x.Get(j), y.Get(j))) ++j;
  if (j >= x.Count()) return;
  double column = std::floor(Limit(x.Get(j)));
  double last = y.Get(j);
  double low = last;
  double high = last;
  cairo_move_to(cr, column + 0.5, Snap(last));
  // The extent is a stroke of its own: turning back along one line would leave its end
  // without a cap, one pixel short.
  auto flush = [&]() {
    if (low < high) {
      cairo_move_to(cr, column + 0.5, Snap(low));
      cairo_line_to(cr, column + 0.5, Snap(high));
    }
    cairo_move_to(cr, column + 0.5, Snap(last));
  };
  for (++j; j < x.Count(); ++j) {
    const double xj = x.Get(j);
    const double yj = y.Get(j);
    if (!Usable(xj, yj)) continue;
    const double c = std::floor(Limit(xj));
    if (c != column) {
      flush();
      cairo_line_to(cr, c + 0.5, Snap(last));
      column = c;
      low = high = last;
    }
    low = std::min(low, yj);
    high = std::max(high, yj);
    last = yj;
  }
  flush();
}

// Each series in its colour, traced by add and stroked; one whose x and y counts differ is
// left out.
void StrokeSeries(cairo_t* cr, const TrvPlotDataSet& plot,
                  void (*add)(cairo_t*, const TrvArray&, const TrvArray&)) {
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    const TrvPlotSeries& series = *plot.GetSeriesAt(s);
    if (series.GetXValues()->Count() != series.GetYValues()->Count()) continue;
    SetColour(cr, series);
    add(cr, *series.GetXValues(), *series.GetYValues());
    cairo_stroke(cr);
  }
}

// Skips tick labels that would overlap the one drawn before (crowded decades on short
// axes); ticks are visited in ascending order, so x labels advance right and y labels up.
class LabelSpacing {
 public:
  bool FitsAcross(double left, double width) {
    if (left < nextLeft_) return false;
    nextLeft_ = left + width + 4;
    return true;
  }
  bool FitsUpwards(double top, double height) {
    if (top + height > nextBottom_) return false;
    nextBottom_ = top;
    return true;
  }

 private:
  double nextLeft_ = -1e300;
  double nextBottom_ = 1e300;
};

// The tick arrays of a two-pane plot (magnitude above, phase below, one x axis) and the
// pixel rows and columns of its frame, cairo's y running downwards.
struct TwoPaneFrame {
  const TrvArray* xp = nullptr;  // x tick pixels and values (log10 of omega)
  const TrvArray* xt = nullptr;
  const TrvArray* up = nullptr;  // upper pane tick pixels and values (log10 of magnitude)
  const TrvArray* ut = nullptr;
  const TrvArray* lp = nullptr;  // lower pane tick pixels and values (degrees)
  const TrvArray* lt = nullptr;
  double height = 0.0;
  double left = 0.0, right = 0.0, top = 0.0, upperBottom = 0.0, divider = 0.0, bottom = 0.0;

  // False, and nothing to draw, when an array is missing or its ticks and pixels differ.
  bool Read(const TrvPlotDataSet& plot, double pixelHeight) {
    xp = plot.GetXTickPixels();
    xt = plot.GetXTicks();
    up = plot.GetYTickPixels();
    ut = plot.GetYTicks();
    lp = plot.GetLowerTickPixels();
    lt = plot.GetLowerTicks();
    if (!Present(xp) || !Present(up) || !Present(lp) || xt == nullptr || ut == nullptr ||
        lt == nullptr || xt->Count() != xp->Count() || ut->Count() != up->Count() ||
        lt->Count() != lp->Count()) {
      return false;
    }
    height = pixelHeight;
    left = MinOf(*xp);
    right = MaxOf(*xp);
    top = height - MaxOf(*up);
    upperBottom = height - MinOf(*up);
    divider = height - MaxOf(*lp);
    bottom = height - MinOf(*lp);
    return true;
  }
  double Row(const TrvArray& pixels, int i) const { return height - pixels.Get(i); }
};

// Grey lines at the plot's markers, at magnitude 1 and at -180 degrees.
void DrawReferenceLines(cairo_t* cr, const TrvPlotDataSet& plot, const TwoPaneFrame& f) {
  cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
  if (const TrvArray* markers = plot.GetMarkerPixels()) {
    for (int i = 0; i < markers->Count(); ++i) {
      if (std::isfinite(markers->Get(i))) {
        Line(cr, markers->Get(i), f.top, markers->Get(i), f.bottom);
      }
    }
  }
  for (int i = 0; i < f.ut->Count(); ++i) {
    if (f.ut->Get(i) == 0.0) Line(cr, f.left, f.Row(*f.up, i), f.right, f.Row(*f.up, i));
  }
  for (int i = 0; i < f.lt->Count(); ++i) {
    if (f.lt->Get(i) == -180.0) Line(cr, f.left, f.Row(*f.lp, i), f.right, f.Row(*f.lp, i));
  }
  cairo_stroke(cr);
}

// The black frames of both panes and their inward ticks.
void DrawTwoPaneFrame(cairo_t* cr, const TwoPaneFrame& f) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  Line(cr, f.left, f.top, f.right, f.top);
  Line(cr, f.left, f.divider, f.right, f.divider);
  Line(cr, f.left, f.bottom, f.right, f.bottom);
  Line(cr, f.left, f.top, f.left, f.upperBottom);
  Line(cr, f.right, f.top, f.right, f.upperBottom);
  Line(cr, f.left, f.divider, f.left, f.bottom);
  Line(cr, f.right, f.divider, f.right, f.bottom);
  for (int i = 0; i < f.xp->Count(); ++i) {
    const double x = f.xp->Get(i);
    Line(cr, x, f.top, x, f.top + 5);
    Line(cr, x, f.divider - 2, x, f.divider + 2);
    Line(cr, x, f.bottom, x, f.bottom - 5);
  }
  for (const TrvArray* pane : {f.up, f.lp}) {
    for (int i = 0; i < pane->Count(); ++i) {
      const double row = f.Row(*pane, i);
      Line(cr, f.left, row, f.left + 5, row);
      Line(cr, f.right, row, f.right - 5, row);
    }
  }
  cairo_stroke(cr);
}

// A tick label left of the frame, centred on its row, unless it would overlap the last one.
void DrawRowLabel(TrvPlotText& text, LabelSpacing& upwards, const std::string& label, double row,
                  double left) {
  int w = 0;
  int h = 0;
  text.Measure(label, TrvPlotText::Font::kTick, w, h);
  const double top = row - h / 2.0;
  if (!upwards.FitsUpwards(top, h)) return;
  text.Draw(label, TrvPlotText::Font::kTick, left - w - 4, top);
}

// Decades of omega below the frame and of the magnitude beside the upper pane, every phase
// tick beside the lower one.
void DrawTwoPaneTickLabels(TrvPlotText& text, const TwoPaneFrame& f) {
  int w = 0;
  int h = 0;
  LabelSpacing across;
  for (int i = 0; i < f.xt->Count(); ++i) {
    if (!IsDecade(f.xt->Get(i))) continue;
    const std::string label = TrvFormatDouble(std::pow(10.0, f.xt->Get(i)));
    text.Measure(label, TrvPlotText::Font::kTick, w, h);
    if (!across.FitsAcross(f.xp->Get(i) - w / 2.0, w)) continue;
    text.Draw(label, TrvPlotText::Font::kTick, f.xp->Get(i) - w / 2.0, f.bottom + 5);
  }
  // Lower pane first: labels are then visited bottom to top across both panes.
  LabelSpacing upwards;
  // The top phase tick sits on the divider, where the magnitude pane already has a label.
  for (int i = 0; i + 1 < f.lt->Count(); ++i) {
    DrawRowLabel(text, upwards, TrvFormatDouble(f.lt->Get(i)), f.Row(*f.lp, i), f.left);
  }
  for (int i = 0; i < f.ut->Count(); ++i) {
    if (!IsDecade(f.ut->Get(i))) continue;
    DrawRowLabel(text, upwards, TrvFormatDouble(std::pow(10.0, f.ut->Get(i))), f.Row(*f.up, i),
                 f.left);
  }
}

}  // namespace

std::string TrvPlotRenderer::TickLabel(double value, bool logarithmic) {
  if (!logarithmic) return TrvFormatDouble(value);
  if (!IsDecade(value)) return "";
  const std::string text = TrvFormatDouble(value);
  return value > 0 ? "+" + text : text;
}

TrvPlotRenderer::TrvPlotRenderer(int width, int height, double margin)
    : width_(width), height_(height), margin_(margin) {}

void TrvPlotRenderer::Draw(cairo_t* cr, const TrvPlotDataSet& plot, TrvPlotStyle style) const {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  switch (style) {
    case TrvPlotStyle::kLines:
      DrawLines(cr, plot);
      DrawSinglePaneAxes(cr, plot, false);
      DrawLegend(cr, plot, false);
      break;
    case TrvPlotStyle::kMarkers:
      DrawMarkers(cr, plot);
      DrawSinglePaneAxes(cr, plot, false);
      DrawLegend(cr, plot, false);
      break;
    case TrvPlotStyle::kStaircase:
      DrawStaircase(cr, plot);
      DrawSinglePaneAxes(cr, plot, true);
      DrawLegend(cr, plot, false);
      break;
    case TrvPlotStyle::kTwoPane:
    case TrvPlotStyle::kTwoPaneNoMarkers:
      if (!Present(plot.GetYTickPixels()) || !Present(plot.GetLowerTickPixels())) break;
      DrawTwoPane(cr, plot, style == TrvPlotStyle::kTwoPane);
      DrawTwoPaneAxes(cr, plot);
      DrawLegend(cr, plot, true);
      break;
  }
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

void TrvPlotRenderer::DrawLines(cairo_t* cr, const TrvPlotDataSet& plot) const {
  // Smoothed as well as the default at a third of the cost, which a resizing window needs.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  StrokeSeries(cr, plot, AddPolyline);
}

void TrvPlotRenderer::DrawMarkers(cairo_t* cr, const TrvPlotDataSet& plot) const {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  const double half = kMarkerSize / 2.0;
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    const TrvPlotSeries& series = *plot.GetSeriesAt(s);
    const TrvArray& x = *series.GetXValues();
    const TrvArray& y = *series.GetYValues();
    if (x.Count() != y.Count()) continue;
    SetColour(cr, series);
    for (int j = 0; j < x.Count(); ++j) {
      if (!Usable(x.Get(j), y.Get(j))) continue;
      cairo_rectangle(cr, Snap(x.Get(j) - half), Snap(y.Get(j) - half), kMarkerSize, kMarkerSize);
    }
    cairo_stroke(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void TrvPlotRenderer::DrawStaircase(cairo_t* cr, const TrvPlotDataSet& plot) const {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  StrokeSeries(cr, plot, AddStaircase);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void TrvPlotRenderer::DrawTwoPane(cairo_t* cr, const TrvPlotDataSet& plot, bool markers) const {
  const TrvArray& up = *plot.GetYTickPixels();
  const TrvArray& lp = *plot.GetLowerTickPixels();
  for (int s = 0; s < plot.SeriesCount(); ++s) {
    const TrvPlotSeries& series = *plot.GetSeriesAt(s);
    const TrvArray& x = *series.GetXValues();
    const TrvArray& y = *series.GetYValues();
    if (x.Count() != y.Count()) continue;
    SetColour(cr, series);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    AddPolyline(cr, x, y);
    cairo_stroke(cr);

    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const TrvArray* errors = series.GetErrorValues();
    if (errors != nullptr && errors->Count() == x.Count()) {
      // Bars stay inside the pane of their series.
      const TrvArray& ticks = series.GetPane() == 0 ? up : lp;
      const double top = height_ - MaxOf(ticks);
      const double bottom = height_ - MinOf(ticks);
      cairo_set_source_rgb(cr, 0, 1, 0);
      for (int j = 0; j < x.Count(); ++j) {
        const double h = std::sqrt(std::fabs(errors->Get(j)));
        if (!Usable(x.Get(j), y.Get(j)) || !std::isfinite(h)) continue;
        const double from = std::max(top, y.Get(j) - h);
        const double to = std::min(bottom, y.Get(j) + h);
        if (from > to) continue;
        Line(cr, x.Get(j), from, x.Get(j), to);
        Line(cr, x.Get(j) - 3, from, x.Get(j) + 3, from);
        Line(cr, x.Get(j) - 3, to, x.Get(j) + 3, to);
      }
      cairo_stroke(cr);
      SetColour(cr, series);
    }
    if (markers && series.GetMarkers()) {
      for (int j = 0; j < x.Count(); ++j) {
        if (Usable(x.Get(j), y.Get(j)))
          AddPointMark(cr, series.GetPointMark(j), x.Get(j), y.Get(j));
      }
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  }
}

void TrvPlotRenderer::DrawSinglePaneAxes(cairo_t* cr, const TrvPlotDataSet& plot,
                                         bool logarithmic) const {
  const TrvArray* xp = plot.GetXTickPixels();
  const TrvArray* yp = plot.GetYTickPixels();
  const TrvArray* xt = plot.GetXTicks();
  const TrvArray* yt = plot.GetYTicks();
  TrvPlotText text(cr);
  if (Present(xp) && Present(yp) && xt != nullptr && yt != nullptr && xt->Count() == xp->Count() &&
      yt->Count() == yp->Count()) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double left = MinOf(*xp);
    const double right = MaxOf(*xp);
    const double bottom = height_ - MinOf(*yp);
    const double top = height_ - MaxOf(*yp);
    Line(cr, left, bottom, right, bottom);
    Line(cr, left, top, right, top);
    Line(cr, left, top, left, bottom);
    Line(cr, right, top, right, bottom);
    for (int i = 0; i < xp->Count(); ++i) {
      const double x = xp->Get(i);
      Line(cr, x, bottom, x, bottom - 5);
      Line(cr, x, top, x, top + 5);
    }
    for (int i = 0; i < yp->Count(); ++i) {
      const double row = height_ - yp->Get(i);
      Line(cr, left, row, left + 5, row);
      Line(cr, right, row, right - 5, row);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    int w = 0;
    int h = 0;
    LabelSpacing across;
    LabelSpacing upwards;
    for (int i = 0; i < xt->Count(); ++i) {
      const std::string label = TickLabel(xt->Get(i), logarithmic);
      if (label.empty()) continue;
      text.Measure(label, TrvPlotText::Font::kTick, w, h);
      if (!across.FitsAcross(xp->Get(i) - w / 2.0, w)) continue;
      text.Draw(label, TrvPlotText::Font::kTick, xp->Get(i) - w / 2.0, bottom + 5);
    }
    for (int i = 0; i < yt->Count(); ++i) {
      const std::string label = TickLabel(yt->Get(i), logarithmic);
      if (!label.empty()) DrawRowLabel(text, upwards, label, height_ - yp->Get(i), left);
    }
  }
  int w = 0;
  int h = 0;
  text.Measure(plot.GetXLabel(), TrvPlotText::Font::kLabel, w, h);
  text.Draw(plot.GetXLabel(), TrvPlotText::Font::kLabel, width_ / 2.0 - w / 2.0, height_ - 30);
  text.Measure(plot.GetYLabel(), TrvPlotText::Font::kLabel, w, h);
  text.DrawUpwards(plot.GetYLabel(), TrvPlotText::Font::kLabel, 20, height_ / 2.0 - w / 2.0);
  text.Measure(plot.GetTitle(), TrvPlotText::Font::kTitle, w, h);
  text.Draw(plot.GetTitle(), TrvPlotText::Font::kTitle, width_ / 2.0 - w / 2.0, 10);
}

void TrvPlotRenderer::DrawTwoPaneAxes(cairo_t* cr, const TrvPlotDataSet& plot) const {
  TwoPaneFrame frame;
  if (!frame.Read(plot, height_)) return;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Reference lines first, so the black frame and ticks stay on top of them.
  DrawReferenceLines(cr, plot, frame);
  DrawTwoPaneFrame(cr, frame);
  cairo_restore(cr);

  TrvPlotText text(cr);
  DrawTwoPaneTickLabels(text, frame);
  int w = 0;
  int h = 0;
  text.Measure(plot.GetXLabel(), TrvPlotText::Font::kLabel, w, h);
  text.Draw(plot.GetXLabel(), TrvPlotText::Font::kLabel, width_ / 2.0 - w / 2.0, height_ - 30);
  text.Measure(plot.GetUpperLabel(), TrvPlotText::Font::kLabel, w, h);
  text.DrawUpwards(plot.GetUpperLabel(), TrvPlotText::Font::kLabel, 20, height_ / 4.0 - w / 2.0);
  text.Measure(plot.GetLowerLabel(), TrvPlotText::Font::kLabel, w, h);
  text.DrawUpwards(plot.GetLowerLabel(), TrvPlotText::Font::kLabel, 20,
                   3 * height_ / 4.0 - w / 2.0);
  text.Measure(plot.GetTitle(), TrvPlotText::Font::kTitle, w, h);
  text.Draw(plot.GetTitle(), TrvPlotText::Font::kTitle, width_ / 2.0 - w / 2.0, 10);
}

void TrvPlotRenderer::DrawLegend(cairo_t* cr, const TrvPlotDataSet& plot, bool twoPane) const {
  const int seriesEntries = twoPane ? plot.SeriesCount() / 2 : plot.SeriesCount();
  const int entries = seriesEntries + static_cast<int>(plot.GetMarkCaptions().size());
  if (entries <= 0) return;
  const double x0 = width_ - 1.6 * margin_;
  const double first = height_ / 2.0 - kLegendPitch * entries;
  TrvPlotText text(cr);
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  double y = first;
  int drawn = 0;
  for (int s = 0; s < plot.SeriesCount() && drawn < seriesEntries; ++s) {
    const TrvPlotSeries& series = *plot.GetSeriesAt(s);
    if (twoPane && series.GetPane() != 0) continue;
    SetColour(cr, series);
    Line(cr, x0 - 25, y + 6, x0 - 10, y + 6);
    cairo_stroke(cr);
    text.Draw(series.GetName(), TrvPlotText::Font::kLegend, x0, y);
    y += kLegendPitch;
    ++drawn;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TrvMarkCaption& caption : plot.GetMarkCaptions()) {
    AddPointMark(cr, caption.mark, x0 - 17, y + 6);
    text.Draw(caption.text, TrvPlotText::Font::kLegend, x0, y);
    y += kLegendPitch;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, Snap(x0 - 35), Snap(first - 5), std::floor(width_ - 5 - (x0 - 35)),
                  std::floor(height_ / 2.0 + 5) - std::floor(first - 5));
  cairo_stroke(cr);
  cairo_restore(cr);
}
