#include "lists/station_select.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/keyboard.h"
#include "app/main_loop.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "map/map_fixture.h"
#include "map/projection.h"
#include "sim/sim_device.h"
#include "tnc/positions.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

class Selection : public MapFixture {
  protected:
    void SetUp() override {
        writeMapSet();
        loadMapList(s, false);
        s.tab.PositList[0] = at("N0ABC", 40.0, 75.0, '-');
        s.tab.LatestList[0] = padTo("N0ABC     201200 ZOLT 6.0 on line.", 120);
    }
    static std::string at(const char* call, double lat, double lon, char symbol = '>') {
        return positAt(call, lat, lon, symbol);
    }
    void press(const std::string& k) {
        t.key(k);
        keyboardStep(s);
    }
    void mapView(double lat, double lon, double range) {
        view(lat, lon, range);
        selectMap(s);
    }
};

TEST_F(Selection, FollowingRecentresOneAxisAtATime) {
    struct Case {
        const char* name;
        double lat, lon;  // the station
        bool moved;
        double centerLat, centerLon;
    };
    // Range 16 at 40 N: longitude limit 16 / (75 cos 40) = 0.2785, latitude limit 0.1493.
    const double lonLimit = 16 / (75 * std::cos(40 * 3.14159265358979 / 180));
    const double latLimit = 0.7 * 16 / 75;
    const Case cases[] = {
        {"inside", 40.1, 75.2, false, 40, 75},
        {"past the east edge", 40.1, 74.7, true, 40.1, 74.7 - 0.8 * lonLimit},
        {"past the west edge", 39.9, 75.3, true, 39.9, 75.3 + 0.8 * lonLimit},
        {"past the north edge", 40.2, 75.1, true, 40.2 + 0.8 * latLimit, 75.1},
        {"past both: longitude first", 39.5, 74.0, true, 39.5, 74.0 - 0.8 * lonLimit},
        {"off the earth", 40.1, 1.79e101, false, 40, 75},
        {"not a number", std::nan(""), 75.1, false, 40, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mapView(40, 75, 16);
        EXPECT_EQ(followTracked(s, true, c.lat, c.lon), c.moved);
        EXPECT_NEAR(s.op.centerLat, c.centerLat, 1e-4);
        EXPECT_NEAR(s.op.centerLon, c.centerLon, 1e-4);
    }
    // Without the flag only the tracked entry, and only when it is the one just stored.
    mapView(40, 75, 16);
    s.op.trackedIndex = 3;
    s.op.positIndex = 2;
    EXPECT_FALSE(followTracked(s, false, 41, 76));
    s.op.positIndex = 3;
    EXPECT_TRUE(followTracked(s, false, 41, 76));
}

TEST_F(Selection, GotoKeyFindsTheTrackedOrTheOwnStation) {
    addPosit(at("KD9XYZ", 40.5, 75.5));
    press("P");
    press("G");  // none tracked: the own station, on a map of at most 32 miles
    EXPECT_EQ(s.op.currentScreen, "MAP");
    EXPECT_EQ(s.op.positIndex, 0);
    EXPECT_FLOAT_EQ(s.op.centerLat, 40);
    EXPECT_LE(s.op.viewRange, 32);
    EXPECT_EQ(t.row(22).substr(0, 12), "Cursr@ N0ABC");

    s.op.trackedIndex = 1;
    s.gfx().printAt(10, 10, "marker");
    press("G");  // on the map: the cursor goes there, the map is not redrawn
    EXPECT_NEAR(s.op.cursorLat, 40.5, 1e-4);
    EXPECT_NEAR(s.op.cursorLon, 75.5, 1e-4);
    EXPECT_FLOAT_EQ(s.op.centerLat, 40);
    EXPECT_EQ(t.row(10).substr(9, 6), "marker");
    EXPECT_EQ(t.row(22).substr(0, 13), "Cursr@ KD9XYZ");
}

TEST_F(Selection, PlusAndMinusStepRoundTheListAndWarnOffScreen) {
    addPosit(at("KD9XYZ", 40.01, 75.01));
    addPosit(at("N0FAR", 45, 80));
    mapView(40, 75, 16);
    press("-");  // from 0 down: the last entry
    EXPECT_EQ(s.screens.cycleIndex, 2);
    EXPECT_EQ(t.row(25).substr(0, 36), "**|  THIS STATION IS OFF SCREEN.  HI");
    EXPECT_EQ(s.op.hookedIndex, -1);  // shown, not hooked
    EXPECT_FLOAT_EQ(s.op.centerLat, 40);
    press("+");  // past the last: the own station
    EXPECT_EQ(s.screens.cycleIndex, 0);
    press("+");
    EXPECT_EQ(s.screens.cycleIndex, 1);
    EXPECT_EQ(t.row(22).substr(0, 13), "Cursr@ KD9XYZ");
    EXPECT_EQ(t.row(25), std::string(80, ' '));
}

TEST_F(Selection, LatestCommandsOnTheHookedLine) {
    s.tab.LatestList[1] = padTo("KD9XYZ    201200 Mobile", 120);
    s.tab.LatestList[2] = padTo("N0STAT    201200 Status only", 120);
    s.tab.latestCount = 2;
    addPosit(at("KD9XYZ", 40.01, 75.01));
    press("L");
    press("DOWN");  // from the heading onto the own line
    // D on the own line deletes nothing and blanks row 25.
    t.key("ENTER");
    press("D");
    EXPECT_EQ(s.tab.latestCount, 2);
    EXPECT_EQ(t.row(25), std::string(80, ' '));
    // S on a station without a position leaves the screen as it is.
    press("DOWN");
    press("DOWN");
    t.key("ENTER");
    press("S");
    EXPECT_EQ(s.op.currentScreen, "LSL");
    // C on it makes a template entry, hooked on the map to be placed with Insert.
    t.key("ENTER");
    press("C");
    EXPECT_EQ(s.op.currentScreen, "MAP");
    ASSERT_EQ(s.tab.positCount, 2);
    EXPECT_EQ(left(s.tab.PositList[2], 10), "N0STAT    ");
    EXPECT_EQ(s.op.hookedIndex, 2);
    EXPECT_EQ(t.row(22).substr(0, 13), "Hooked N0STAT");
    // C again, before the entry is placed: the same entry is shown, no second one is made.
    press("L");
    for (int i = 0; i < 3; ++i) press("DOWN");
    t.key("ENTER");
    press("C");
    EXPECT_EQ(s.op.currentScreen, "MAP");
    EXPECT_EQ(s.tab.positCount, 2);
    EXPECT_EQ(s.op.positIndex, 2);
    EXPECT_EQ(t.row(22).substr(0, 13), "Cursr@ N0STAT");
    // Below the last station Enter does nothing.
    press("L");
    for (int i = 0; i < 5; ++i) press("DOWN");
    t.key("ENTER");
    t.key("D");
    keyboardStep(s);
    EXPECT_EQ(s.io.keys().size(), 1u);  // the D was not taken by a hook menu
    EXPECT_EQ(s.tab.latestCount, 2);
}

TEST_F(Selection, TrackedStationStoredOffTheMapMovesTheMap) {
    addPosit(at("KD9XYZ", 40.01, 75.01));
    s.op.trackedIndex = 1;
    mapView(40, 75, 16);
    s.op.positIndex = 1;
    s.tnc.pendingPositLine = at("KD9XYZ", 40.02, 74.6);
    storePosition(s);
    const double lonLimit = 16 / (75 * std::cos(40 * 3.14159265358979 / 180));
    EXPECT_NEAR(s.op.centerLon, 74.6 - 0.8 * lonLimit, 1e-4);
    EXPECT_NEAR(s.op.centerLat, 40.02, 1e-4);
    // Another station far off does not.
    addPosit(at("N0FAR", 40.01, 75.01));
    s.op.positIndex = 2;
    s.tnc.pendingPositLine = at("N0FAR", 41, 77);
    storePosition(s);
    EXPECT_NEAR(s.op.centerLat, 40.02, 1e-4);
}

// A moving demo station, tracked on a small map, keeps the map following it as it drives out
// of the view again and again.
TEST_F(Selection, AutoTrackFollowsADemoStationAcrossTheMapEdge) {
    std::string why;
    auto port = tncsim::makeSimSerial(t.clock(), "", why);
    ASSERT_TRUE(port) << why;
    t.io().setCom(1, std::move(port));
    s.cfg.tncPresent = true;
    s.cfg.quiet = true;
    s.sw.xmitEnabled = false;
    s.cfg.myCall = "N0ABC    ";
    s.tab.PositList[0] = at("N0ABC", 38.98, 76.48, '-');
    refreshStamps(s);
    openPorts(s);
    writeMap("STATE.MAP", 39.5, 77, 60);
    t.writeFile("MAPLIST.ZLT",
                "39 default latitude\n76.5 default longitude\n16 default range\n0\n* BEGIN *\n"
                "WORLD.MAP,0,0,16000,the world\nSTATE.MAP,39,76.5,256,the bay\n");
    loadMapList(s, false);

    const std::string key = "KC3ZLA-9  ";  // the commuter on route 50, eastbound
    auto trackedLine = [&]() -> int {
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == key) return i;
        return -1;
    };
    double end = s.now() + 1800;
    while (trackedLine() < 0 && s.now() < end)
        if (!mainLoopPass(s)) s.io.idle(0.05);
    int i = trackedLine();
    ASSERT_GT(i, 0) << "the demo station never reported";
    PositFields f = decodePosit(s.tab.PositList[i]);
    s.op.trackedIndex = i;
    mapView(f.lat, f.lon, 2);

    int follows = 0;
    std::string last = s.tab.PositList[i];
    end = s.now() + 2400;
    while (s.now() < end && follows < 3) {
        float lat0 = s.op.centerLat, lon0 = s.op.centerLon;
        if (!mainLoopPass(s)) s.io.idle(0.05);
        i = s.op.trackedIndex;
        const std::string& line = s.tab.PositList[i];
        if (line == last) continue;
        last = line;
        PositFields p = decodePosit(line);
        double lonLimit = s.op.viewRange / (75 * s.map.cosLat);
        double latLimit = 0.7 * s.op.viewRange / 75;
        bool outside = std::fabs(lon0 - p.lon) > lonLimit || std::fabs(lat0 - p.lat) > latLimit;
        bool moved = s.op.centerLat != lat0 || s.op.centerLon != lon0;
        EXPECT_EQ(moved, outside) << rtrim(line);
        if (!moved) continue;
        ++follows;
        // The station is back on the map, 0.8 of the limit from the centre on one axis and
        // centred on the other; the map was drawn around it.
        double dLon = std::fabs(s.op.centerLon - p.lon), dLat = std::fabs(s.op.centerLat - p.lat);
        bool byLon = std::fabs(dLon - 0.8 * lonLimit) < 1e-4 && dLat < 1e-4;
        bool byLat = std::fabs(dLat - 0.8 * latLimit) < 1e-4 && dLon < 1e-4;
        EXPECT_TRUE(byLon || byLat) << dLon << " " << dLat;
        EXPECT_EQ(s.op.currentScreen, "MAP");
        EXPECT_NE(t.screen().find("KC3ZLA-9"), std::string::npos);
    }
    EXPECT_EQ(follows, 3);
}

}  // namespace
}  // namespace zolt::testing
