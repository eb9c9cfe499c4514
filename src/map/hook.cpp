// Hooking a station on the map and its panel on rows 22-25.
#include <algorithm>
#include <cmath>
#include <string>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

namespace {

// Lists up to ten hour slots, newest first: an hourCount of 12 gives slots 12 down to 3, and slot
// 0 is not read. The heading takes 8 characters and each hour 3, so a full list is 38 wide.
std::string heardCounts(const Station& s, int index) {
    int hours = std::clamp(s.tab.hourCount, 0, 25);
    std::string out = " Heard: ";
    if (index < 0 || index >= static_cast<int>(s.tab.HeardLog[0].size())) return out;
    for (int h = hours; h >= std::max(1, hours - 9); --h) {
        int n = s.tab.HeardLog[h][index];
        out += n == 0 ? " . " : std::string(right(strNum(n), 2)) + " ";
    }
    return out;
}

}  // namespace

namespace {
void hookSearch(Station& s, bool toggle) {
    auto& op = s.op;
    auto& g = s.gfx();
    // The reach is in degrees and grows with the view: a range of 50 gives 0.04 either way.
    const double tol = op.viewRange * 0.0008;
    // Runs from the last entry down to the own station at 0, so where several lie within reach the
    // highest index is taken.
    for (int i = positCountOf(s); i >= 0; --i) {
        PositFields f = decodePosit(s.tab.PositList.line(i));
        if (std::fabs(f.lat - op.cursorLat) <= tol && std::fabs(f.lon - op.cursorLon) <= tol) {
            // With toggle, a second hit on the hooked station unhooks it; without, it stays
            // hooked. This must be settled before showHookPanel, which reads hookedIndex for its
            // wording and colour.
            if (toggle || op.hookedIndex != i) op.hookedIndex = op.hookedIndex == i ? -1 : i;
            showHookPanel(s, i);
            return;
        }
    }
    g.printAt(22, 1, "Nothing found...");
    int h = mapdraw::cellHeight(s);
    g.box(0, 21 * h, 128, 22 * h - 1, 10);
    op.hookedIndex = -1;
    g.printAt(25, 1, spaces(80));
}
}  // namespace

void hookAtCursor(Station& s) {
    hookSearch(s, true);
}

void rehookAtCursor(Station& s) {
    hookSearch(s, false);
}

void showHookPanel(Station& s, int k) {
    auto& op = s.op;
    auto& m = s.map;
    auto& g = s.gfx();
    if (k < 0 || k > 80) return;
    const std::string& line = s.tab.PositList.line(k);
    PositFields f = decodePosit(line);
    if (f.lat != 0 || f.lon != 0) {
        // The cursor jumps to the station's exact position, or to the map centre when the station
        // has none.
        op.cursorLat = static_cast<float>(f.lat);
        op.cursorLon = static_cast<float>(f.lon);
    } else {
        op.cursorLat = op.centerLat;
        op.cursorLon = op.centerLon;
    }
    drawCursor(s);

    bool hooked = k == op.hookedIndex;
    int colour = hooked ? 14 : 10;
    if (f.symbol == '_') colour = 9;

    // The old circle is painted over in colour 0 at its saved centre, so this has to come before
    // the new centre is stored.
    if (m.hookCircleDrawn) g.circle(m.hookCircleX, m.hookCircleY, 20, 0);
    m.hookCircleX = m.cursorX;
    m.hookCircleY = m.cursorY;
    g.circle(m.hookCircleX, m.hookCircleY, 20, colour);
    m.hookCircleDrawn = true;

    g.printAt(22, 1,
              std::string(hooked ? "Hooked " : "Cursr@ ") + padTo(left(line, 9), 9) + spaces(26));
    g.printAt(23, 1, "Pos:" + padTo(colsFrom(line, 18), 76));

    // The result comes back through the shared latestIndex, which showing a panel therefore
    // changes; -1 means the station has no LatestList line.
    findLatest(s, padTo(left(line, 10), 10));
    int latest = op.latestIndex;
    if (latest >= 0) {
        g.printAt(24, 1,
                  "Bcn:" + std::string(left(colsFrom(s.tab.LatestList.line(latest), 18), 75)));
        const std::string& header = s.tab.HeaderList[latest];
        if (!s.cfg.dxMode && latest > 0 && !header.empty() && header[0] != ' ')
            g.printAt(22, 8, left(header, 34));
        else
            g.printAt(22, 17, spaces(26));
    } else {
        g.printAt(24, 1, spaces(80));
    }
    const int h = mapdraw::cellHeight(s);
    g.box(0, 22 * h, 639, 24 * h - 1, colour);

    if (hooked) {
        g.printAt(
            25, 1,
            "*|  Move cursor then INS to re-position  |  D to delete  |  ENTER to UNHOOK  |*");
        mapdraw::frameText(s, 25, 25, 1, 80, 14);
    } else {
        g.printAt(25, 1, spaces(80));
    }

    // The own station, index 0, gets blanks instead of counts, which also wipe the counts of the
    // panel before.
    g.printAt(22, 42, latest > 0 ? heardCounts(s, latest) : spaces(38));
    g.box(0, 21 * h, 639, 22 * h - 1, colour);
    // x 332 falls inside column 42, which is blank in both texts, so the divider crosses no
    // letter.
    g.line(332, 21 * h, 332, 22 * h - 1, colour);
}

}  // namespace zolt
