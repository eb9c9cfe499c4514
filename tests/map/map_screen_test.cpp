/*
 * Checks what the map screen draws and how its keys change the view, by reading pixels from the
 * graphics page and text from the screen rows. The tests start from the fixture's three maps, with
 * the view at 40N 75W and range 4. They change switches, tables or the view in the shared station,
 * then call a redraw function or mapKey and read the same station back. State carries over from
 * step to step inside a test, so later expectations build on earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/map_keys.h"
#include "map/plot.h"
#include "map/projection.h"
#include "platform/keyboard.h"

namespace zolt::testing {
namespace {

using platform::extendedKey;
namespace scan = platform::scan;

class MapScreenTest : public MapFixture {
  protected:
    // The position comes first because loadMapList with false picks a map for the view it finds.
    // The last key time is set back so that a test's first key doesn't count as following another
    // one closely.
    void SetUp() override {
        writeMapSet();
        view(40, 75, 4);
        loadMapList(s, false);
        s.tm.lastKeyTime = s.now() - 10;
    }
    // Screen position of a map point of the current slot.
    std::pair<int, int> mapPoint(int X, int Y) {
        // Map points are stored relative to the slot's origin, with Y growing downwards. At range
        // 4 a degree is 10000 / 4 = 2500 pixels high, so with a slotScale of 3000 a Y of 300 lies
        // 300 * 2500 / 3000 = 250 pixels below the origin. X also takes xFactor, which holds the
        // horizontal correction. The result is valid only for the slot drawn last.
        const MapSlot& m = s.map.slots[s.map.currentSlot];
        double f = s.map.mapScale / m.slotScale;
        return {static_cast<int>(std::lround(X * f * s.map.xFactor + lonToX(s, m.slotOriginLong))),
                static_cast<int>(std::lround(Y * f + latToY(s, m.slotOriginLat)))};
    }
};

TEST_F(MapScreenTest, VectorsFollowFeatureSwitches) {
    // A record with x 0 starts a new polyline and carries its colour in the third number: here 12,
    // 3 and 8, one horizontal line each.
    writeMap("COUNTY.MAP", 40.1, 75.1, 3000,
             "0,0,12\n100,100\n300,100\n0,0,3\n100,200\n300,200\n"
             "0,0,8\n100,300\n300,300\n");
    // SetUp has already loaded the county map, and a resident map is not read from disk again.
    // Emptying the slots makes selectMap read the file just rewritten.
    s.map.slots = {};
    s.map.nextSlot = 0;
    selectMap(s);
    auto [rx, ry] = mapPoint(200, 100);
    auto [wx, wy] = mapPoint(200, 200);
    EXPECT_EQ(s.gfx().point(rx, ry), 12);
    EXPECT_EQ(s.gfx().point(wx, wy), 3);
    auto [ax, ay] = mapPoint(100, 100);
    auto [bx, by] = mapPoint(100, 200);
    EXPECT_EQ(s.gfx().point((ax + bx) / 2, (ay + by) / 2), 0);  // no line across polylines
    int dots = 0;
    auto [dx, dy] = mapPoint(100, 300);
    for (int i = 0; i < 32; ++i) dots += s.gfx().point(dx + i, dy) == 8;
    EXPECT_EQ(dots, 16);  // colour 8 is dotted

    // Both switches change together: roads vanish, while colour 3 stays as it is under dimColors,
    // since only the bright colours are lowered. The road shows its dimmed colour once it is
    // switched on again, 12 - 8 = 4.
    s.map.showRoads = false;
    s.map.dimColors = true;
    redrawMap(s);
    EXPECT_EQ(s.gfx().point(rx, ry), 0);
    EXPECT_EQ(s.gfx().point(wx, wy), 3);
    EXPECT_NE(t.row(1).find(" Features OFF = R "), std::string::npos);

    s.map.showRoads = true;
    redrawMap(s);
    EXPECT_EQ(s.gfx().point(rx, ry), 4);  // dimmed eight lower
    s.map.showMap = false;
    redrawMap(s);
    EXPECT_EQ(s.gfx().point(wx, wy), 0);
    EXPECT_NE(t.row(1).find(" Features OFF = A "), std::string::npos);
}

TEST_F(MapScreenTest, RedrawShowsItsBannersAndStations) {
    // A default PositSpec lies at 40N 75W, the centre of this view, so its symbol lands on pixel
    // 320, 175.
    addPosit(positLine(PositSpec{}));
    s.tab.trackCount = 51;
    redrawMap(s);
    EXPECT_EQ(s.op.currentScreen, "MAP");
    EXPECT_NE(t.row(25).find("|<-- 4 Statute Mi -->"), std::string::npos);
    // Screen rows are numbered from 1 but string positions from 0, so [39] is column 40, the
    // character cell that ends just before pixel 320.
    EXPECT_EQ(t.row(25)[39], '|');
    EXPECT_NE(t.row(25).find("Track Memory is 25% full."), std::string::npos);
    EXPECT_NE(t.row(1).find(" Rng   4 Miles"), std::string::npos);
    EXPECT_NE(t.row(2).find(" Lat  40 00.00N"), std::string::npos);
    EXPECT_NE(t.row(3).find(" Lon 075 00.00W"), std::string::npos);
    EXPECT_EQ(s.gfx().point(320, 349), 14);  // the scale bar
    EXPECT_EQ(s.gfx().point(324, 175), 14);  // the cursor circle
    EXPECT_EQ(s.gfx().point(320, 175), 15);  // the station at the centre
    // The count rises with each draw of the slot: once while SetUp loaded the list and once in
    // redrawMap.
    EXPECT_EQ(s.map.slots[s.map.currentSlot].slotUse, 2);

    s.map.showAll = false;
    s.map.symbolFilter = "L";
    redrawMap(s);
    EXPECT_NE(t.row(1).find("ONLY LATEST  (within 2 hrs)"), std::string::npos);
}

TEST_F(MapScreenTest, CatalogueMarksAndBorders) {
    // At range 16 the plus sign is looked for three pixels right of the centre, on its arm,
    // because the county map is centred on the view itself.
    view(40, 75, 16);
    selectMap(s);
    // The county (16) gets a yellow plus, the state (256) none.
    EXPECT_EQ(s.gfx().point(323, 175), 14);
    showMapBorders(s, false);
    EXPECT_NE(t.row(24).find("Showing BORDERS of all MAPS"), std::string::npos);
    EXPECT_NE(t.row(25).find("Use F3 to see smaller maps"), std::string::npos);
    // The county box: half-height 16 * 625 / 60 pixels, in white (range up to 8 is white,
    // above 8 light blue).
    int hh = static_cast<int>(std::lround(16 * 625 / 60.0));
    // hh is 166.67 rounded to 167, which puts the top edge on row 8, still on the screen. Range 16
    // is above 8, hence light blue.
    EXPECT_EQ(s.gfx().point(320, 175 - hh), 9);
    showMapBorders(s, true);
    // This pixel is 20 left of the centre and 75 above it, well inside the county box. It is lit
    // only when the second argument asks for filled boxes.
    EXPECT_EQ(s.gfx().point(300, 100), 9);  // filled in the hierarchy
    // An ordinary redraw leaves borders mode, so the flag and the banner on row 24 must both be
    // gone.
    drawMapWithAll(s, false);
    EXPECT_FALSE(s.map.bordersMode);
    EXPECT_EQ(t.row(24).find("Showing BORDERS"), std::string::npos);
}

TEST_F(MapScreenTest, ZoomKeysKeepTheRangeAPowerOfTwoWithinLimits) {
    // PgUp and PgDn change the range by a factor of 2, with Ctrl by a factor of 8. The range stops
    // at 0.125 and 8192, and Home leaves it alone.
    const struct {
        float range;
        int key;
        float expected;
    } cases[] = {{4, scan::PgUp, 8},           {4, scan::PgDn, 2},      {8192, scan::PgUp, 8192},
                 {0.125f, scan::PgDn, 0.125f}, {4, scan::CtrlPgUp, 32}, {4, scan::CtrlPgDn, 0.5f},
                 {1, scan::CtrlPgDn, 0.125f},  {4, scan::Home, 4}};
    for (const auto& c : cases) {
        view(40, 75, c.range);
        // The cursor is moved off the centre before each key, so recentring can be seen even where
        // the range is already at its limit.
        s.op.cursorLat = 40.01f;
        EXPECT_TRUE(mapKey(s, extendedKey(c.key)));
        EXPECT_FLOAT_EQ(s.op.viewRange, c.expected) << c.key;
        EXPECT_FLOAT_EQ(s.op.centerLat, 40.01f);  // recentred on the cursor
    }
}

TEST_F(MapScreenTest, CursorKeysMoveByPixels) {
    // An arrow key moves five pixels, converted to degrees: at range 4 that is 5 / 2500 = 0.002.
    // The same number of degrees is used for longitude, which grows to the west, so Left adds to
    // it.
    double step = 5 / s.op.pixPerDeg;
    mapKey(s, extendedKey(scan::Up));
    EXPECT_NEAR(s.op.cursorLat, 40 + step, 1e-5);
    mapKey(s, extendedKey(scan::Left));
    EXPECT_NEAR(s.op.cursorLon, 75 + step, 1e-5);
    // The digits 6 and 2 move right and down by four arrow steps. They start from where the arrows
    // left the cursor, so the net shift is three steps past the centre.
    mapKey(s, "6");
    EXPECT_NEAR(s.op.cursorLon, 75 + step - 4 * step, 1e-5);
    mapKey(s, "2");
    EXPECT_NEAR(s.op.cursorLat, 40 - 3 * step, 1e-5);
    // Escape puts the cursor back on the centre latitude, undoing the moves. A key the map doesn't
    // know returns false, which leaves it to the caller.
    mapKey(s, "\x1b");
    EXPECT_FLOAT_EQ(s.op.cursorLat, 40);
    EXPECT_FALSE(mapKey(s, "Z"));
}

TEST_F(MapScreenTest, SavedAndHomeViews) {
    // The key counts as handled even when the saved view is empty; only the view stays unchanged.
    EXPECT_TRUE(mapKey(s, "5"));
    EXPECT_FLOAT_EQ(s.op.viewRange, 4);  // nothing saved under 5: nothing happens
    // saveView reads its digit from the keyboard, so the key is queued first. A 4 stores nothing,
    // while 5 is accepted.
    t.key("4");
    saveView(s);
    EXPECT_EQ(s.cfg.savedViews[4].lat, 0);
    t.key("5");
    saveView(s);
    EXPECT_FLOAT_EQ(s.cfg.savedViews[5].range, 4);
    view(0, 0, 8192);
    mapKey(s, "5");
    EXPECT_FLOAT_EQ(s.op.centerLat, 40);
    EXPECT_FLOAT_EQ(s.op.viewRange, 4);
    mapKey(s, "1");  // the map list's default view
    EXPECT_FLOAT_EQ(s.op.centerLat, 39.5f);
    // The list asks for a default range of 100, which is lowered to the power of two below it.
    // SetUp loaded the list without moving to this view, yet it was kept under 1.
    EXPECT_FLOAT_EQ(s.op.viewRange, 64);
    s.cfg.homeLat = 40.2f;
    s.cfg.homeLon = 75.2f;
    s.cfg.homeRange = 8;
    mapKey(s, extendedKey(scan::End));
    EXPECT_FLOAT_EQ(s.op.centerLat, 40.2f);
    EXPECT_FLOAT_EQ(s.op.viewRange, 8);
}

TEST_F(MapScreenTest, AllStationsViewFitsEveryStation) {
    PositSpec a, b, far;
    a.lat = 39;
    a.lon = 76;
    b.lat = 41;
    b.lon = 77;
    far.lat = 10;  // outside the area considered
    far.lon = 5;
    addPosit(positLine(a));
    addPosit(positLine(b));
    addPosit(positLine(far));
    mapKey(s, extendedKey(scan::F9));
    // The centre is the middle of the extremes of the two near stations: (39 + 41) / 2 and (76 +
    // 77) / 2. The far one would pull both values away if it were counted.
    EXPECT_NEAR(s.op.centerLat, 40, 1e-4);
    EXPECT_NEAR(s.op.centerLon, 76.5, 1e-4);
    // Half the latitude span is 1 degree, or 60 miles. The wider of the two directions has to
    // decide the range, or a station would fall off the screen.
    EXPECT_FLOAT_EQ(s.op.viewRange, 64);  // 1 + 60 x 1 = 61 -> 2^(5 + 1)

    s.tab.positCount = 0;
    mapAllStations(s);  // no station: the view stays
    EXPECT_FLOAT_EQ(s.op.viewRange, 64);
}

TEST_F(MapScreenTest, HookPanelHooksAndUnhooks) {
    PositSpec p;
    p.call = "KB3XYZ";
    // 0.001 degree is 2.5 pixels at range 4, so the station is close enough to the cursor at the
    // centre to be found.
    p.lat = 40.001;
    addPosit(positLine(p));
    s.tab.latestCount = 1;
    // LatestList and HeaderList share their index, so entry 1 of both belongs to the same call.
    // The lines are padded because the tables hold fixed-width text.
    s.tab.LatestList[1] = padTo("KB3XYZ    201200 >status text", 120);
    s.tab.HeaderList[1] = padTo("KB3XYZ>APZ001,WIDE2-1*:", 80);
    // HeardLog is indexed by hour first, then by station. The panel starts with the highest hour,
    // so 12 stands before 7.
    s.tab.hourCount = 2;
    s.tab.HeardLog[1][1] = 7;
    s.tab.HeardLog[2][1] = 12;

    hookAtCursor(s);
    EXPECT_EQ(s.op.hookedIndex, 1);
    EXPECT_EQ(t.row(22).substr(0, 7), "Hooked ");
    EXPECT_NE(t.row(22).find("KB3XYZ>APZ001,WIDE2-1*:"), std::string::npos);
    EXPECT_NE(t.row(22).find(" Heard: 12  7 "), std::string::npos);
    EXPECT_EQ(t.row(23).substr(0, 5), "Pos:@");
    EXPECT_EQ(t.row(24).substr(0, 11), "Bcn:>status");
    EXPECT_NE(t.row(25).find("ENTER to UNHOOK"), std::string::npos);
    EXPECT_NEAR(s.op.cursorLat, 40.001, 1e-4);

    // Zooming in on the hooked station keeps it hooked.
    mapKey(s, extendedKey(scan::PgDn));
    EXPECT_EQ(s.op.hookedIndex, 1);
    EXPECT_EQ(t.row(22).substr(0, 7), "Hooked ");

    // Calling it again on the hooked station releases it: the index returns to -1, the panel shows
    // the cursor position and row 25 is blanked.
    hookAtCursor(s);
    EXPECT_EQ(s.op.hookedIndex, -1);
    EXPECT_EQ(t.row(22).substr(0, 7), "Cursr@ ");
    EXPECT_EQ(t.row(25), std::string(80, ' '));

    s.op.cursorLat = 41;
    hookAtCursor(s);
    EXPECT_EQ(t.row(22).substr(0, 16), "Nothing found...");
    EXPECT_EQ(s.op.hookedIndex, -1);
}

TEST_F(MapScreenTest, RangeRingsAndCursorBearing) {
    view(40, 75, 64);
    selectMap(s);
    s.op.cursorLat = 40.5f;
    s.op.cursorLon = 75;
    drawRangeRings(s);
    EXPECT_NE(t.row(4).find(" B/R 000 36mi"), std::string::npos);
    // At range 64 the ring's radius, measured across, is 10000 / 51 = 196 pixels, so its right
    // edge is expected at column 516.
    int r = static_cast<int>(std::lround(10000 / 51.0));
    EXPECT_EQ(s.gfx().point(320 + r, 175), 7);
    s.op.cursorLat = 40;
    // West longitude is positive, so 76 lies to the left of 75 and the bearing from 40N 75W is
    // 270, not 090.
    s.op.cursorLon = 76;  // due west
    drawRangeRings(s);
    EXPECT_NE(t.row(4).find(" B/R 270 "), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
