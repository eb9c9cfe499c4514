// PLOTS RngRngs: two rings about the centre and the bearing and distance of the cursor.
#include <cmath>
#include <string>

#include "forms/number_form.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

// Needs no earlier updateProjection, as it runs its own. mapScale times viewRange is always 10000,
// so the outer ring is about 196 pixels at every range.
void drawRangeRings(Station& s) {
    auto& g = s.gfx();
    auto& op = s.op;
    updateProjection(s);
    const double cy = op.centreRow;
    const double outer = s.map.mapScale * op.viewRange / 51;
    g.circle(320, cy, outer, 7);
    g.circle(320, cy, outer / 2, 7);
    if (!(op.viewRange < 512)) return;

    double dLon = (op.cursorLon - op.centerLon) * s.map.cosLat;
    double dLat = op.cursorLat - op.centerLat;
    double distance = basicInt(73 * std::sqrt(dLon * dLon + dLat * dLat));
    double bearing;
    if (dLon == 0)
        bearing = dLat >= 0 ? 0 : 180;
    else
        bearing = basicInt(std::atan(dLat / dLon) * 57.3) + (dLon > 0 ? 270 : 90);
    g.printAt(4, 1, " B/R " + zeroPad(static_cast<long>(bearing), 3) + strNum(distance) + "mi");
    g.box(0, 0, 126, mapdraw::px(56 * op.aspectY), 9);
    mapdraw::clippedLine(s, 320, cy, lonToX(s, op.cursorLon), latToY(s, op.cursorLat), 7, 0x00FF);
}

}  // namespace zolt
