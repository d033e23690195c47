/*
 * Gives display items do-nothing defaults that return 0, and number text cut toward zero.
 */
#include "realtime/display_item.h"

#include <cmath>

#include "numerics/number_format.h"

TrvDisplayItem::~TrvDisplayItem() = default;

int TrvDisplayItem::Draw(TrvRuntimeState& /*state*/, TrvDrawing& /*drawing*/) {
  return 0;
}

int TrvDisplayItem::Init(TrvRuntimeState& /*state*/) {
  return 0;
}

std::string TrvDisplayItem::NumberText(double value, double resolution) {
  // resolution counts steps per unit: 2.37 at 10 becomes 23 / 10, written "2.3".
  return TrvFormatDouble(std::trunc(resolution * value) / resolution);
}
