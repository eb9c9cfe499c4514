#include "map/area_hint.h"

#include <gtest/gtest.h>

#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/maplist.h"
#include "map/posit_lines.h"

namespace zolt::testing {
namespace {

class AreaHint : public MapFixture {
  protected:
    void SetUp() override {
        // The county map (range 16) is the most detailed; HOME.MAP (range 4) holds 2-mile
        // views around 41 N 76 W only.
        writeMapSet("HOME.MAP,41,76,4,a home area\n");
        writeMap("HOME.MAP", 41, 76, 3000);
        view(40, 75, 16);
        loadMapList(s, false);
        s.tab.PositList[0] = positAt("N0ABC", 40.0, 75.0, '-');
    }
    void moveOwn(double lat, double lon) { s.tab.PositList[0] = positAt("N0ABC", lat, lon, '-'); }
    bool shown() { return t.row(25).find("zolt-maps") != std::string::npos; }
};

TEST_F(AreaHint, DetailedMapsAreThoseForTwoMileViews) {
    EXPECT_FALSE(detailedMapCovers(s, 40, 75));   // only the county map holds it
    EXPECT_TRUE(detailedMapCovers(s, 41, 76));    // the home map
    EXPECT_FALSE(detailedMapCovers(s, 41.1, 76)); // 6 miles off: past 4 - 2
    EXPECT_EQ(areaMapsCommand(47.6, 122.3), "zolt-maps --home 47.6000,-122.3000");
    EXPECT_EQ(areaMapsCommand(-33.9, -18.4), "zolt-maps --home -33.9000,18.4000");
}

TEST_F(AreaHint, ANewUsersPositionWithoutDetailedMapsGetsTheCommandOnce) {
    s.op.newUser = true;
    offerAreaMaps(s);
    ASSERT_TRUE(shown()) << t.row(25);
    EXPECT_EQ(t.row(25), padTo(" No detailed maps here; to make them run:  zolt-maps --home "
                               "40.0000,-75.0000",
                               80));
    // Once: a later position elsewhere without maps says nothing more.
    s.gfx().printAt(25, 1, std::string(80, ' '));
    moveOwn(39, 74);
    offerAreaMaps(s);
    EXPECT_FALSE(shown());
}

TEST_F(AreaHint, APositionSetLaterCountsTheOneAtStartDoesNot) {
    struct Case {
        const char* name;
        double lat, lon;  // the own position set after the start (0, 0: none)
        bool onMap;
        bool hint;
    };
    const Case cases[] = {
        {"nothing set: the configured position is not news", 0, 0, true, false},
        {"set where only the county map holds it", 40.01, 75.01, true, true},
        {"set inside the home maps", 41, 76, true, false},
        {"set while a list is shown: waits for the map", 40.01, 75.01, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.map.areaHintLooked = s.map.areaHintShown = false;
        s.map.areaHintSeen.clear();
        moveOwn(40, 75);
        s.gfx().printAt(25, 1, std::string(80, ' '));
        s.op.currentScreen = "MAP";
        offerAreaMaps(s);  // the first look, at the start
        EXPECT_FALSE(shown());
        if (c.lat != 0) moveOwn(c.lat, c.lon);
        s.op.currentScreen = c.onMap ? "MAP" : "LSL";
        offerAreaMaps(s);
        if (!c.onMap) {
            EXPECT_FALSE(shown());
            s.op.currentScreen = "MAP";
            offerAreaMaps(s);
        }
        EXPECT_EQ(shown(), c.hint) << t.row(25);
    }
}

}  // namespace
}  // namespace zolt::testing
