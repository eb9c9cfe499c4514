/*
 * Tests the list from which the station picks its maps, and the table of place labels. The first
 * tests work on short texts written here; the Shipped ones read the real files under the source
 * tree, so a change to that data can fail them with no change in code. They parse the list, then
 * ask selectMapFor which map a view would get, or compare the list with the map directory.
 */
#include "mapgen/map_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mapgen/area_maps.h"
#include "mapgen/labels.h"
#include "mapgen/map_file.h"

namespace mapgen {
namespace {

TEST(MapList, WritesTheDefaultViewThenBeginThenRecords) {
    MapList l{38.98,
              76.48,
              16,
              {{"MD.MAP", 38.8, 77.27, 128, "Maryland"}, {"WORLD.MAP", 0, 0, 8192, "World"}}};
    // The list is given smallest first on purpose, so the order expected in the text comes from
    // this sort.
    sortLargeToSmall(l.maps);
    const std::string text = mapListText(l);
    EXPECT_EQ(text.substr(0, 18), "38.98\r\n76.48\r\n16\r\n");
    // Only the start and this part are compared, which leaves the lines between them free. The
    // leading line end makes sure the marker starts a line of its own.
    EXPECT_NE(
        text.find(
            "\r\n* BEGIN *\r\nWORLD.MAP,0,0,8192,World\r\nMD.MAP,38.8,77.27,128,Maryland\r\n"),
        std::string::npos);
    const ParsedList back = parseMapList(text);
    EXPECT_TRUE(back.problems.empty());
    ASSERT_EQ(back.list.maps.size(), 2u);
    EXPECT_EQ(back.list.maps[1].name, "MD.MAP");
    EXPECT_DOUBLE_EQ(back.list.maps[1].lonW, 77.27);
}

TEST(MapList, SkipsStarredRecordsAndNeedsBegin) {
    const ParsedList p = parseMapList(
        "1\r\n2\r\n64\r\n0\r\nnotes\r\n* BEGIN "
        "*\r\nA.MAP,0,0,8192\r\n*OLD.MAP,1,1,8\r\nB.MAP,1,1,8,x\r\n");
    // The lines before the marker are not records, and *OLD.MAP is starred out, which leaves
    // A.MAP, without a title, and B.MAP.
    ASSERT_EQ(p.list.maps.size(), 2u);
    EXPECT_EQ(p.list.maps[1].name, "B.MAP");
    EXPECT_FALSE(parseMapList("1\r\n2\r\n64\r\n0\r\nA.MAP,0,0,8\r\n").problems.empty());
}

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps CR LF as it is on every platform, which the map reader checks. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped list must lead the station from the world down to the home county as the
// operator zooms in on the home area, and keep the world for views nothing else holds.
TEST(ShippedMapList, ChoosesFinerMapsAsTheHomeViewNarrows) {
    const auto root = std::filesystem::path(ZOLT_SOURCE_DIR) / "data";
    const ParsedList p = parseMapList(readFile(root / "MAPLIST.ZLT"));
    ASSERT_TRUE(p.problems.empty()) << p.problems.front();
    const MapList& l = p.list;
    EXPECT_DOUBLE_EQ(l.lat, 38.98);
    EXPECT_DOUBLE_EQ(l.lonW, 76.48);
    EXPECT_EQ(l.maps.front().name, "WORLD.MAP");
    EXPECT_DOUBLE_EQ(l.maps.front().range, 8192);
    for (size_t i = 1; i < l.maps.size(); ++i) EXPECT_LE(l.maps[i].range, l.maps[i - 1].range);
    // Down to 256 miles the home area's own maps, made for each view range.
    for (double range = 0.125; range <= 256; range *= 2) {
        const std::string name = selectMapFor(l, 38.98, 76.48, range);
        EXPECT_EQ(name.substr(0, 3), "ANN") << range;
        // The finest level is made for 2 miles and also serves closer views: 0.125 gets a tile of
        // range 2.
        EXPECT_EQ(areaTileViewRange(name), std::max(range, 2.0)) << range << " " << name;
    }
    struct Case {
        double range;
        const char* map;
    };
    const Case home[] = {{512, "USEAST.MAP"},
                         {1024, "USA.MAP"},
                         {2048, "NAMERICA.MAP"},
                         {4096, "WORLD.MAP"},
                         {8192, "WORLD.MAP"}};
    for (const auto& c : home) EXPECT_EQ(selectMapFor(l, 38.98, 76.48, c.range), c.map) << c.range;
    EXPECT_LE(l.maps.size(), static_cast<size_t>(kMaxListedMaps));
    // Longitudes are positive to the west, so a place east of Greenwich has a negative one.
    EXPECT_EQ(selectMapFor(l, 48.85, -2.35, 512), "EUROPE.MAP");  // Paris
    EXPECT_EQ(selectMapFor(l, 30.27, 97.74, 64), "TX.MAP");       // Austin
    EXPECT_EQ(selectMapFor(l, -40, 120, 64), "WORLD.MAP");        // open Pacific
}

TEST(ShippedMapList, EveryMapIsListedAndSound) {
    const auto root = std::filesystem::path(ZOLT_SOURCE_DIR) / "data";
    const ParsedList p = parseMapList(readFile(root / "MAPLIST.ZLT"));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(root / "MAPS")) {
        const std::string name = e.path().filename().string();
        ++files;
        EXPECT_TRUE(isDosName(name)) << name;
        EXPECT_TRUE(std::any_of(p.list.maps.begin(), p.list.maps.end(), [&](const MapEntry& m) {
            return m.name == name;
        })) << name;
        const ParsedMap m = parseMap(readFile(e.path()));
        EXPECT_TRUE(m.problems.empty()) << name << ": " << m.problems.front();
    }
    // Each file was found in the list above, so equal counts also rule out a listed map with no
    // file and a map listed twice.
    EXPECT_EQ(files, p.list.maps.size());
}

TEST(Labels, TableEntriesTheStationCannotReadAreReported) {
    const LabelTable t = parseLabels(
        "# comment\r\n"
        "$/EAnnapolis,38.98,76.49,256\r\n"
        "MARYLAND,39.3,77.3,1024\r\n"
        "THIRTEEN CHRS,1,1,8\r\n"
        "\"QUOTED,1,1,8\r\n"
        "$/GBadColour,1,1,8\r\n"
        "$/E,1,1,8\r\n"
        "NORTH,95,1,8\r\n"
        "NOWHERE,x,1,8\r\n"
        "SHORT,1,1\r\n");
    // Nine entries follow the comment line. Two are good, the first with exactly 12 characters
    // including its $/E; the other seven each break a rule, such as $/E with no name after it,
    // latitude 95, or a missing field.
    ASSERT_EQ(t.labels.size(), 2u);
    EXPECT_EQ(t.labels[0].name, "$/EAnnapolis");
    EXPECT_DOUBLE_EQ(t.labels[1].maxRange, 1024);
    EXPECT_EQ(t.problems.size(), 7u);
}

TEST(Labels, ShippedTableIsClean) {
    const auto path = std::filesystem::path(ZOLT_SOURCE_DIR) / "tools/mapgen/labels.csv";
    const LabelTable t = parseLabels(readFile(path));
    EXPECT_TRUE(t.problems.empty()) << t.problems.front();
    // An unreadable file would come back as empty text, so the number of labels is checked as well
    // as the lack of problems.
    EXPECT_GT(t.labels.size(), 100u);
}

}  // namespace
}  // namespace mapgen
