// The mouse as a second way to do what keys do: each mouse action is checked against the key
// action it stands for, on a twin station that gets the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "map/posit_lines.h"
#include "map/projection.h"
#include "platform/keyboard.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

using platform::MouseEvent;

class Mouse : public ::testing::Test {
  protected:
    TestStation mouse, keys;  // the same station twice: one gets the mouse, one the keys

    void SetUp() override {
        for (TestStation* t : {&mouse, &keys}) {
            Station& s = t->st();
            t->writeFile("MAPLIST.ZLT",
                         "40\n75\n16\n0\n* BEGIN *\nWORLD.MAP,0,0,16000,the world\n"
                         "COUNTY.MAP,40,75,64,a county\n");
            for (const char* name : {"WORLD.MAP", "COUNTY.MAP"})
                t->writeFile(std::string("MAPS/") + name,
                             "40\n75\n3000\n0\n0\n0\n0\nheader\n0,0,3\n10,10\n300,-200\n");
            s.tab.PositList[0] = positAt("N0ABC", 40.0, 75.0, '-');
            s.tab.LatestList[0] = padTo("N0ABC     201200 ZOLT on line.", 120);
            for (int i = 1; i <= 40; ++i) {
                s.tab.PositList[i] = positAt("KD9X" + std::to_string(i), 40 + i * 0.01,
                                             75 - i * 0.02, '>');
                s.tab.LatestList[i] =
                    padTo("KD9X" + std::to_string(i) + "      201200 >status", 120);
            }
            s.tab.positCount = s.tab.latestCount = 40;
            s.op.centerLat = s.op.cursorLat = 40;
            s.op.centerLon = s.op.cursorLon = 75;
            s.op.viewRange = 16;
            loadMapList(s, false);
        }
    }
    void event(MouseEvent::Kind kind, int x = 0, int y = 0) {
        mouse.io().keys().pushMouse({kind, x, y});
        keyboardStep(mouse.st());
    }
    void press(const std::string& name) {
        keys.key(name);
        keyboardStep(keys.st());
    }
    void both(const std::string& name) {
        press(name);
        mouse.key(name);
        keyboardStep(mouse.st());
    }
    // The screens the two stations show, text and pixels.
    void expectSameScreens() {
        EXPECT_EQ(mouse.screen(), keys.screen());
        EXPECT_TRUE(mouse.io().gfx().pixels() == keys.io().gfx().pixels());
        EXPECT_EQ(mouse.st().op.lastKey, keys.st().op.lastKey);
    }
    static std::pair<int, int> pixelOf(Station& s, double lat, double lon) {
        return {static_cast<int>(std::lround(lonToX(s, lon))),
                static_cast<int>(std::lround(latToY(s, lat)))};
    }
};

TEST_F(Mouse, WheelZoomsTheMapAsThePagingKeys) {
    event(MouseEvent::Kind::WheelUp);  // towards the map: the closer view
    press("PGDN");
    EXPECT_EQ(mouse.st().op.viewRange, 8);
    expectSameScreens();
    for (int i = 0; i < 3; ++i) {
        event(MouseEvent::Kind::WheelDown);
        press("PGUP");
    }
    EXPECT_EQ(mouse.st().op.viewRange, 64);
    expectSameScreens();
}

TEST_F(Mouse, ClickOnAStationHooksItAsEnterAtTheCursor) {
    Station& m = mouse.st();
    // Station 5 at 40.05 N 74.90 W; the click a few pixels off it, within Enter's reach.
    auto [x, y] = pixelOf(m, 40.05, 74.90);
    event(MouseEvent::Kind::Click, x + 2, y - 2);
    keys.st().op.cursorLat = 40.05f;
    keys.st().op.cursorLon = 74.90f;
    press("ENTER");
    EXPECT_EQ(m.op.hookedIndex, 5);
    EXPECT_EQ(mouse.row(22).substr(0, 13), "Hooked KD9X5 ");
    expectSameScreens();

    // Again on the hooked station: unhooked, as a second Enter does.
    event(MouseEvent::Kind::Click, x, y);
    press("ENTER");
    EXPECT_EQ(m.op.hookedIndex, -1);
    expectSameScreens();
}

