/*
 * Converts a position to its locator, shows the cursor's locator with the matching grid on the
 * map, and switches the own reports between locator and normal stamp. Switching on works through
 * the cursor, which is put on the own station and then read back as a locator. The result goes
 * into entry 0 of both LatestList and PositList before the lists are shown again.
 */
#include "objects/grid_locator.h"

#include <cmath>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/status_rows.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "objects/grid_lines.h"
#include "station/station.h"

namespace zolt {

namespace {
char codeChar(int base, double offset) {
    return static_cast<char>(base + static_cast<int>(basicInt(offset)));
}
}  // namespace

std::string gridLocator(float lat, float lonWest) {
    float x = lonWest, y = lat;
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    // What fmod leaves is under one turn either way, so a single step of 360 is enough: 190
    // becomes -170.
    x = std::fmod(x, 360.f);
    if (x > 180) x -= 360;
    if (x <= -180) x += 360;  // 180 east is 180 west
    // At exactly 90 the latitude letter would be 'S', one past the last field 'R'.
    if (y >= 90) y = 89.9999f;
    if (y < -90) y = -90;
    // For 38.9 north, 76.48 west, d is 103.52: five whole fields give F, and the 3.52 degrees left
    // over give square 1.
    const float d = 180 - x;  // degrees east of the date line
    std::string loc;
    loc += codeChar('A', d / 20);
    loc += codeChar('A', (y + 90) / 10);
    loc += codeChar('0', (d - 20 * basicInt(d / 20)) / 2);
    loc += codeChar('0', y - 10 * basicInt(y / 10));
    // On a square's west edge the sub-square is its first, not one past its last.
    int east = static_cast<int>(basicInt((60 + (basicInt(x / 2) - x / 2) * 60) / 2.5));
    loc += static_cast<char>('a' + (east >= 24 ? 0 : east));
    loc += codeChar('a', (y - basicInt(y)) * 60 / 2.5);
    return loc;
}

std::string cursorLocator(Station& s) {
    const bool fields = s.op.viewRange >= 600;
    drawGridLines(s, fields ? 20 : 2, fields ? 10 : 1, [](long, int& colour, uint16_t&) {
        colour = 1;
        return true;
    });
    std::string loc = gridLocator(s.op.cursorLat, s.op.cursorLon);
    std::string text = " Grid-SQ " + loc;
    s.gfx().printAt(4, 1, text);
    mapdraw::frameText(s, 4, 4, 1, static_cast<int>(text.size()), 10);
    return loc;
}

void toggleGridMode(Station& s) {
    auto& op = s.op;
    op.gridMode = !op.gridMode;
    // Grid-square stations (spacecraft relays and the like) use destinations of their own.
    s.cfg.bcnsMode = !op.gridMode;
    auto& latest = s.tab.LatestList;
    auto& own = s.tab.PositList;
    if (op.gridMode) {
        showHookPanel(s, 0);  // also puts the cursor on the own station
        // "@FM18sv]" is eight characters and so fills columns 18-25 exactly, the place ownStamp
        // takes again when the mode goes off.
        std::string field = "@" + cursorLocator(s) + "]";
        latest.edit(0, [&](std::string& l) { putField(l, 18, 25, field); });
        own.edit(0, [&](std::string& l) {
            putField(l, 18, 25, field);
            putField(l, 45, kPositLen, colsFrom(latest.line(0), 26));
        });
    } else {
        latest.edit(0, [&](std::string& l) { putField(l, 18, 25, op.ownStamp); });
        own.edit(0, [&](std::string& l) { putField(l, 18, 25, op.ownStamp); });
    }
    s.screens.posits.first = 0;
    showPosits(s);
    statusRow24(s);
}

}  // namespace zolt
