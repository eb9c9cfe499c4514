#pragma once
// OPERATIONS Find: a station by the beginning of its call, or the map to a grid square.
#include <string_view>

namespace zolt {
struct Station;

struct FindResult {
    // 0 nothing to show; 1 the LATEST page at screens.latest.first; 2 the POSITIONS page at
    // screens.posits.first; 3 the station on the map (PositList entry `index`); 4 the map
    // redrawn around the new centre.
    int code = 0;
    // The found line's row, counted from 0 (row y is text row y + 1), within 4..24.
    int row = 4;
    int index = -1;  // the LatestList (1) or PositList (2, 3) entry found
};

// Asks "Enter CALLSIGN or [GridSquare" on the prompt row.
FindResult findStation(Station& s);
// The same for a given answer.
FindResult findStation(Station& s, std::string_view answer);

// The centre of a Maidenhead square ("FM18", or "FM18LV" for a sub-square): false when the
// text is not a locator.
bool locatorCentre(std::string_view locator, float& lat, float& lon);

}  // namespace zolt
