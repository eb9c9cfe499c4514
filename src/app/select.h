#pragma once
// Station selection: hooking from the lists and the map, goto, stepping through the stations.
#include <string_view>

namespace zolt {
struct Station;
// Makes PositList entry positIndex current and shows it.
void gotoStation(Station& s);
// The Enter key.
void hookCommand(Station& s);
// Enter on a LATEST-type screen (LATEST, HEARD, DIGIPEATERS).
void latestHookCommands(Station& s);
// Enter on the POSITIONS screen.
void positsHookCommands(Station& s);
// The + (step 1) and - (step -1) keys.
void cycleStation(Station& s, int step);
// The G key.
void gotoKey(Station& s);
// Latitude (north) and longitude (west) of a PositList line; false when it has none.
bool positionOf(std::string_view line, float& lat, float& lon);
}  // namespace zolt
