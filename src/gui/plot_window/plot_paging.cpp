/*
 * Works out page turns as arithmetic over the mode's page range, asking hasData about candidates.
 * The opening page and the list of stops reuse the same forward turn as Next.
 */
#include "gui/plot_window/plot_paging.h"

int TrvFirstPlotPage(bool stepMode) {
  return stepMode ? 12 : 0;
}

int TrvLastPlotPage(bool stepMode) {
  return stepMode ? 14 : 8;
}

int TrvTurnPlotPage(int page, int direction, bool stepMode,
                    const std::function<bool(int page)>& hasData) {
  const int first = TrvFirstPlotPage(stepMode);
  const int last = TrvLastPlotPage(stepMode);
  if (page < first || page > last) return first;
  if (direction == 0) return page;
  const int step = direction > 0 ? 1 : -1;
  int shown = page;
  for (;;) {
    const int next = shown + step;
    if (next < first || next > last) return shown;
    // Moves before testing, so a limit is returned even when empty: in step mode from 12, with no
    // data on 13 and 14, Next gives 14.
    shown = next;
    if (shown == 8 || hasData(shown)) return shown;
  }
}

int TrvOpeningPlotPage(int page, bool stepMode, const std::function<bool(int page)>& hasData) {
  const int first = TrvFirstPlotPage(stepMode);
  const int last = TrvLastPlotPage(stepMode);
  if (page < first || page > last) page = first;
  if (hasData(page)) return page;
  return TrvTurnPlotPage(page, 1, stepMode, hasData);
}

std::vector<int> TrvPlotPageStops(bool stepMode, const std::function<bool(int page)>& hasData) {
  std::vector<int> stops = {TrvFirstPlotPage(stepMode)};
  for (;;) {
    const int next = TrvTurnPlotPage(stops.back(), 1, stepMode, hasData);
    // Forward turns only raise the page, so one that stays put is at the limit.
    if (next == stops.back()) return stops;
    stops.push_back(next);
  }
}
