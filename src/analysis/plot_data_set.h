// Everything one plot picture needs: title, axis labels, the series in drawing order, and
// the tick values and tick pixel positions of its axes. Built for one drawing-area size by
// TrvPlotter, drawn once and destroyed.
#pragma once

#include <string>
#include <vector>

#include "analysis/plot_series.h"
#include "numerics/object.h"

class TrvArray;
class TrvList;

// A legend line that explains a kind of point mark rather than a series.
struct TrvMarkCaption {
  TrvPointMark mark;
  std::string text;
};

class TrvPlotDataSet : public TrvObject {
 public:
  TrvPlotDataSet();
  ~TrvPlotDataSet() override;
  TrvPlotDataSet(const TrvPlotDataSet&) = delete;
  TrvPlotDataSet& operator=(const TrvPlotDataSet&) = delete;

  // Series in drawing order; the data set owns them.
  TrvList* GetSeries() const { return series_; }
  bool AddSeries(TrvPlotSeries* series);  // false (and nothing stored) for null
  int SeriesCount() const;
  TrvPlotSeries* GetSeriesAt(int index) const;  // null outside 0..SeriesCount()-1

  // Owned arrays, null while absent. A setter destroys the array it replaces; null is ignored.
  // Tick values are ascending (log10 values on logarithmic axes). Pixel arrays hold pixel
  // columns for x and distances from the bottom edge for y.
  TrvArray* GetXTickPixels() const { return xTickPixels_; }
  TrvArray* GetYTickPixels() const { return yTickPixels_; }  // single or upper pane
  TrvArray* GetLowerTickPixels() const { return lowerTickPixels_; }
  TrvArray* GetXTicks() const { return xTicks_; }
  TrvArray* GetYTicks() const { return yTicks_; }  // single or upper pane
  TrvArray* GetLowerTicks() const { return lowerTicks_; }
  TrvArray* GetMarkerPixels() const { return markerPixels_; }  // vertical marker lines, pixel x
  void SetXTickPixels(TrvArray* values);
  void SetYTickPixels(TrvArray* values);
  void SetLowerTickPixels(TrvArray* values);
  void SetXTicks(TrvArray* values);
  void SetYTicks(TrvArray* values);
  void SetLowerTicks(TrvArray* values);
  void SetMarkerPixels(TrvArray* values);

  const std::string& GetXLabel() const { return xLabel_; }
  const std::string& GetYLabel() const { return yLabel_; }
  const std::string& GetTitle() const { return title_; }
  const std::string& GetUpperLabel() const { return upperLabel_; }
  const std::string& GetLowerLabel() const { return lowerLabel_; }
  void SetXLabel(const std::string& text) { xLabel_ = text; }
  void SetYLabel(const std::string& text) { yLabel_ = text; }
  void SetTitle(const std::string& text) { title_ = text; }
  void SetUpperLabel(const std::string& text) { upperLabel_ = text; }
  void SetLowerLabel(const std::string& text) { lowerLabel_ = text; }

  // Legend lines below the series' ones, in order.
  void AddMarkCaption(TrvPointMark mark, const std::string& text) {
    markCaptions_.push_back({mark, text});
  }
  const std::vector<TrvMarkCaption>& GetMarkCaptions() const { return markCaptions_; }
  std::vector<TrvMarkCaption>& GetMarkCaptions() { return markCaptions_; }

  // Extremes over the values of all series, starting from -1e100 (largest) and +1e100
  // (smallest), so an empty data set gives those. `series` (when not null) receives the
  // index of the series holding the extreme, -1 when none does.
  double LargestX(int* series = nullptr) const;
  double SmallestX(int* series = nullptr) const;
  double LargestY(int* series = nullptr) const;
  double SmallestY(int* series = nullptr) const;

 private:
  double Extreme(bool useX, bool largest, int* series) const;

  TrvList* series_;
  TrvArray* xTickPixels_ = nullptr;
  TrvArray* yTickPixels_ = nullptr;
  TrvArray* lowerTickPixels_ = nullptr;
  TrvArray* xTicks_ = nullptr;
  TrvArray* yTicks_ = nullptr;
  TrvArray* lowerTicks_ = nullptr;
  TrvArray* markerPixels_ = nullptr;
  std::string xLabel_ = "x";
  std::string yLabel_ = "y";
  std::string title_;
  std::string upperLabel_ = "Mag";
  std::string lowerLabel_ = "Phase";
  std::vector<TrvMarkCaption> markCaptions_;
};
