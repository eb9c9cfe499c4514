#pragma once
// The map screen: redraw, stations, cursor, hook panel and overlays.
#include <string>

namespace zolt {
struct Station;

// The full redraw of the current view with the current resident map.
void redrawMap(Station& s);
// Draws (or, with `erase`, replots after removing its old course line) one PositList line.
// `fresh` marks a report that has just arrived.
void plotStation(Station& s, const std::string& line, bool marked, bool erase, bool fresh);
// plotStation for PositList entries 0..positCount.
void plotAllStations(Station& s);
// A label, map name or chart name that ends just left of (x, y); a text beginning with '$'
// carries a symbol code and colour and draws the symbol at the point.
void drawMapLabel(Station& s, double x, double y, std::string text, int rowOffset);

// Moves the cursor mark to cursorLat/cursorLon and refreshes the position read-out.
void drawCursor(Station& s);
// Enter on the map: hooks, or unhooks, the station under the cursor.
void hookAtCursor(Station& s);
// After a redraw: the hooked station found again at the cursor stays hooked (Enter on it
// unhooks it; a redraw must not).
void rehookAtCursor(Station& s);
// The station panel on rows 22-25 for PositList entry `index`.
void showHookPanel(Station& s, int index);
// PLOTS RngRngs.
void drawRangeRings(Station& s);

}  // namespace zolt
