// A map or map list loaded again from bytes read before takes what was read of them then: it
// must be what a station that never saw those bytes reads, whatever changed in between.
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

// One of a few versions of a map list, each beginning with the one map that is there, the
// others too small to be chosen: starred and blank records, quoted names, more records than
// the catalogue holds.
std::string listVersion(int v) {
    std::string text = std::to_string(38 + v) + ".5\n-76\n" + std::to_string(16 << v) +
                       "\n0\nnotes\n* BEGIN *\nWORLD.MAP,0,0,16000\n";
    int records = v == 3 ? 170 : 4 + 9 * v;
    for (int i = 0; i < records; ++i) {
        if (i % 5 == v % 5) text += "*OLD" + std::to_string(i) + ".MAP,1,2,3\n";
        if (i % 7 == 0) text += "   \n";
        text += (i % 3 ? "\"M " : "M") + std::to_string(i) + (i % 3 ? "\"" : "") + ",3" +
                std::to_string(v) + "." + std::to_string(i) + ", -7" + std::to_string(i % 10) +
                " ,0." + std::to_string(i * 10 + v) + "\n";
    }
    return text;
}

TEST(MapReread, AMapListReadAgainIsTheListReadAfresh) {
    const std::string world = "0\n0\n1\n0\n0\n0\n0\nend\n0,0,12\n10,10\n20,30\n";
    TestStation hot;
    Station& s = hot.st();
    hot.writeFile("MAPS/WORLD.MAP", world);
    std::mt19937 rng(34);
    for (int step = 0; step < 40; ++step) {
        std::string list = listVersion(static_cast<int>(rng() % 5));
        hot.writeFile("MAPLIST.ZLT", list);
        loadMapList(s, true);

        TestStation cold;
        Station& c = cold.st();
        cold.writeFile("MAPS/WORLD.MAP", world);
        cold.writeFile("MAPLIST.ZLT", list);
        loadMapList(c, true);
        std::string at = "step " + std::to_string(step);
        ASSERT_EQ(s.map.mapCount, c.map.mapCount) << at;
        EXPECT_EQ(s.map.listLat, c.map.listLat) << at;
        EXPECT_EQ(s.map.listRange, c.map.listRange) << at;
        EXPECT_EQ(s.op.viewRange, c.op.viewRange) << at;
        for (int i = 0; i < kMapCatalogSize; ++i) {
            EXPECT_EQ(s.map.catalog[i].mapName, c.map.catalog[i].mapName) << at << " " << i;
            EXPECT_EQ(s.map.catalog[i].mapLat, c.map.catalog[i].mapLat) << at << " " << i;
            EXPECT_EQ(s.map.catalog[i].mapLong, c.map.catalog[i].mapLong) << at << " " << i;
            EXPECT_EQ(s.map.catalog[i].mapExtent, c.map.catalog[i].mapExtent) << at << " " << i;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zolt::testing
