#pragma once
// The Maidenhead locator of a position, the map cursor's square and its grid, and the own
// reports by grid square (Alt-G).
#include <string>

namespace zolt {
struct Station;

// The six-character locator ("FM18sv") of a position in degrees, north and WEST positive.
// Longitudes go round the date line; latitudes at or beyond a pole give its last square.
std::string gridLocator(float lat, float lonWest);

// PLOTS GridSq: the Maidenhead grid over the map (fields from 600 miles up, squares below),
// the cursor's locator on row 4; returns that locator.
std::string cursorLocator(Station& s);

// Alt-G: the own reports by grid square (the cursor's locator) on or off.
void toggleGridMode(Station& s);
}  // namespace zolt
