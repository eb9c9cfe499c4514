/*
 * Drives the setup and controls menus with typed keys and checks the settings and switches they
 * leave behind. Simple choices are rows of a table: runCases gives each row a new station,
 * prepares it, queues the keys, runs the menu once and hands the station to the row's check. Tests
 * that need two menu runs on one station, a look at the screen, a map or a saved file do these
 * steps themselves. In either form the input has to be in place before the menu is called, because
 * the menu takes it while it runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "forms/text.h"
#include "map/map_fixture.h"
#include "platform/script.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

// One row: before may be null when a new station will do, but check is called without a test and
// must be set.
struct MenuCase {
    const char* keys;  // the menu key, then whatever the choice asks for
    std::function<void(Station&)> before;
    std::function<void(const Station&)> check;
};

// A station per row keeps a setting changed by one choice from reaching the next, so rows can be
// added or moved freely.
void runCases(void (*menu)(Station&), const std::vector<MenuCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        testing::TestStation t;
        if (c.before) c.before(t.st());
        t.type(c.keys);
        menu(t.st());
        // The menu must have used up its input. A key left over means that it returned early or
        // asked for less than the row supplies.
        EXPECT_FALSE(t.io().keys().hasKey());
        c.check(t.st());
    }
}

// B flips its setting, in either case of the letter. The magnetic variation goes down to the next
// whole number: 7.9 becomes 7 and -10.5 becomes -11, where cutting off the fraction would give
// -10. An empty answer to Z leaves a new station at -5.
TEST(SetupMenu, ChoicesChangeTheirSettings) {
    runCases(setupMenu,
             {
                 {"B", nullptr, [](const Station& s) { EXPECT_TRUE(s.cfg.quiet); }},
                 {"b", [](Station& s) { s.cfg.quiet = true; },
                  [](const Station& s) { EXPECT_FALSE(s.cfg.quiet); }},
                 {"V", nullptr, [](const Station& s) { EXPECT_TRUE(s.cfg.screenSaverOn); }},
                 {"Z-8\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, -8); }},
                 {"Z\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, -5); }},
                 {"M-10.5\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.magVar, -11); }},
                 {"M7.9\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.magVar, 7); }},
                 {"Q", nullptr,
                  [](const Station& s) { EXPECT_FALSE(s.cfg.quiet || s.cfg.screenSaverOn); }},
             });
}

TEST(SetupMenu, MagVarExplainsWhatItCorrects) {
    testing::TestStation t;
    auto script = std::make_unique<platform::Script>();
    // The explanation is on the screen only while the menu runs, so a script has to dump it from
    // inside; the wait comes between the answer and the dump.
    script->loadText("type M-3\nkey ENTER\nwait 1\ntextdump " +
                     (t.folder() / "screen.txt").string() + "\n");
    t.io().setScript(std::move(script));
    setupMenu(t.st());
    EXPECT_NE(
        t.readFile("screen.txt")
            .find("MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All ZOLT is TRUE!"),
        std::string::npos);
}

// GD flips its setting, while GK is run with the output already on and must leave it on. GH turns
// on both hspOn and spmOn, GS spmOn alone.
TEST(SetupMenu, GpsOptions) {
    runCases(setupMenu,
             {
                 {"GD", nullptr, [](const Station& s) { EXPECT_TRUE(s.cfg.dgpsOn); }},
                 {"GD", [](Station& s) { s.cfg.dgpsOn = true; },
                  [](const Station& s) { EXPECT_FALSE(s.cfg.dgpsOn); }},
                 {"GI", nullptr, [](const Station& s) { EXPECT_TRUE(s.cfg.infoGga); }},
                 {"GK", [](Station& s) { s.cfg.streetsOut = true; },
                  [](const Station& s) { EXPECT_TRUE(s.cfg.streetsOut); }},
                 {"GT", nullptr, [](const Station& s) { EXPECT_TRUE(s.sw.timeSyncPending); }},
                 {"GH", nullptr, [](const Station& s) { EXPECT_TRUE(s.cfg.hspOn && s.cfg.spmOn); }},
                 {"GS", nullptr,
                  [](const Station& s) {
                      EXPECT_TRUE(s.cfg.spmOn);
                      EXPECT_FALSE(s.cfg.hspOn);
                  }},
                 {"GN",
                  [](Station& s) {
                      // Everything starts switched on, so that the check can tell what GN turns
                      // off from what it leaves.
                      s.cfg.hspOn = s.cfg.spmOn = s.cfg.gpsOn = true;
                      s.cfg.streetsOut = s.cfg.dgpsOn = true;
                  },
                  [](const Station& s) {
                      EXPECT_FALSE(s.cfg.hspOn || s.cfg.spmOn || s.cfg.gpsOn);
                      // No-GPS leaves the street-map output and the DGPS relay alone.
                      EXPECT_TRUE(s.cfg.streetsOut && s.cfg.dgpsOn);
                  }},
             });
}

// Rows without a before step rely on the switches of a new station: G, R, U and X are expected to
// turn theirs off, P to turn its one on.
TEST(ControlsMenu, ChoicesChangeTheirSwitches) {
    runCases(controlsMenu,
             {
                 {"G", nullptr, [](const Station& s) { EXPECT_FALSE(s.sw.logOn); }},
                 {"P", nullptr, [](const Station& s) { EXPECT_TRUE(s.sw.fineFilter); }},
                 {"R", nullptr, [](const Station& s) { EXPECT_FALSE(s.sw.deadReckoning); }},
                 {"U", nullptr, [](const Station& s) { EXPECT_FALSE(s.sw.uplinksOn); }},
                 {"X", nullptr, [](const Station& s) { EXPECT_FALSE(s.sw.xmitEnabled); }},
                 {"O", [](Station& s) { s.cfg.dxMode = true; },
                  [](const Station& s) { EXPECT_FALSE(s.cfg.bcnsMode || s.cfg.dxMode); }},
                 {"B", [](Station& s) { s.cfg.dxMode = true, s.cfg.bcnsMode = false; },
                  [](const Station& s) {
                      // The two modes exclude each other: B sets one and clears the other, while
                      // O, in the row above, clears both.
                      EXPECT_TRUE(s.cfg.bcnsMode);
                      EXPECT_FALSE(s.cfg.dxMode);
                  }},
                 {"H", nullptr,
                  [](const Station& s) {
                      // Changing the band also changes the path, but only a standard one: H puts
                      // NONE on a new station and keeps WIDE2-2 where that was set.
                      EXPECT_TRUE(s.cfg.hfBand);
                      EXPECT_EQ(s.cfg.unprotoPath, "NONE");
                  }},
                 {"H", [](Station& s) { s.cfg.unprotoPath = "WIDE2-2"; },
                  [](const Station& s) { EXPECT_EQ(s.cfg.unprotoPath, "WIDE2-2"); }},
                 {"V", [](Station& s) { s.cfg.hfBand = true, s.cfg.unprotoPath = "NONE"; },
                  [](const Station& s) {
                      // The way back from HF: the path NONE is replaced by RELAY.
                      EXPECT_FALSE(s.cfg.hfBand);
                      EXPECT_EQ(s.cfg.unprotoPath, "RELAY");
                  }},
                 {"WE", nullptr, [](const Station& s) { EXPECT_TRUE(s.sw.cwEnabled); }},
                 {"WD", [](Station& s) { s.sw.cwEnabled = true; },
                  [](const Station& s) { EXPECT_FALSE(s.sw.cwEnabled); }},
                 {"WS22\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.cwSpeed, 22); }},
                 {"WS\r", nullptr, [](const Station& s) { EXPECT_EQ(s.cfg.cwSpeed, 15); }},
                 // The frequency announcement belongs to DX cluster mode only.
                 {"WF", nullptr, [](const Station& s) { EXPECT_FALSE(s.cfg.cwFreqDx); }},
                 {"WF", [](Station& s) { s.cfg.dxMode = true; },
                  [](const Station& s) { EXPECT_TRUE(s.cfg.cwFreqDx); }},
             });
}

TEST(ControlsMenu, FadeOffComesBackOnItsOwnAnHourLater) {
    testing::TestStation t;
    // Time moves on before the key is pressed, so the stored time has to be that of the key press
    // and not of the station's start.
    t.clock().advance(100);
    t.type("F");
    controlsMenu(t.st());
    EXPECT_FALSE(t.st().sw.fadeOn);
    EXPECT_DOUBLE_EQ(t.st().tm.fadeOffTime, t.st().now());
    // A second F turns fading on again at once, without waiting for the time.
    t.type("F");
    controlsMenu(t.st());
    EXPECT_TRUE(t.st().sw.fadeOn);
}

// Entering and leaving the mode are view changes: the map for the new view is drawn.
class DxModeMap : public testing::MapFixture {
  protected:
    // The maps must exist and be listed before a test changes the view, since the map for a view
    // is chosen from that list.
    void SetUp() override {
        writeMapSet();
        loadMapList(s, false);
    }
};

// Only the home settings are filled in, not the view, so the centre and range found after the
// second D must come from them. CW follows the mode, on with it and off again.
TEST_F(DxModeMap, DxModeShowsTheWorldAndReturnsHome) {
    s.cfg.homeLat = 38.98f, s.cfg.homeLon = 76.48f, s.cfg.homeRange = 64;
    t.type("D");
    controlsMenu(s);
    EXPECT_TRUE(s.cfg.dxMode);
    EXPECT_FALSE(s.cfg.bcnsMode);
    EXPECT_TRUE(s.sw.cwEnabled);
    EXPECT_EQ(s.op.centerLat, 15);
    EXPECT_EQ(s.op.centerLon, 0);
    EXPECT_EQ(s.op.viewRange, 8192);
    t.type("d");
    controlsMenu(s);
    EXPECT_FALSE(s.cfg.dxMode);
    EXPECT_TRUE(s.cfg.bcnsMode);
    EXPECT_FALSE(s.sw.cwEnabled);
    EXPECT_FLOAT_EQ(s.op.centerLat, 38.98f);
    EXPECT_EQ(s.op.viewRange, 64);
}

TEST_F(DxModeMap, EachViewIsDrawnWithItsOwnMap) {
    s.cfg.homeLat = 40, s.cfg.homeLon = 75, s.cfg.homeRange = 8;
    view(40, 75, 8);
    selectMap(s);
    ASSERT_EQ(currentName(), "COUNTY.MAP  ");
    // D flips the mode, so the first round enters DX mode with the world map and the second
    // returns to the home view, whose range of 8 selects the county map.
    for (const char* want : {"WORLD.MAP", "COUNTY.MAP"}) {
        SCOPED_TRACE(want);
        t.type("D");
        controlsMenu(s);
        EXPECT_EQ(rtrim(currentName()), want);
        // The slot in use has to name the same map as the current one, and the redraw message too.
        EXPECT_EQ(rtrim(s.map.slots[s.map.currentSlot].slotMapName), want);
        EXPECT_EQ(rtrim(t.row(1).substr(53, 22)), " ReDrawing " + std::string(want));
    }
}

TEST(SetupMenu, SaveWritesTheConfiguration) {
    testing::TestStation t;
    t.st().tab.PositList[0] = "N3XYZ     201200 @201200/0000.00N/00000.00W/NewUser";
    t.type("S\r");
    setupMenu(t.st());
    std::string text = t.readFile("CFIG59d.ZLT");
    // The line is 51 characters and its CR the 52nd, so nothing is padded on before the line end.
    EXPECT_EQ(text.substr(0, 52), "N3XYZ     201200 @201200/0000.00N/00000.00W/NewUser\r");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60);
}

}  // namespace
}  // namespace zolt
