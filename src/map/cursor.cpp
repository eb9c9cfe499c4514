// The map cursor and its position read-out.
#include <cmath>
#include <cstdio>
#include <string>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/map_draw.h"
#include "map/map_keys.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

namespace {

// Rows 1-3 of the map. Longitude is west positive, so a negative cursorLon prints as "E"; the
// frame is as wide as the longest of the three lines.
void drawReadout(Station& s) {
    auto& g = s.gfx();
    const auto& op = s.op;
    std::string range = trim(strNum(op.viewRange));
    if (range.size() < 4) range = spaces(4 - static_cast<int>(range.size())) + range;
    std::string r1 = " Rng" + range + " Miles  ";
    std::string r2 =
        " Lat  " + degreesMinutesText(op.cursorLat, 2, " ") + (op.cursorLat < 0 ? "S" : "N");
    std::string r3 =
        " Lon " + degreesMinutesText(op.cursorLon, 3, " ") + (op.cursorLon < 0 ? "E" : "W");
    g.printAt(1, 1, r1);
    g.printAt(2, 1, r2);
    g.printAt(3, 1, r3);
    size_t w = std::max(r1.size(), std::max(r2.size(), r3.size()));
    mapdraw::frameText(s, 1, 3, 1, static_cast<int>(w), 12);
}

}  // namespace

void drawCursor(Station& s) {
    auto& m = s.map;
    auto& g = s.gfx();
    // The old circle is painted over in colour 0 at its remembered pixels, so this must come
    // before cursorX and cursorY are overwritten.
    if (m.cursorDrawn) g.circle(m.cursorX, m.cursorY, 4, 0);
    m.cursorX = mapdraw::px(lonToX(s, s.op.cursorLon));
    m.cursorY = mapdraw::px(latToY(s, s.op.cursorLat));
    g.circle(m.cursorX, m.cursorY, 4, 14);
    m.cursorDrawn = true;
    // Within 0.1 s of the last key the circle moves alone, which keeps a held arrow key quick;
    // cursorReadoutDue records that the text still shows the former position.
    if (elapsed(s.now(), s.tm.lastKeyTime, 0.1)) {
        drawReadout(s);
        s.op.cursorReadoutDue = false;
    } else {
        s.op.cursorReadoutDue = true;
    }
}

void moveCursor(Station& s, double dLat, double dLon) {
    s.op.cursorLat = static_cast<float>(s.op.cursorLat + dLat);
    s.op.cursorLon = static_cast<float>(s.op.cursorLon + dLon);
    drawCursor(s);
}

}  // namespace zolt
