/*
 * Drives the menus and keys of a simulated station: keys are queued, keyboardStep handles them,
 * and the tests read the state, screen rows, tones and clock that result. A menu reads its second
 * key inside the same keyboardStep, so both keys must be queued before that call. With no second
 * key the menu waits on the program's clock until it gives up.
 */
#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "app/menus.h"
#include "forms/text.h"
#include "platform/program_exit.h"
#include "station/prompt.h"
#include "support/test_station.h"

namespace zolt {
namespace {

class Menus : public ::testing::Test {
  protected:
    Station& st() { return t.st(); }
    void press(const std::string& k) {
        t.key(k);
        keyboardStep(st());
    }
    testing::TestStation t;
};

TEST_F(Menus, MenuLeftAloneClosesAfterTwentySecondsAndDoesNothing) {
    double start = st().now();
    st().tab.latestCount = 3;
    press("F");  // FILE, then no key
    EXPECT_NEAR(st().now() - start, 20, 0.2);
    EXPECT_EQ(st().tab.latestCount, 3);
    EXPECT_EQ(st().op.lastKey, "");
    EXPECT_EQ(t.row(25), std::string(80, ' '));
}

TEST_F(Menus, PromptTextAndEnterReturnsEmpty) {
    t.key("ENTER");
    EXPECT_EQ(menuPrompt(st(), "PICK"), "");
    t.key("z");
    EXPECT_EQ(menuPrompt(st(), "PICK"), "Z");
    EXPECT_EQ(st().op.lastKey, "Z");
}

TEST_F(Menus, FileZeroMemClearsAndShowsLatest) {
    st().tab.latestCount = 2;
    st().tab.LatestList[1] = padTo("K1        201200 x", 120);
    st().tab.LatestList[2] = padTo("K2        201200 y", 120);
    t.key("F");
    t.key("z");
    keyboardStep(st());
    EXPECT_EQ(st().tab.latestCount, 0);
    EXPECT_EQ(st().op.currentScreen, "LSL");
}

TEST_F(Menus, SavedViews) {
    // These values are exact in a float, so the recalled view can be compared with EXPECT_EQ.
    st().op.centerLat = 40.5f;
    st().op.centerLon = 75.25f;
    st().op.viewRange = 64;
    t.key("4");  // not a view key: nothing stored
    saveMapView(st());
    for (int k : {3, 4, 5, 7, 9}) EXPECT_EQ(st().cfg.savedViews[k].lat, 0) << k;
    t.key("7");
    saveMapView(st());
    EXPECT_EQ(st().cfg.savedViews[7].range, 64);

    // The view is moved away first; otherwise a key that recalled nothing would pass as well.
    st().op.centerLat = 1;
    st().op.viewRange = 8;
    press("5");  // empty view
    EXPECT_EQ(st().op.centerLat, 1);
    press("7");
    EXPECT_EQ(st().op.centerLat, 40.5f);
    EXPECT_EQ(st().op.centerLon, 75.25f);
    EXPECT_EQ(st().op.viewRange, 64);
}

TEST_F(Menus, OperationsQuerySetsTheRepeats) {
    st().op.queryCountdown = 0;
    t.key("O");
    t.key("q");
    keyboardStep(st());
    EXPECT_EQ(st().op.queryCountdown, 2);
}

TEST_F(Menus, QuitResumesOnAnyKeyButQ) {
    // ENTER answers the quit question. As it is not Q, keyboardStep returns here instead of ending
    // the program with an exception.
    t.key("Q");
    t.key("ENTER");
    keyboardStep(st());
    EXPECT_EQ(rtrim(t.row(23)), "Enter next ZOLT command...");
    EXPECT_EQ(rtrim(t.row(12)), "ZOLT HAS RESUMED PROCESSING...");
    EXPECT_EQ(rtrim(t.row(10)), "");  // the quit text is gone
}

TEST_F(Menus, CursorKeysMoveByPixelsOfTheView) {
    // At 10 pixels per degree RIGHT takes off 5 pixels, 0.5 degree, and 4 adds 20 pixels, 2
    // degrees: -0.5 becomes 1.5. Longitude therefore grows to the left. In latitude 8 and UP add 2
    // and 0.5.
    st().op.pixPerDeg = 10;
    press("RIGHT");
    EXPECT_FLOAT_EQ(st().op.cursorLon, -0.5f);
    press("4");
    EXPECT_FLOAT_EQ(st().op.cursorLon, 1.5f);
    press("8");
    press("UP");
    EXPECT_FLOAT_EQ(st().op.cursorLat, 2.5f);
    press("ESC");
    EXPECT_FLOAT_EQ(st().op.cursorLat, st().op.centerLat);
}

TEST_F(Menus, NewBulletinNoticeRepeatsAtMostEveryTenSeconds) {
    st().traffic.newBulletin = true;
    press("Z");
    EXPECT_EQ(t.row(1).substr(17, 25), " NEW BULLETIN! CK B-PAGE ");
    size_t tones = t.speaker().tones.size();
    EXPECT_GE(tones, 3u);
    // The second press comes within ten seconds and adds no tone. After 11 more seconds the notice
    // sounds its three tones again, with newBulletin never set anew by the test.
    press("Z");
    EXPECT_EQ(t.speaker().tones.size(), tones);
    t.clock().advance(11);
    press("Z");
    EXPECT_EQ(t.speaker().tones.size(), tones + 3);
}

TEST_F(Menus, HookedStationIsReleasedOffTheMap) {
    st().op.currentScreen = "MAP";
    st().op.hookedIndex = 2;
    // Z alone must keep the hook; after H the index is -1, which stands for no hooked station.
    press("Z");
    EXPECT_EQ(st().op.hookedIndex, 2);
    press("H");
    EXPECT_EQ(st().op.hookedIndex, -1);
}

}  // namespace
}  // namespace zolt
