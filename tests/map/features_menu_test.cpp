/*
 * Exercises the map feature switches in two ways: through the keyboard menu, with keys queued
 * before mapMenu runs and the banner read from row 1, and through direct toggleFeature calls with
 * a single key letter.
 */
#include "map/features_menu.h"

#include <gtest/gtest.h>

#include "app/menus.h"
#include "map/map_fixture.h"

namespace zolt::testing {
namespace {

class FeaturesMenuTest : public MapFixture {
  protected:
    void SetUp() override {
        writeMapSet();
        // The view is set before the list is loaded with false, which keeps this position instead
        // of moving to the list's default one.
        view(40, 75, 4);
        loadMapList(s, false);
    }
};

TEST_F(FeaturesMenuTest, EachKeyTogglesItsSwitchAndTheBannerFollows) {
    t.type("FR");  // MAP menu, Features, Roads
    mapMenu(s);
    EXPECT_FALSE(s.map.showRoads);
    EXPECT_NE(t.row(1).find(" Features OFF = R "), std::string::npos);
    t.type("FR");
    mapMenu(s);
    EXPECT_TRUE(s.map.showRoads);
    EXPECT_EQ(t.row(1).find("Features OFF"), std::string::npos);

    // Each switch is compared with its value just before the call, so the cases don't depend on
    // which features start switched on. R is absent because the typed keys above have covered it.
    struct Case {
        const char* key;
        bool MapState::*sw;
    } cases[] = {{"A", &MapState::showMap},      {"B", &MapState::showBorders},
                 {"C", &MapState::showCalls},    {"D", &MapState::dimColors},
                 {"H", &MapState::showHeadings}, {"L", &MapState::showLabels},
                 {"T", &MapState::tintOn},       {"W", &MapState::showWater}};
    for (const auto& c : cases) {
        bool before = s.map.*c.sw;
        EXPECT_TRUE(toggleFeature(s, c.key)) << c.key;
        EXPECT_NE(s.map.*c.sw, before) << c.key;
    }
    EXPECT_FALSE(toggleFeature(s, "Q"));
    EXPECT_FALSE(toggleFeature(s, ""));  // ENTER or a timeout changes nothing
}

}  // namespace
}  // namespace zolt::testing
