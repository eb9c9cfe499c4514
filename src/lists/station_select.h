#pragma once
// Station selection: hooking from the lists and the map, goto, stepping through the stations,
// and the map following a tracked station.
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
// Recentres the view when a station just stored or replayed at (lat, lon) has left the
// middle of the map: always with `follow` set (replay), otherwise only for the tracked entry
// when it is positIndex. True when the centre moved; the caller redraws the map.
bool followTracked(Station& s, bool follow, double lat, double lon);
}  // namespace zolt
