/*
 * Draws the meridians and then the parallels of a grid through one shared stepping routine.
 * stepOut numbers the lines as whole multiples of the spacing, and the caller's style function
 * decides by that number how each is drawn.
 */
#include "objects/grid_lines.h"

#include <cmath>

#include "map/map_draw.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

namespace {
// Lines k = first, first + 1 ... and first - 1, first - 2 ... of one direction, while `at`
// places them on the screen (and inside `limit` degrees).
template <typename Draw>
void stepOut(double centre, double step, double limit, double screenEnd, Draw draw,
             const std::function<double(double)>& at) {
    // The nearest multiple to the centre: 77.3 degrees at a step of 2 gives index 39, the 78
    // degree line. The second direction begins one index lower so that this line is not drawn
    // twice.
    const long first = std::lround(centre / step);
    for (int dir : {1, -1}) {
        for (long k = dir > 0 ? first : first - 1;; k += dir) {
            double degrees = k * step;
            if (std::fabs(degrees) > limit + 1e-9) break;
            double p = at(degrees);
            // Written as a negated test so that a NaN position also ends the loop.
            if (!(p >= 0 && p <= screenEnd)) break;
            draw(k, p);
        }
    }
}
}  // namespace

void drawGridLines(Station& s, double lonStep, double latStep, const GridLineStyle& style) {
    updateProjection(s);
    auto& g = s.gfx();
    const int bottom = g.height() - 1;
    auto line = [&](long k, int x1, int y1, int x2, int y2) {
        int colour = 15;
        uint16_t pattern = 0xFFFF;
        if (style(k, colour, pattern)) g.line(x1, y1, x2, y2, colour, pattern);
    };
    stepOut(
        s.op.centerLon, lonStep, 180, platform::Graphics::kWidth - 1,
        [&](long k, double x) {
            int px = mapdraw::px(x);
            line(k, px, 0, px, bottom);
        },
        [&](double lon) { return lonToX(s, lon); });
    stepOut(
        s.op.centerLat, latStep, 90, bottom,
        [&](long k, double y) {
            int py = mapdraw::px(y);
            line(k, 0, py, platform::Graphics::kWidth - 1, py);
        },
        [&](double lat) { return latToY(s, lat); });
}

}  // namespace zolt
