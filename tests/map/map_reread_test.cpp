// A map loaded again from bytes read before takes what was read of them then: it must be the
// map a station that never saw those bytes reads, whatever changed in between.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "forms/text.h"
#include "map/maplist.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

// One of a few versions of a map file, so that the same bytes come back now and then; a
// version may have more points or labels than a slot holds, or lines running past 256 KB.
std::string mapVersion(int v) {
    std::string text = std::to_string(38 + v) + "\n-76\n" + std::to_string(100 * (v % 3)) +
                       "\n0\n0\n0\n0\nheader end\n0,0," + std::to_string(v % 16) + "\n";
    int points = v == 3 ? 1600 : 5 + 7 * v;
    for (int i = 1; i <= points; ++i)
        text += std::to_string(i * (v + 1)) + "," + std::to_string(-i * 3 + v) + "\n";
    text += "0,-1,0\n";
    int labels = v == 4 ? 120 : v;
    for (int i = 0; i < labels; ++i)
        text += (i % 2 ? "$/ETown" : "Place") + std::to_string(i) + ",38." + std::to_string(i) +
                ",-76." + std::to_string(v) + "," + std::to_string(16 << (i % 4)) + "\n";
    if (v == 5) text += std::string(300 * 1024, ' ') + "\n";
    return text;
}

void expectSameSlot(const MapSlot& a, const MapSlot& b, const std::string& step) {
    ASSERT_EQ(a.slotPointCount, b.slotPointCount) << step;
    ASSERT_EQ(a.slotLabelCount, b.slotLabelCount) << step;
    EXPECT_EQ(a.slotMapName, b.slotMapName) << step;
    EXPECT_EQ(a.slotOriginLat, b.slotOriginLat) << step;
    EXPECT_EQ(a.slotOriginLong, b.slotOriginLong) << step;
    EXPECT_EQ(a.slotScale, b.slotScale) << step;
    for (int i = 1; i <= a.slotPointCount; ++i) {
        ASSERT_EQ(a.points[i].x, b.points[i].x) << step << " point " << i;
        ASSERT_EQ(a.points[i].y, b.points[i].y) << step << " point " << i;
    }
    for (int i = 1; i <= a.slotLabelCount; ++i) {
        EXPECT_EQ(a.labels[i].name, b.labels[i].name) << step << " label " << i;
        EXPECT_EQ(a.labels[i].lat, b.labels[i].lat) << step << " label " << i;
        EXPECT_EQ(a.labels[i].maxRange, b.labels[i].maxRange) << step << " label " << i;
    }
}

TEST(MapReread, AMapReadAgainIsTheMapReadAfresh) {
    const char* names[] = {"ONE.MAP", "TWO.MAP", "THREE.MAP"};
    TestStation hot;
    Station& s = hot.st();
    std::string bytes[3];
    for (int k = 0; k < 3; ++k) {
        bytes[k] = mapVersion(k);
        hot.writeFile(std::string("MAPS/") + names[k], bytes[k]);
        s.map.catalog[k + 1].mapName = padTo(names[k], 12);
    }
    std::mt19937 rng(34);
    float aspect = s.op.aspectY;
    for (int step = 0; step < 120; ++step) {
        int k = static_cast<int>(rng() % 3);
        switch (rng() % 4) {
            case 0:  // the file edited, perhaps back to what it was
                bytes[k] = mapVersion(static_cast<int>(rng() % 6));
                hot.writeFile(std::string("MAPS/") + names[k], bytes[k]);
                break;
            case 1:  // another screen shape
                aspect = rng() % 2 ? 1.0f : 0.7291667f;
                break;
            default:
                break;
        }
        s.op.aspectY = aspect;
        loadMap(s, k + 1);

        TestStation cold;
        Station& c = cold.st();
        cold.writeFile(std::string("MAPS/") + names[k], bytes[k]);
        c.map.catalog[1].mapName = padTo(names[k], 12);
        c.op.aspectY = aspect;
        loadMap(c, 1);
        std::string at = "step " + std::to_string(step) + " " + names[k];
        expectSameSlot(s.map.slots[s.map.currentSlot], c.map.slots[c.map.currentSlot], at);
        EXPECT_EQ(hot.row(25), cold.row(25)) << at;
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zolt::testing
