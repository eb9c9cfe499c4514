/*
 * Watches the own station's position and prints a map-making command on row 25 when the catalogue
 * has no detailed map there. offerAreaMaps can be called repeatedly: it remembers the last
 * position text in the map state and goes on only when that text changes, until the notice has
 * been shown.
 */
#include "map/area_hint.h"

#include <cmath>
#include <cstdio>

#include "forms/text.h"
#include "map/projection.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr double kDegToRad = 3.14159265358979 / 180;
constexpr double kDetailedExtent = 8;
}  // namespace

int mapForView(const Station& s, double lat, double lon, double range) {
    const auto& m = s.map;
    // The last entry that holds the whole view wins. With an extent of 8 and a range of 2, the
    // centre must be less than 6 minutes of latitude away.
    int pick = 1;
    const double cosView = std::cos(lat * kDegToRad);
    for (int i = 1; i <= m.mapCount; ++i) {
        const MapEntry& e = m.catalog[i];
        if (std::fabs(lon - e.mapLong) * 60 * cosView + range < e.mapExtent &&
            std::fabs(lat - e.mapLat) * 60 + range < e.mapExtent)
            pick = i;
    }
    return pick;
}

bool detailedMapCovers(const Station& s, double lat, double lon) {
    const int i = mapForView(s, lat, lon, 2);
    // The bounds test matters for an empty catalogue, where the pick is still 1.
    return i >= 1 && i <= s.map.mapCount && s.map.catalog[i].mapExtent <= kDetailedExtent;
}

std::string areaMapsCommand(double lat, double lonWest) {
    char text[64];
    // Zero is passed as it is, since negating it would print "-0.0000".
    std::snprintf(text, sizeof text, "zolt-maps --home %.4f,%.4f", lat, lonWest == 0 ? 0 : -lonWest);
    return text;
}

void offerAreaMaps(Station& s) {
    auto& m = s.map;
    if (m.areaHintShown) return;
    const std::string& own = s.tab.PositList.line(0);
    const std::string where = own.size() >= 43 ? own.substr(25, 18) : std::string();
    // The first look takes the position the station started with, unless a new user has just
    // given it; later looks notice when it is set anew.
    const bool first = !m.areaHintLooked;
    m.areaHintLooked = true;
    const bool changed = where != m.areaHintSeen;
    m.areaHintSeen = where;
    if (!changed || (first && !s.op.newUser)) return;
    if (s.op.currentScreen != "MAP") {
        m.areaHintSeen.clear();  // looked at again once the map is on the screen
        return;
    }
    const PositFields f = decodePosit(own);
    // A position of zero means none has been set.
    if ((f.lat == 0 && f.lon == 0) || !std::isfinite(f.lat) || !std::isfinite(f.lon)) return;
    if (detailedMapCovers(s, f.lat, f.lon)) return;
    m.areaHintShown = true;
    const std::string text =
        " No detailed maps here; to make them run:  " + areaMapsCommand(f.lat, f.lon);
    s.gfx().printAt(25, 1, padTo(text, 80).substr(0, 80));
    frameRow(s, 25, 14);
}

}  // namespace zolt
