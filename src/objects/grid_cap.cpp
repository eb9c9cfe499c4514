/*
 * Reads a table of chart records once and draws from it. drawCapGrid loads the table, refreshes
 * the projection, draws the background grid lines and then, on the map screen, outlines each named
 * chart while noting which one holds the cursor. The view range decides the detail: wide views get
 * chart names, close views get the numbered cells of the cursor's chart.
 */
#include "objects/grid_cap.h"

#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "map/projection.h"
#include "objects/grid_lines.h"
#include "station/error_trap.h"
#include "station/station.h"

namespace zolt {

namespace {

constexpr int kCharts = 37;  // entries 0..36
constexpr int kRecordLen = 24;
constexpr double kCell = 0.25;  // degrees

// A record: name in columns 1-6, north edge 8-12, west edge 14-18 (degrees, west positive),
// cells across 20-21 and down 23-24.
struct Chart {
    std::string name;
    double north = 0, west = 0;
    int across = 0, down = 0;
};

// A blank record gives an empty name, which the drawing loop takes as an unused entry.
Chart chartOf(const std::string& record) {
    Chart c;
    c.name = trim(cols(record, 1, 6));
    c.north = valueOf(cols(record, 8, 12));
    c.west = valueOf(cols(record, 14, 18));
    c.across = static_cast<int>(valueOf(cols(record, 20, 21)));
    c.down = static_cast<int>(valueOf(cols(record, 23, 24)));
    return c;
}

// The table counts as loaded when its first record starts with this name, so a data file has to
// keep that chart first or it is read again on each call.
bool loaded(const Station& s) {
    return left(s.map.capGrid[0], 3) == "ALB";
}

}  // namespace

void loadCapGrid(Station& s) {
    if (loaded(s)) return;
    s.op.errNum = 0;
    s.op.fileName = "CAPGRID.dat";
    std::vector<std::string> lines;
    if (int st = s.io.files().readLines(s.op.fileName, lines)) {
        // A device error on opening is reported as a missing file; other codes pass through
        // unchanged.
        trapError(s, st == platform::kFileDeviceIo ? err::kFileNotFound : st);
        return;
    }
    // A short file leaves blank records at the end, and lines beyond the 37th are ignored. Padding
    // gives each record the columns chartOf cuts out.
    for (int i = 0; i < kCharts; ++i)
        s.map.capGrid[i] = padTo(i < static_cast<int>(lines.size()) ? lines[i] : "", kRecordLen);
}

void drawCapGrid(Station& s) {
    loadCapGrid(s);
    if (s.op.errNum != 0) return;
    updateProjection(s);
    const float range = s.op.viewRange;
    if (range <= 64) {
        // Eighths of a degree: quarters solid, the lines between dotted when close enough.
        drawGridLines(s, 0.125, 0.125, [range](long k, int& colour, uint16_t& pattern) {
            colour = 14;
            if (k % 2 == 0) return true;
            pattern = 0x8888;
            return range <= 16;
        });
    }
    if (s.op.currentScreen != "MAP") return;

    auto x = [&](double lon) { return lonToX(s, lon); };
    auto y = [&](double lat) { return latToY(s, lat); };
    const double cursorLat = s.op.cursorLat, cursorLon = s.op.cursorLon;
    int atCursor = -1;
    for (int i = 0; i < kCharts; ++i) {
        Chart c = chartOf(s.map.capGrid[i]);
        if (c.name.empty()) continue;
        // Longitude grows westward, so the east edge is the smaller number: a chart from 45 north
        // and 76 west, 6 cells across and 4 down, ends at 44 north and 74.5 west.
        double south = c.north - c.down * kCell, east = c.west - c.across * kCell;
        // The comparisons are strict, so a cursor exactly on an edge is in no chart. Where charts
        // overlap, the last one in the table wins.
        if (cursorLat < c.north && cursorLat > south && cursorLon < c.west && cursorLon > east)
            atCursor = i;
        mapdraw::clippedLine(s, x(c.west), y(c.north), x(east), y(c.north), 14);
        mapdraw::clippedLine(s, x(east), y(c.north), x(east), y(south), 14);
        mapdraw::clippedLine(s, x(east), y(south), x(c.west), y(south), 14);
        mapdraw::clippedLine(s, x(c.west), y(south), x(c.west), y(c.north), 14);
        if (range > 64) drawMapLabel(s, x(c.west), y(c.north), c.name, 0);
    }
    if (range > 64 || atCursor < 0) return;
    // The cells of the cursor's chart, numbered row by row from the north-west.
    Chart c = chartOf(s.map.capGrid[atCursor]);
    int n = 0;
    for (int row = 1; row <= c.down; ++row)
        for (int col = 1; col <= c.across; ++col) {
            std::string number = std::to_string(++n);
            // Each label is anchored at the south-east corner of its cell, and numbers are padded
            // on the left to three characters.
            drawMapLabel(s, x(c.west - col * kCell), y(c.north - row * kCell),
                         spaces(3 - static_cast<int>(number.size())) + number, 0);
        }
}

}  // namespace zolt
