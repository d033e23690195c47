#include "render/plot_text.h"

#include <cmath>

namespace {

// Small enough for a tick label to fit one 80-pixel interval and a legend line its 12-pixel
// pitch; axis labels and the title stand out by size.
const char* const kFontNames[] = {"Sans 8", "Sans 7.5", "Sans 10", "Sans Bold 11"};

}  // namespace

TrvPlotText::TrvPlotText(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {
  for (int i = 0; i < 4; ++i) fonts_[i] = pango_font_description_from_string(kFontNames[i]);
}

TrvPlotText::~TrvPlotText() {
  for (PangoFontDescription* font : fonts_) pango_font_description_free(font);
  g_object_unref(layout_);
}

void TrvPlotText::Select(const std::string& text, Font font) {
  pango_layout_set_font_description(layout_, fonts_[static_cast<int>(font)]);
  pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
}

void TrvPlotText::Measure(const std::string& text, Font font, int& width, int& height) {
  Select(text, font);
  pango_layout_get_pixel_size(layout_, &width, &height);
}

void TrvPlotText::Draw(const std::string& text, Font font, double x, double y) {
  Select(text, font);
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_move_to(cr_, std::floor(x), std::floor(y));
  pango_cairo_update_layout(cr_, layout_);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}

void TrvPlotText::DrawUpwards(const std::string& text, Font font, double x, double y) {
  int width = 0;
  int height = 0;
  Measure(text, font, width, height);
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  // Turned a quarter turn counter-clockwise: the text's start ends up at the bottom.
  cairo_translate(cr_, std::floor(x), std::floor(y) + width);
  cairo_rotate(cr_, -M_PI / 2);
  cairo_move_to(cr_, 0, 0);
  pango_cairo_update_layout(cr_, layout_);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}
