// Which page Previous and Next of the plot window lead to: results pages 0..8, or 12..14 in
// step mode; pages without plot data are passed over, and a limit stops the turn.
#pragma once

#include <functional>
#include <vector>

// First and last page of the mode.
int TrvFirstPlotPage(bool stepMode);
int TrvLastPlotPage(bool stepMode);

// The page after turning from page by direction (+1 Next, -1 Previous). hasData(page) says
// whether the page has plot data at the window's size. A page without data is passed over,
// except page 8, where a turn stops even without data; at a limit the turn stops on the
// limit. A page outside the mode's range turns to the mode's first page.
int TrvTurnPlotPage(int page, int direction, bool stepMode,
                    const std::function<bool(int page)>& hasData);

// Where the window opens: page itself when it has data, else the turn forward from it.
int TrvOpeningPlotPage(int page, bool stepMode, const std::function<bool(int page)>& hasData);

// The pages Previous and Next stop at, in order: the mode's first page and every page a turn
// forward from it reaches.
std::vector<int> TrvPlotPageStops(bool stepMode, const std::function<bool(int page)>& hasData);
