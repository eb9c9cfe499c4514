// The map screen's keys: zoom and recentre, home and saved views, cursor moves, F3/F4/F9.
#include "map/map_keys.h"

#include <cmath>
#include <string>

#include "forms/number_form.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "map/projection.h"
#include "platform/keyboard.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

void zoom(Station& s, double factor) {
    s.op.centerLat = s.op.cursorLat;
    s.op.centerLon = s.op.cursorLon;
    s.op.viewRange = static_cast<float>(s.op.viewRange * factor);
    selectMap(s);
}

// Uses the vertical scale for east-west moves too. At 80 pixels per degree a 5-pixel step is
// 0.0625 degrees. A scale that is not positive counts as 1, which avoids a division by zero.
double cursorStep(const Station& s, double pixels) {
    double perDeg = s.op.pixPerDeg > 0 ? s.op.pixPerDeg : 1;
    return pixels / perDeg;
}

// The cursor moves with the centre, so a zoom that follows stays on this view instead of jumping
// to the old cursor position.
void setView(Station& s, double lat, double lon, double range) {
    s.op.centerLat = s.op.cursorLat = static_cast<float>(lat);
    s.op.centerLon = s.op.cursorLon = static_cast<float>(lon);
    s.op.viewRange = static_cast<float>(range);
    selectMap(s);
}

}  // namespace

bool mapKey(Station& s, const std::string& key) {
    namespace scan = platform::scan;
    if (key == " " || key == "#" || key == "*") {
        drawMapWithAll(s, key != " ");
        return true;
    }
    // An extended key is a NUL followed by its scan code. The cast keeps codes above 127 from
    // turning negative where char is signed.
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
            case scan::PgUp:
                zoom(s, 2);
                return true;
            case scan::PgDn:
                zoom(s, 0.5);
                return true;
            case scan::CtrlPgUp:
                zoom(s, 8);
                return true;
            case scan::CtrlPgDn:
                zoom(s, 0.125);
                return true;
            case scan::Home:
                zoom(s, 1);
                return true;
            case scan::End:
                goHomeView(s);
                return true;
            case scan::Up:
                moveCursor(s, cursorStep(s, 5), 0);
                return true;
            case scan::Down:
                moveCursor(s, -cursorStep(s, 5), 0);
                return true;
            case scan::Left:
                moveCursor(s, 0, cursorStep(s, 5));
                return true;
            case scan::Right:
                moveCursor(s, 0, -cursorStep(s, 5));
                return true;
            // Centre and range are unchanged, so no new choice of map is needed and redrawMap is
            // enough.
            case scan::F3:
                s.op.mapDetail /= 2;
                redrawMap(s);
                return true;
            case scan::F4:
                s.op.mapDetail *= 2;
                redrawMap(s);
                return true;
            case scan::F9:
                mapAllStations(s);
                return true;
            default:
                return false;
        }
    }
    if (key.size() != 1) return false;
    switch (key[0]) {
        case '8':
            moveCursor(s, cursorStep(s, 20), 0);
            return true;
        case '2':
            moveCursor(s, -cursorStep(s, 20), 0);
            return true;
        case '4':
            moveCursor(s, 0, cursorStep(s, 20));
            return true;
        case '6':
            moveCursor(s, 0, -cursorStep(s, 20));
            return true;
        case '\x1b':
            s.op.cursorLat = s.op.centerLat;
            s.op.cursorLon = s.op.centerLon;
            drawCursor(s);
            return true;
        // The key counts as handled even when recallView finds the view empty, because its result
        // is dropped.
        case '1':
        case '3':
        case '5':
        case '7':
        case '9':
            recallView(s, key[0] - '0');
            return true;
        default:
            return false;
    }
}

// The marked display leaves the border and plot modes as they were.
void drawMapWithAll(Station& s, bool markedOnly) {
    auto& m = s.map;
    if (markedOnly) {
        m.showAll = false;
    } else {
        m.showAll = true;
        m.bordersMode = m.hierarchyMode = false;
        m.phgMode = 0;
        m.dfsMode = 0;
    }
    selectMap(s);
}

void mapAllStations(Station& s) {
    double maxLat = 0, minLat = 60, maxLon = 0, minLon = 99;
    bool any = false;
    for (int i = 1; i <= positCountOf(s); ++i) {
        PositFields f = decodePosit(s.tab.PositList.line(i));
        if (!(f.lat > 20 && f.lon > 63 && f.lon < 100)) continue;
        any = true;
        maxLat = std::max(maxLat, f.lat);
        minLat = std::min(minLat, f.lat);
        maxLon = std::max(maxLon, f.lon);
        minLon = std::min(minLon, f.lon);
    }
    // With no station in the area there is no span to fit: the view stays as it is.
    if (!any) {
        selectMap(s);
        return;
    }
    // Half the spans, in degrees; the larger after weighting sets the extent. With a = 2 and d = 1
    // the extent is 121, its log2 about 6.9, and the range 2^7 = 128, the next power of two above
    // it.
    double a = (maxLat - minLat) / 2, d = (maxLon - minLon) / 2;
    double extent = 1.3 * a >= d ? 1 + 60 * a : 42 * d + 1;
    double range = std::pow(2.0, basicInt(std::log2(extent)) + 1);
    setView(s, minLat + a, minLon + d, range);
}

void goHomeView(Station& s) {
    const auto& c = s.cfg;
    // Without a configured home the map list's default view stands in for it.
    if (c.homeLat == 0 && c.homeLon == 0)
        setView(s, s.map.listLat, s.map.listLon, s.map.listRange > 0 ? s.map.listRange : 8192);
    else
        setView(s, c.homeLat, c.homeLon, c.homeRange);
}

bool recallView(Station& s, int view) {
    // Even digits move the cursor in mapKey, so only odd views can be recalled.
    if (view < 1 || view > 9 || view % 2 == 0) return false;
    const MapView v = s.cfg.savedViews[view];
    if (v.lat == 0) return false;
    setView(s, v.lat, v.lon, v.range);
    return true;
}

// Stores the centre, not the cursor. Other answers change nothing; 1 is not accepted, as
// loadMapList overwrites that view with the list's default.
void saveView(Station& s) {
    std::string k = menuPrompt(s, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
    if (k == "3" || k == "5" || k == "7" || k == "9")
        s.cfg.savedViews[k[0] - '0'] = MapView{s.op.centerLat, s.op.centerLon, s.op.viewRange};
}

void showMapBorders(Station& s, bool hierarchy) {
    s.map.bordersMode = true;
    s.map.hierarchyMode = hierarchy;
    selectMap(s);
}

}  // namespace zolt
