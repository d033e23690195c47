// Pango text for plot pictures: tick labels, axis labels (also turned a quarter turn to read
// upwards), titles and legend names, placed by their top-left corner in pixels.
#pragma once

#include <pango/pangocairo.h>

#include <string>

class TrvPlotText {
 public:
  enum class Font { kTick, kLegend, kLabel, kTitle };

  explicit TrvPlotText(cairo_t* cr);
  ~TrvPlotText();
  TrvPlotText(const TrvPlotText&) = delete;
  TrvPlotText& operator=(const TrvPlotText&) = delete;

  // Size of the text in pixels with the font.
  void Measure(const std::string& text, Font font, int& width, int& height);
  // Draws the text in black with its top-left corner at (x, y).
  void Draw(const std::string& text, Font font, double x, double y);
  // Draws the text reading upwards; (x, y) is the top-left corner of the turned text.
  void DrawUpwards(const std::string& text, Font font, double x, double y);

 private:
  void Select(const std::string& text, Font font);

  cairo_t* cr_;
  PangoLayout* layout_;
  PangoFontDescription* fonts_[4];
};
