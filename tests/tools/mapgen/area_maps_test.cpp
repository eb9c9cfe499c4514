/*
 * Checks how area map tiles are named, laid out and chosen. The view range written into a tile's
 * name ties the tests together: tileName puts it there, areaTileViewRange reads it back, and the
 * sweep over many views uses it to tell which level selectMapFor picked. tilesAround builds the
 * list for that sweep from levelTiles, with or without one tile broken up by splitTile, and
 * mapArea then tells whether the chosen tile reaches as far as the screen shows.
 */
#include "mapgen/area_maps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mapgen/map_list.h"

namespace mapgen {
namespace {

TEST(AreaMaps, TileNamesCarryTheCodeAndTheViewRange) {
    // The range takes three digits and the index two digits in base 36, so 12 is written 0C and 71
    // is written 1Z (1 x 36 + 35).
    EXPECT_EQ(tileName("ANN", 8, 12), "ANN0080C.MAP");
    EXPECT_EQ(tileName("S", 256, 0), "S25600.MAP");
    EXPECT_EQ(tileName("SEA", 2, 36 + 35), "SEA0021Z.MAP");
    const struct {
        const char* name;
        double range;
    } names[] = {{"ANN0080C.MAP", 8}, {"S25600.MAP", 256}, {"A1B01600.MAP", 16},
                 {"MD.MAP", 0},       {"USA.MAP", 0},      {"ANN008.MAP", 0},
                 {"ann0080c.MAP", 0}, {"ABCD00800.MAP", 0}};
    // A range of 0 stands for "not an area tile", so both functions must agree on each name.
    // ABCD00800 fails for its four-letter code, ann0080c for its lower case.
    for (const auto& n : names) {
        EXPECT_EQ(isAreaTileName(n.name), n.range > 0) << n.name;
        EXPECT_EQ(areaTileViewRange(n.name), n.range) << n.name;
    }
    EXPECT_TRUE(isAreaCode("SEA"));
    EXPECT_TRUE(isAreaCode("K9"));
    EXPECT_FALSE(isAreaCode("sea"));
    EXPECT_FALSE(isAreaCode("SEAT"));
    EXPECT_FALSE(isAreaCode(""));
    EXPECT_FALSE(isAreaCode("S/A"));
}

// The lists of the tiles of every level, as the area builder orders them.
MapList tilesAround(double lat, double lonW, bool splitCentre) {
    MapList list{lat, lonW, 16, {{"WORLD.MAP", 0, 0, 8192, ""}}};
    for (const auto& level : areaLevels()) {
        std::vector<AreaTile> tiles = levelTiles(lat, lonW, level);
        if (splitCentre) {
            // The middle tile split twice over, as a busy shore needs.
            const AreaTile mid = tiles[tiles.size() / 2];
            // mid has to be a copy, because after this erase a reference would no longer refer to
            // the middle tile. The sixteen parts replace it rather than join it, so the unsplit
            // tile cannot serve a view there.
            tiles.erase(tiles.begin() + static_cast<long>(tiles.size() / 2));
            for (const auto& quarter : splitTile(mid))
                for (const auto& sixteenth : splitTile(quarter)) tiles.push_back(sixteenth);
        }
        // The index starts again at 0 for each level; the range in the name keeps the levels
        // apart.
        int n = 0;
        for (auto& t : tiles)
            list.maps.push_back(
                {tileName("T", level.viewRange, n++), t.spec.lat, t.spec.lonW, t.spec.range, ""});
    }
    sortLargeToSmall(list.maps);
    return list;
}

// For views of each level's range anywhere in its square (east and west as many degrees as
// its miles make at the edge nearest the equator), edges and corners included, the
// station's choice is a tile of that level, and that tile keeps all the view shows.
TEST(AreaMaps, EveryViewOfALevelFindsATileHoldingAllItShows) {
    const struct {
        double lat, lonW;
    } homes[] = {{38.98, 76.48}, {47.6, 122.3}, {-33.87, -151.21}, {64.84, 147.72}, {0.5, 10}};
    for (const auto& h : homes) {
        for (bool split : {false, true}) {
            const MapList list = tilesAround(h.lat, h.lonW, split);
            for (const auto& level : areaLevels()) {
                // Slightly less than the full coverage, so that rounding cannot push the outermost
                // views, at i or j = 8, out of the square.
                const double cover = levelCoverage(level) * 0.999;
                const double r = level.viewRange;
                for (int i = -8; i <= 8; ++i) {
                    for (int j = -8; j <= 8; ++j) {
                        const double lat = h.lat + cover * i / 8 / 60;
                        const double c = std::cos(lat * M_PI / 180);
                        const double edge = std::abs(h.lat) - cover / 60;
                        const double lonW =
                            h.lonW - cover * j / 8 / (60 * std::cos(edge * M_PI / 180));
                        const std::string name = selectMapFor(list, lat, lonW, r);
                        // A fallback to WORLD.MAP reads as range 0 and ends the test here, before
                        // the lookup below relies on the name being in the list.
                        ASSERT_EQ(areaTileViewRange(name), r)
                            << name << " " << h.lat << " " << h.lonW << " view " << lat << " "
                            << lonW;
                        const auto& e =
                            *std::find_if(list.maps.begin(), list.maps.end(),
                                          [&](const MapEntry& m) { return m.name == name; });
                        MapSpec spec{name, e.lat, e.lonW, e.range, "", r};
                        const Rect area = mapArea(spec);
                        // What the screen shows: 175 rows and 320 columns each way.
                        const double up = 1.05 * r / 60, side = 1.4 * r / (60 * c);
                        // The area is in degrees from the tile's own centre, growing north and
                        // east, while lonW grows westward; hence the changed signs. A view at
                        // 76.40 on a tile centred at 76.48 lies at +0.08, and side is added to
                        // that for its east edge.
                        EXPECT_LE(lat + up - e.lat, area.ymax) << name;
                        EXPECT_GE(lat - up - e.lat, area.ymin) << name;
                        EXPECT_LE(-(lonW - side) + e.lonW, area.xmax) << name;
                        EXPECT_GE(-(lonW + side) + e.lonW, area.xmin) << name;
                    }
                }
            }
        }
    }
}

TEST(AreaMaps, SplitTilesServeTheSameSquareWithLessAroundThem) {
    const AreaLevel level{8, 3, 2};
    const AreaTile t = levelTiles(38.98, 76.48, level)[4];
    const auto four = splitTile(t);
    ASSERT_EQ(four.size(), 4u);
    double lat = 0, lon = 0;
    for (const auto& q : four) {
        EXPECT_DOUBLE_EQ(q.factor, 1.5);
        EXPECT_DOUBLE_EQ(q.spec.range, 12);
        EXPECT_DOUBLE_EQ(q.spec.viewRange, 8);
        EXPECT_NEAR(q.halfLat, t.halfLat / 2, 1e-12);
        // A quarter of each centre adds up to their mean, which must fall on the parent's centre.
        lat += q.spec.lat / 4;
        lon += q.spec.lonW / 4;
    }
    EXPECT_NEAR(lat, t.spec.lat, 1e-4);
    EXPECT_NEAR(lon, t.spec.lonW, 1e-4);
    EXPECT_LT(mapArea(four[0].spec).ymax, mapArea(t.spec).ymax);
}

}  // namespace
}  // namespace mapgen