TEST_F(Mouse, ClickBesideTheStationsOnlyMovesTheCursor) {
    Station& m = mouse.st();
    const std::string before = mouse.screen();
    const int x = 100, y = 250;  // south-west of every station
    event(MouseEvent::Kind::Click, x, y);
    EXPECT_NEAR(lonToX(m, m.op.cursorLon), x, 0.5);
    EXPECT_NEAR(latToY(m, m.op.cursorLat), y, 0.5);
    EXPECT_EQ(m.op.hookedIndex, -1);
    EXPECT_EQ(m.map.cursorX, x);
    EXPECT_EQ(m.map.cursorY, y);
    // The read-out follows the cursor; no "Nothing found..." as Enter there would print:
    // the rest of the text stays as it was.
    EXPECT_EQ(mouse.row(2).substr(0, 15), " Lat  39 52.80N");
    EXPECT_EQ(mouse.row(3).substr(0, 15), " Lon 075 20.10W");
    const std::string after = mouse.screen();
    EXPECT_EQ(after.substr(0, 81), before.substr(0, 81));
    EXPECT_EQ(after.substr(3 * 81), before.substr(3 * 81));
    EXPECT_EQ(m.op.centerLat, 40);
    EXPECT_EQ(m.op.viewRange, 16);
}

TEST_F(Mouse, ClickOnAListLinePicksItAsTheCursorKeys) {
    both("P");
    const double row = 14 * mouse.st().op.aspectY;
    // Row 9 is the fourth line: four Down keys from the cursor's start above the list.
    event(MouseEvent::Kind::Click, 300, static_cast<int>(8 * row + 3));
    for (int i = 0; i < 4; ++i) press("DOWN");
    EXPECT_EQ(listCursorIndex(mouse.st(), mouse.st().screens.posits.first), 3);
    expectSameScreens();
    // Back up to row 6 (the first line).
    event(MouseEvent::Kind::Click, 20, static_cast<int>(5 * row));
    for (int i = 0; i < 3; ++i) press("UP");
    expectSameScreens();
    // The header rows and the status rows pick nothing.
    const std::string last = keys.st().op.lastKey;
    for (int r : {1, 3, 5, 23, 25}) {
        event(MouseEvent::Kind::Click, 300, static_cast<int>((r - 1) * row + 2));
        EXPECT_EQ(mouse.st().op.lastKey, last) << "row " << r;
    }
    expectSameScreens();
    // Enter then hooks the picked line on both.
    both("ENTER");
    expectSameScreens();
}

TEST_F(Mouse, WheelTurnsTheListPages) {
    both("L");
    event(MouseEvent::Kind::WheelDown);  // towards the user: further down the list
    press("PGDN");
    EXPECT_EQ(mouse.st().screens.latest.first, 16);
    expectSameScreens();
    event(MouseEvent::Kind::WheelUp);
    press("PGUP");
    EXPECT_EQ(mouse.st().screens.latest.first, 0);
    expectSameScreens();
}

TEST_F(Mouse, AKeyGoesFirstAndAPromptTakesNoClick) {
    Station& m = mouse.st();
    // A key waiting is read before a click made after it.
    mouse.io().keys().pushMouse({MouseEvent::Kind::WheelUp, 0, 0});
    mouse.key("PGUP");
    keyboardStep(m);
    EXPECT_EQ(m.op.viewRange, 32);
    keyboardStep(m);
    EXPECT_EQ(m.op.viewRange, 16);

    // A menu waiting for its key lets the click wait: it closes on its own after 20 s.
    mouse.io().keys().pushMouse({MouseEvent::Kind::WheelUp, 0, 0});
    mouse.key("M");
    const double start = m.now();
    keyboardStep(m);
    EXPECT_GE(m.now() - start, 20);
    EXPECT_TRUE(mouse.io().keys().hasMouse());
    keyboardStep(m);
    EXPECT_EQ(m.op.viewRange, 8);
}

}  // namespace
}  // namespace zolt::testing
