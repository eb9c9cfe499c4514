// The map set shipped in data/ loads and draws; with ZOLT_SCREENSHOT_DIR set the views are
// also saved as PNG files there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "map/map_fixture.h"
#include "map/plot.h"
#include "platform/graphics.h"
#include "symbols/symbols.h"

namespace zolt::testing {
namespace {

namespace fs = std::filesystem;

class ShippedMapsTest : public MapFixture {
  protected:
    void SetUp() override {
        fs::path data = fs::path(ZOLT_SOURCE_DIR) / "data";
        if (!fs::exists(data / "MAPLIST.ZLT")) GTEST_SKIP() << "no shipped map set";
        fs::copy_file(data / "MAPLIST.ZLT", t.folder() / "MAPLIST.ZLT",
                      fs::copy_options::overwrite_existing);
        fs::copy(data / "MAPS", t.folder() / "MAPS",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    int inkCount() {
        int n = 0;
        for (auto p : s.gfx().pixels()) n += p != 0;
        return n;
    }
    void save(const std::string& name) {
        const char* dir = std::getenv("ZOLT_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        std::string why;
        EXPECT_TRUE(platform::savePng(s.gfx(), (fs::path(dir) / name).string(), why)) << why;
    }
};

TEST_F(ShippedMapsTest, ViewsChooseTheirMapsAndDrawThem) {
    view(38.98, 76.48, 16);
    loadMapList(s, true);
    EXPECT_GE(s.map.mapCount, 10);
    EXPECT_LE(s.map.mapCount, 148);  // more makes the station warn at every start
    fillStations(s, 30, 38.98, 76.48, 0.25);
    const struct {
        double lat, lon, range;
        const char* map;
        const char* png;
    } views[] = {
        {0, 0, 8192, "WORLD.MAP   ", "world.png"},
        {39, 96, 1024, "USA.MAP     ", "usa.png"},
        {30.27, 97.74, 64, "TX.MAP      ", "state.png"},
        // docs/screens has the home views from the station itself, with the demo's stations.
        {38.98, 76.48, 32, "ANN032", nullptr},
        {38.98, 76.48, 16, "ANN016", nullptr},
        {38.98, 76.48, 8, "ANN008", nullptr},
        {38.98, 76.48, 4, "ANN004", nullptr},
        {38.98, 76.48, 2, "ANN002", nullptr},
    };
    for (const auto& v : views) {
        view(v.lat, v.lon, v.range);
        selectMap(s);
        EXPECT_EQ(currentName().substr(0, std::strlen(v.map)), v.map);
        const MapSlot& slot = s.map.slots[s.map.currentSlot];
        EXPECT_GT(slot.slotPointCount, 100) << v.map;
        EXPECT_GT(inkCount(), 2000) << v.map;
        if (v.png) save(v.png);
    }
}

// Wherever the operator looks near home, at the ranges a station works at, the station's
// own choice is a map of the home area made for that range, up to the edges of the square
// each range's maps cover (east and west a little less, for the cosine of the latitude).
TEST_F(ShippedMapsTest, HomeViewsFindTheMapsMadeForTheirRange) {
    view(38.98, 76.48, 16);
    loadMapList(s, true);
    const struct {
        double range, miles;
    } levels[] = {{2, 5.4}, {4, 10.8}, {8, 10.8}, {16, 43.2}, {32, 86.4}};
    const double c = std::cos(38.98 * 3.14159265 / 180);
    for (const auto& l : levels) {
        char want[8];
        std::snprintf(want, sizeof want, "ANN%03d", static_cast<int>(l.range));
        for (double i : {-0.95, -0.5, 0.0, 0.33, 0.9})
            for (double j : {-0.9, -0.45, 0.0, 0.2, 0.9}) {
                view(38.98 + i * l.miles / 60, 76.48 + j * l.miles / (60 * c), l.range);
                selectMap(s);
                EXPECT_EQ(currentName().substr(0, 6), want) << l.range << " " << i << " " << j;
                EXPECT_GT(s.map.slots[s.map.currentSlot].slotPointCount, 50);
            }
        // Half the range, or less: still that level's maps or finer ones, never coarser.
        view(38.98 + 0.5 * l.miles / 60, 76.48, l.range / 2);
        selectMap(s);
        EXPECT_LE(std::stod(currentName().substr(3, 3)), l.range) << l.range;
    }
    // Beyond a square the maps of the next range that reaches so far take over.
    const struct {
        double north;
        const char* map;
    } beyond[] = {{8, "ANN004"}, {20, "ANN016"}, {60, "ANN032"}, {300, "PA.MAP"}};
    for (const auto& b : beyond) {
        view(38.98 + b.north / 60, 76.48, 2);
        selectMap(s);
        EXPECT_EQ(currentName().substr(0, 6), b.map) << b.north;
    }
}

TEST_F(ShippedMapsTest, SymbolChartScreenshot) {
    drawSymbolChart(s);
    save("symbols.png");
    EXPECT_GT(inkCount(), 3000);
}

}  // namespace
}  // namespace zolt::testing
