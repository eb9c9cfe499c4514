#pragma once
// What the operator's keys do on the map screen.
#include <string>

namespace zolt {
struct Station;

// The map's share of the key table: space, # and * (the redraws of drawMapWithAll), PgUp, PgDn,
// Ctrl-PgUp, Ctrl-PgDn, Home (zoom and recentre), End (home view), the arrows and 8/2/4/6 (cursor),
// ESC (cursor to the centre), 1/3/5/7/9 (saved views), F3/F4 (smaller/larger borders), F9 (all
// stations). True when the key was one of them.
bool mapKey(Station& s, const std::string& key);
// Space (markedOnly false): all stations, plot modes off. '#' and '*' (true): the filtered
// display.
void drawMapWithAll(Station& s, bool markedOnly);
// F9: a view that shows every station.
void mapAllStations(Station& s);
// End: the home view of the configuration.
void goHomeView(Station& s);
// 1, 3, 5, 7, 9: false (nothing happens) when that view is empty.
bool recallView(Station& s, int view);
// MAPcmds Save: asks for 3, 5, 7 or 9 and stores the view there.
void saveView(Station& s);
// MAPcmds Brdrs (hierarchy false) and Hrchry (true): the catalogue's map borders.
void showMapBorders(Station& s, bool hierarchy);
// A click at screen pixel (x, y): the cursor moves there. True when a station lies within
// Enter's reach of it (the caller then hooks it as Enter does); else the cursor is redrawn.
bool mapClick(Station& s, int x, int y);
// Moves the cursor by degrees (north and WEST positive) and redraws it.
void moveCursor(Station& s, double dLat, double dLon);

}  // namespace zolt
