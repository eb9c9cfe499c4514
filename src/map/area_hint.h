#pragma once
// The notice that tells how to make the maps of the station's own area.
#include <string>

namespace zolt {
struct Station;

// The catalogue entry the selection rule picks for a view (1 when none holds it).
int mapForView(const Station& s, double lat, double lon, double range);

// Whether a map made for views of 2 miles or so (a range of at most 8) holds the 2-mile view
// around the point.
bool detailedMapCovers(const Station& s, double lat, double lon);

// The command that makes them: "zolt-maps --home 47.6000,-122.3000" (longitude negative west).
std::string areaMapsCommand(double lat, double lonWest);

// Once a run, on the map screen: when the own position has been set (by the new-user
// dialogue, I M or the GPS) where no detailed map covers it, row 25 says how to make them.
void offerAreaMaps(Station& s);

}  // namespace zolt
