// One coloured curve of a plot: x and y values (data while a builder fills them, pixel
// coordinates once the plot has been scaled), optional per-point error values and the
// legend text (the object's name).
#pragma once

#include <utility>
#include <vector>

#include "numerics/object.h"

class TrvArray;

// How a two-pane plot marks one measured point: a filled square for a bin whose printed
// variance is trusted, an open diamond for a reliable bin whose variance is not, an open
// square for any other point (an unreliable bin, or a series without marks per point).
enum class TrvPointMark { kOpenSquare, kFilledSquare, kOpenDiamond };

class TrvPlotSeries : public TrvObject {
 public:
  TrvPlotSeries();
  ~TrvPlotSeries() override;
  TrvPlotSeries(const TrvPlotSeries&) = delete;
  TrvPlotSeries& operator=(const TrvPlotSeries&) = delete;

  // 0 upper (or only) pane, 1 lower pane; kept in the object's id.
  int GetPane() const { return id; }
  void SetPane(int pane) { id = pane; }

  // 16-bit colour components 0..65535; blue (0, 0, 65535) by default.
  void SetColour(int red, int green, int blue);
  int GetRed() const { return red_; }
  int GetGreen() const { return green_; }
  int GetBlue() const { return blue_; }

  // Never null: an empty array until values are set. The series keeps ownership.
  TrvArray* GetXValues();
  TrvArray* GetYValues();
  const TrvArray* GetXValues() const;
  const TrvArray* GetYValues() const;
  // Null when the series has no error values.
  TrvArray* GetErrorValues() const { return errors_; }

  // Take ownership and destroy the array replaced; null is ignored.
  void SetXValues(TrvArray* values);
  void SetYValues(TrvArray* values);
  void SetErrorValues(TrvArray* values);
  // Whether two-pane plots mark every point (a dense curve, such as a fitted model, is not).
  bool GetMarkers() const { return markers_; }
  void SetMarkers(bool markers) { markers_ = markers; }
  // The mark of each point; a point without one (every point when empty) is an open square.
  void SetPointMarks(std::vector<TrvPointMark> marks) { marks_ = std::move(marks); }
  TrvPointMark GetPointMark(int point) const {
    return point >= 0 && point < static_cast<int>(marks_.size())
               ? marks_[static_cast<std::size_t>(point)]
               : TrvPointMark::kOpenSquare;
  }

  // New arrays owned by the caller.
  TrvArray* XTimes(double factor) const;
  TrvArray* YTimes(double factor) const;
  TrvArray* XLog10() const;
  TrvArray* YLog10() const;
  TrvArray* XToRadians() const;  // times 0.017453292
  TrvArray* YToRadians() const;
  TrvArray* XToDegrees() const;  // times 57.29577951
  TrvArray* YToDegrees() const;

 private:
  bool markers_ = true;
  std::vector<TrvPointMark> marks_;
  int red_ = 0;
  int green_ = 0;
  int blue_ = 65535;
  TrvArray* x_;
  TrvArray* y_;
  TrvArray* errors_ = nullptr;
};
