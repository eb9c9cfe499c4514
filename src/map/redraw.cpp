// The full map redraw: vectors, labels, banners, catalogue marks and borders, stations.
#include <cmath>
#include <string>

#include "df/signal_plot.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "help/help.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"
#include "symbols/symbols.h"
#include "tnc/transmit.h"

namespace zolt {

using mapdraw::cellHeight;
using mapdraw::frameText;
using mapdraw::px;

// The ends are passed by value, so clipping here leaves the caller's coordinates unchanged.
void mapdraw::clippedLine(Station& s, double x1, double y1, double x2, double y2, int colour,
                          uint16_t style) {
    if (!clipSegment(x1, y1, x2, y2, s.io.gfx().height())) return;
    s.io.gfx().line(px(x1), px(y1), px(x2), px(y2), colour, style);
}

void drawMapLabel(Station& s, double x, double y, std::string text, int rowOffset) {
    if (!text.empty() && text[0] == '$') {
        char code = text.size() > 1 ? text[1] : ' ';
        char c = text.size() > 2 ? text[2] : '0';
        // Letters continue after the digits: 'A' is 65 - 55 = 10 and 'F' is 15.
        int colour = (c >= '0' && c <= '9') ? c - '0' : (c - 55) & 15;
        drawSymbol(s, code, x, y, colour, 0);
        text = text.size() > 3 ? text.substr(3) : "";
    }
    double ay = s.op.aspectY;
    double len = static_cast<double>(text.size());
    // Tests that the whole text fits, since it runs leftward from x. The symbol above is drawn
    // even when the text is refused.
    if (text.empty() || !(28 * ay < y && y < 349 * ay && 8 * len + 8 < x && x < 632)) return;
    long row = roundEven(y / (14 * ay)) - rowOffset;
    // Ten characters at x = 400 start in column 40 and end in column 49, whose right edge is pixel
    // 392.
    long col = roundEven(x / 8 - len);
    if (row < 1 || row > 25 || col < 1) return;
    s.gfx().printAt(static_cast<int>(row), static_cast<int>(col), text);
}

namespace {

bool colourShown(const MapState& m, int c) {
    if (c == 12 || c == 4 || c == 7) return m.showRoads;
    if (c == 3) return m.showWater;
    if (c == 6) return m.showBorders;
    return true;
}

// Points are offsets from the slot's origin in the slot's own scale, so f rescales them to the
// view: a slotScale of 100 under a mapScale of 156.25 gives 1.5625. Records with x equal to 0
// carry no point but set the colour for those that follow.
void drawVectors(Station& s, MapSlot& slot) {
    auto& m = s.map;
    auto& g = s.gfx();
    const double f = m.mapScale / slot.slotScale;
    const double fx = f * m.xFactor;
    const double ox = lonToX(s, slot.slotOriginLong);
    const double oy = latToY(s, slot.slotOriginLat);
    const double height = g.height();
    const bool dim = m.dimColors || m.bordersMode;
    int colour = 15;
    bool visible = true;
    uint16_t style = 0xFFFF;
    // Every attribute record ends a polyline and starts the next. The first polyline starts
    // at point 1, so no stray line runs from the origin (point 0).
    bool havePrev = false;
    double x1 = 0, y1 = 0;
    // Index kSlotPoints - 1 is the last one allowed, whatever count the slot claims.
    const int count = slot.slotPointCount < kSlotPoints ? slot.slotPointCount : kSlotPoints - 1;
    for (int i = 1; i <= count; ++i) {
        const MapPoint& p = slot.points[i];
        if (p.x == 0) {
            colour = p.y & 15;
            // Visibility is decided on the stored colour, before dimming: 11 dims to 3, which
            // would otherwise vanish with the water switch.
            visible = colourShown(m, colour);
            if (dim && colour > 8) colour -= 8;
            style = colour == 8 ? 0x00FF : 0xFFFF;
            havePrev = false;
            continue;
        }
        double x2 = p.x * fx + ox, y2 = p.y * f + oy;
        if (havePrev && visible) {
            // Clips copies, because the next segment must start from the true point and not from
            // the screen edge.
            double ax = x1, ay = y1, bx = x2, by = y2;
            if (clipSegment(ax, ay, bx, by, height))
                g.line(px(ax), px(ay), px(bx), px(by), colour, style);
        }
        x1 = x2;
        y1 = y2;
        havePrev = true;
    }
}

// The limits are strict, so a range of exactly 256 gets 11, not 13.
int borderColour(double range) {
    if (range > 256) return 13;
    if (range > 128) return 11;
    if (range > 64) return 12;
    if (range > 32) return 14;
    if (range > 16) return 10;
    if (range > 8) return 9;
    return 15;
}

// Puts a cross at the centre of maps whose extent is within a factor of two of the view: at range
// 64, those above 32 and below 128. In borders mode it goes on to draw their outlines. Catalogue
// entries count from 1.
void drawCatalogMarks(Station& s) {
    auto& m = s.map;
    auto& g = s.gfx();
    const double view = s.op.viewRange;
    for (int i = 1; i <= m.mapCount; ++i) {
        const MapEntry& e = m.catalog[i];
        if (e.mapExtent * 2 > view && view > e.mapExtent / 2) {
            int x = px(lonToX(s, e.mapLong)), y = px(latToY(s, e.mapLat));
            int c = e.mapExtent >= view ? 14 : 15;
            g.line(x - 3, y, x + 3, y, c);
            g.line(x, y - 3, x, y + 3, c);
        }
    }
    if (!m.bordersMode) return;

    double minShown = s.op.mapDetail;
    if (minShown > view / 2) minShown = view / 2;
    if (minShown < 0.25) minShown = 0.25;
    // The limited value is written back, so it carries over to later redraws: 100 at range 64 is
    // stored as 32.
    s.op.mapDetail = static_cast<float>(minShown);
    const double ay = s.op.aspectY;
    auto boxOf = [&](const MapEntry& e, int& x1, int& y1, int& x2, int& y2) {
        double cx = lonToX(s, e.mapLong), cy = latToY(s, e.mapLat);
        // Extent is in miles at 60 to the degree and gives half the height. At range 64 with
        // aspectY 1, an extent of 32 gives 83 pixels up and down, and 1.6 times that, times
        // cosLat, to each side.
        double hh = e.mapExtent * m.mapScale * ay / 60;
        double hw = hh / (ay * 400) * 640 * m.cosLat;
        x1 = px(cx - hw);
        y1 = px(cy - hh);
        x2 = px(cx + hw);
        y2 = px(cy + hh);
    };
    // Fills come in a pass of their own, before the outlines; in a single pass a later fill could
    // cover borders and names already drawn. Extents of 4096 and up get an outline only.
    if (m.hierarchyMode) {
        for (int i = 1; i <= m.mapCount; ++i) {
            const MapEntry& e = m.catalog[i];
            if (!(e.mapExtent > minShown) || e.mapExtent >= 4096) continue;
            int x1, y1, x2, y2;
            boxOf(e, x1, y1, x2, y2);
            g.fillBox(x1, y1, x2, y2, borderColour(e.mapExtent));
        }
    }
    for (int i = 1; i <= m.mapCount; ++i) {
        const MapEntry& e = m.catalog[i];
        if (!(e.mapExtent > minShown)) continue;
        int x1, y1, x2, y2;
        boxOf(e, x1, y1, x2, y2);
        g.box(x1, y1, x2, y2, borderColour(e.mapExtent));
        if (view / 4 < e.mapExtent) drawMapLabel(s, x2, y2, rtrim(e.mapName), 1);
    }
    g.printAt(24, 1,
              " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
                  numText(minShown));
    g.printAt(25, 1,
              " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
    frameText(s, 24, 25, 1, 80, 14);
}

void drawFilterBanner(Station& s) {
    auto& g = s.gfx();
    const double ay = s.op.aspectY;
    if (s.map.symbolFilter == "L") {
        g.printAt(1, 18, "ONLY LATEST  (within 2 hrs)");
    } else {
        g.printAt(1, 18, "Displaying Just     Symbols");
        char code = s.map.symbolFilter.empty() ? ' ' : s.map.symbolFilter[0];
        // Drawn after the text, into its five-blank gap: the gap spans pixels 256 to 296, so 276
        // is its middle.
        drawSymbol(s, code, 276, 8 * ay, 15, 0);
    }
    g.box(132, 0, 356, px(14 * ay), 14);
}

}  // namespace

// Draws from the background up: labels and vectors, catalogue marks, cursor, signal reports,
// stations, then the hook and banners, so later items stay on top.
void redrawMap(Station& s) {
    auto& m = s.map;
    auto& g = s.gfx();
    auto& op = s.op;
    if (!m.overlay) g.cls();
    // An overlay request holds for one redraw; the next one clears the screen again.
    m.overlay = false;
    op.currentScreen = "MAP";
    updateProjection(s);
    // An index outside the slots falls back to slot 0, so the reference below is valid.
    int slotIndex = m.currentSlot >= 0 && m.currentSlot < kMapSlots ? m.currentSlot : 0;
    MapSlot& slot = m.slots[slotIndex];
    const double ay = op.aspectY;

    g.printAt(1, 54, " ReDrawing " + slot.slotMapName);
    if (m.showLabels) {
        for (int i = 1; i <= slot.slotLabelCount && i < kSlotLabels; ++i) {
            const MapLabel& l = slot.labels[i];
            if (l.maxRange >= op.viewRange)
                drawMapLabel(s, lonToX(s, l.lon), latToY(s, l.lat), rtrim(l.name), 0);
        }
    }
    refreshStamps(s);
    // A slotScale of 10 sets the limit at 32, so at range 16 the vectors are left out while the
    // labels still appear.
    bool tooCoarse = 320 / slot.slotScale > op.viewRange;
    if (!tooCoarse && m.showMap && m.phgMode == 0 && m.dfsMode == 0) drawVectors(s, slot);
    slot.slotUse += 1;

    g.printAt(25, 16, "|<--" + numText(op.viewRange) + "Statute Mi -->");
    g.printAt(25, 40, "|");
    g.fillBox(120, px(348 * ay), 320, px(349 * ay), 14);

    std::string off;
    const bool on[] = {m.showMap,    m.showBorders, m.showCalls, m.showHeadings,
                       m.showLabels, m.showRoads,   m.showWater};
    // The letters pair with the switches above by position, so both lists must keep the same order
    // and length.
    const char* letters = "ABCHLRW";
    for (int i = 0; i < 7; ++i)
        if (!on[i]) off += std::string(1, letters[i]) + " ";
    if (!off.empty()) {
        g.printAt(1, 18, " Features OFF = " + off);
        g.box(136, 0, 384, cellHeight(s) - 1, 14);
    }

    drawCatalogMarks(s);

    // Half the count is the percentage, so 200 track entries read as 100%.
    std::string track = "Track Memory is" + strNum(basicInt(s.tab.trackCount / 2.0)) + "% full.";
    g.printAt(25, 54, track);
    frameText(s, 25, 25, 54, static_cast<int>(track.size()), 12);

    if (m.lockedSlot >= 0) g.box(1, 1, 639, px(336 * ay), 15);

    // The cursor returns to the centre on each redraw. This and the two flags must be set before
    // drawCursor, and rehookAtCursor later works from the new position.
    op.cursorLat = op.centerLat;
    op.cursorLon = op.centerLon;
    m.cursorDrawn = false;
    m.hookCircleDrawn = false;
    drawCursor(s);
    if (m.dfsMode != 0) plotSignalReports(s, m.dfsMode);
    plotAllStations(s);
    if (op.hookedIndex > -1) rehookAtCursor(s);
    if (op.newUser) showNewUserHint(s);
    if (!m.showAll) drawFilterBanner(s);
    s.traffic.trafficShown = false;  // the map has covered the traffic window
}

}  // namespace zolt
