// A mouse click on the map: the cursor goes to the point, and a station there is hooked.
#include <cmath>

#include "map/map_keys.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

namespace {
// The point of the screen as latitude and longitude (WEST positive): latToY and lonToX
// turned round.
void pointToPosition(const Station& s, int x, int y, double& lat, double& lon) {
    const double down = s.map.mapScale * s.op.aspectY;
    const double across = s.map.mapScale * s.map.xFactor;
    lat = down > 0 ? s.op.centerLat - (y - s.op.centreRow) / down : s.op.centerLat;
    lon = across > 0 ? s.op.centerLon - (x - 320.0) / across : s.op.centerLon;
}
}  // namespace

bool mapClick(Station& s, int x, int y) {
    double lat = 0, lon = 0;
    pointToPosition(s, x, y, lat, lon);
    s.op.cursorLat = static_cast<float>(lat);
    s.op.cursorLon = static_cast<float>(lon);
    // The same search as Enter's: a station within its reach of the cursor.
    const double reach = s.op.viewRange * 0.0008;
    for (int i = positCountOf(s); i >= 0; --i) {
        PositFields f = decodePosit(s.tab.PositList.line(i));
        if (std::fabs(f.lat - s.op.cursorLat) <= reach && std::fabs(f.lon - s.op.cursorLon) <= reach)
            return true;
    }
    drawCursor(s);
    return false;
}

}  // namespace zolt
