#pragma once
#include <string>

namespace zolt {
struct Station;
void redrawMap(Station& s);
// Draws (or erases) one PositList line on the map.
void plotStation(Station& s, const std::string& line, bool marked, bool erase, bool fresh);
}  // namespace zolt
