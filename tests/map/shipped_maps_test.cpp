// The map set shipped in data/ loads and draws; with ZOLT_SCREENSHOT_DIR set the views are
// also saved as PNG files there.
#include <gtest/gtest.h>

#include <cstdlib>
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
    fillStations(s, 30, 38.98, 76.48, 0.25);
    const struct {
        double lat, lon, range;
        const char* map;
        const char* png;
    } views[] = {
        {0, 0, 8192, "WORLD.MAP   ", "world.png"},
        {39, 96, 1024, "USA.MAP     ", "usa.png"},
        {38.82, 77.27, 64, "MD.MAP      ", "state.png"},
        {38.98, 76.48, 8, "ANNAP.MAP   ", "home.png"},
    };
    for (const auto& v : views) {
        view(v.lat, v.lon, v.range);
        selectMap(s);
        EXPECT_EQ(currentName(), v.map);
        const MapSlot& slot = s.map.slots[s.map.currentSlot];
        EXPECT_GT(slot.slotPointCount, 100) << v.map;
        EXPECT_GT(inkCount(), 2000) << v.map;
        save(v.png);
    }
}

TEST_F(ShippedMapsTest, SymbolChartScreenshot) {
    drawSymbolChart(s);
    save("symbols.png");
    EXPECT_GT(inkCount(), 3000);
}

}  // namespace
}  // namespace zolt::testing
