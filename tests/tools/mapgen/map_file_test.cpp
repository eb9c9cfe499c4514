/*
 * Covers the map file from source lines to text and back. buildMap projects and thins the layers
 * to fit the record limit, mapText writes the result, and parseMap reads it again and lists each
 * breach of the layout it finds. Several tests therefore send a built map through both and expect
 * no problems. A record with X = 0 sets a colour, so a plotted point may never have X = 0; much of
 * what is checked here follows from that.
 */
#include "mapgen/map_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "mapgen/topology.h"

namespace mapgen {
namespace {

// Two lines near a centre on the equator, where a degree of longitude and of latitude get
// the same number of map units; the second line starts on the centre meridian.
const char* const kTwoLines = R"({"type":"FeatureCollection","features":[
  {"type":"Feature","properties":{"name":"coast"},
   "geometry":{"type":"LineString","coordinates":[[-75.5,0.25],[-76.5,-0.25]]}},
  {"type":"Feature","properties":{"name":"border"},
   "geometry":{"type":"LineString","coordinates":[[-76,0.5],[-75,0.5]]}}]})";

TEST(MapFile, WritesTheExactLayoutForTwoLinesAndALabel) {
    const Topology t = readGeoJson(nlohmann::json::parse(kTwoLines));
    const auto& f = t.objects.at("features");
    const std::vector<Layer> layers = {{colour::kWater, f[0].lines, 1},
                                       {colour::kBorder, f[1].lines, 1}};
    const std::vector<Label> labels = {{"$/EAnnapolis", 0.1, 75.9, 32},
                                       {"FAR AWAY", 5, 76, 32}};  // outside the map
    const MapFile m = buildMap({"TWO.MAP", 0, 76, 60, "Two lines"}, layers, labels);
    // Area half-width 1.45 degrees: scale = floor(32000 / 1.45) = 22068 units per degree.
    EXPECT_EQ(mapText(m),
              "0\r\n76\r\n22068\r\n60\r\n7\r\n1\r\n0\r\nTwo lines\r\n"
              "0,0,3\r\n11034,-5517\r\n-11034,5517\r\n"
              "0,0,6\r\n1,-11034\r\n22068,-11034\r\n"
              "0,-1,0\r\n$/EAnnapolis,0.1,75.9,32\r\n");

    const ParsedMap back = parseMap(mapText(m));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(back.problems.empty()) << back.problems.front();
    EXPECT_EQ(back.map.records, m.records);
    ASSERT_EQ(back.map.labels.size(), 1u);
    EXPECT_EQ(back.map.labels[0].name, "$/EAnnapolis");
    EXPECT_DOUBLE_EQ(back.map.scale, 22068);
}

TEST(MapFile, ReaderReportsEveryBreachOfTheLayout) {
    // The header promises three records and no labels. Most cases keep to that and break one other
    // rule; "wrong record count" gives only two records.
    const std::string head = "0\r\n76\r\n100\r\n60\r\n3\r\n0\r\n0\r\ntitle\r\n";
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"first record a point", head + "5,5\r\n0,0,3\r\n6,6\r\n",
         "first record must set a colour"},
        {"blank line", head + "0,0,3\r\n5,5\r\n\r\n6,6\r\n", "blank line"},
        {"three values on a point", head + "0,0,3\r\n5,5,5\r\n6,6\r\n", "more than two values"},
        {"colour out of range", head + "0,0,16\r\n5,5\r\n6,6\r\n", "colour must be 0..15"},
        {"two attributes in a row", head + "0,0,3\r\n0,0,6\r\n6,6\r\n", "two attribute records"},
        {"beyond 16 bits", head + "0,0,3\r\n40000,5\r\n6,6\r\n", "16-bit"},
        {"LF line ends", "0\n76\n100\n60\n3\n0\n0\ntitle\n0,0,3\n5,5\n6,6\n", "CR LF"},
        {"wrong record count", head + "0,0,3\r\n5,5\r\n", "record count"},
        {"long label",
         "0\r\n76\r\n100\r\n60\r\n4\r\n1\r\n0\r\nt\r\n0,0,3\r\n5,5\r\n6,6\r\n"
         "0,-1,0\r\nTHIRTEEN CHRS,1,2,3\r\n",
         "longer than 12"},
        {"short header", "0\r\n76\r\n", "eight lines"},
    };
    for (const auto& c : cases) {
        const ParsedMap p = parseMap(c.text);
        bool found = false;
        // One breach can lead to further reports, so it is enough that the expected words appear
        // in one of them.
        for (const auto& pr : p.problems) found = found || pr.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
}

// A wiggly coast of many thousand points and many small islands: far over the budget.
std::vector<Layer> denseLayers(double lonE0, double lat0, double span) {
    Polyline coast;
    // 20001 points over twice the span in longitude; the faster sine makes about 48 waves, which
    // leaves the thinning real detail to weigh up.
    for (int i = 0; i <= 20000; ++i) {
        const double t = i / 20000.0;
        coast.push_back({lonE0 - span + 2 * span * t,
                         lat0 + span / 4 * std::sin(t * 300) + span / 10 * std::sin(t * 31)});
    }
    std::vector<Polyline> islands;
    // Twenty columns by twenty rows: k % 20 gives the column, and the whole-number k / 20 gives
    // the row. Each ring has 13 points, the last coming back to the first, so the islands add 5200
    // points.
    for (int k = 0; k < 400; ++k) {
        Polyline ring;
        const double cx = lonE0 - span + 2 * span * (k % 20) / 20.0,
                     cy = lat0 - span / 2 + span * (k / 20) / 20.0;
        for (int a = 0; a <= 12; ++a)
            ring.push_back({cx + span / 200 * std::cos(a * M_PI / 6),
                            cy + span / 200 * std::sin(a * M_PI / 6)});
        islands.push_back(ring);
    }
    // A line straight along the centre meridian: every point would round to X = 0.
    Polyline meridian;
    for (int i = 0; i <= 50; ++i) meridian.push_back({lonE0, lat0 - span / 2 + span * i / 50.0});
    return {{colour::kWater, {coast}, 1},
            {colour::kMinor, islands, 2},
            {colour::kBorder, {meridian}, 1}};
}

TEST(MapFile, FitsTheStationLimitsWhateverTheData) {
    struct Case {
        MapSpec spec;
        double span;
    };
    // A span of 179 keeps the world's data inside its limits: longitudes stay short of the date
    // line, and the meridian, half a span each way, ends at 89.5 degrees north and south.
    const Case cases[] = {
        {{"WORLD.MAP", 0, 0, 8192, "world"}, 179},
        {{"COUNTY.MAP", 38.98, 76.48, 16, "county"}, 0.5},
        {{"NORTH.MAP", 70, 150, 64, "far north"}, 3},  // small cosine: wide in longitude
    };
    for (const auto& c : cases) {
        // The map's longitude is positive to the west and the layers' to the east, so the sign
        // changes.
        const MapFile m = buildMap(c.spec, denseLayers(-c.spec.lonW, c.spec.lat, c.span), {});
        EXPECT_LE(m.recordCount(), kMaxRecords) << c.spec.name;
        // The lower bound catches thinning that goes much further than the limit asks for.
        EXPECT_GT(m.recordCount(), kMaxRecords * 9 / 10) << c.spec.name << " wastes its budget";
        int meridianPoints = 0;
        bool inMeridian = false;
        for (const auto& r : m.records) {
            EXPECT_LE(std::abs(r.x), kCoordLimit);
            EXPECT_LE(std::abs(r.y), kCoordLimit);
            // X = 0 marks a colour record, which switches the flag on for the border colour and
            // off for another. The meridian is the only border line, so its points must all have
            // been moved to 1 or -1. Being straight it may shrink to its two ends, but no further.
            if (r.x == 0) {
                inMeridian = r.y == colour::kBorder;
            } else if (inMeridian) {
                EXPECT_EQ(std::abs(r.x), 1);
                ++meridianPoints;
            }
        }
        EXPECT_GE(meridianPoints, 2) << c.spec.name << ": the meridian line was lost";
        const ParsedMap p = parseMap(mapText(m));
        EXPECT_TRUE(p.problems.empty()) << c.spec.name << ": " << p.problems.front();
        EXPECT_EQ(static_cast<int>(p.map.records.size()), m.recordCount());
    }
}

TEST(MapFile, KeepsAtMostNinetyNineLabelsInTableOrder) {
    std::vector<Label> labels;
    for (int i = 0; i < 150; ++i)
        labels.push_back({"L" + std::to_string(i), 39 + (i % 10) * 0.01, 76.5, 64});
    labels.insert(labels.begin() + 5, Label{"OUTSIDE", 60, 76.5, 64});
    const MapFile m = buildMap({"L.MAP", 39, 76.5, 32, "labels"},
                               {{colour::kWater, {{{-76.6, 39}, {-76.4, 39.1}}}, 1}}, labels);
    // The label outside the map must not use up a place. If the list were cut to 99 before the
    // area was tested, only 98 would be left and the last would be L97.
    ASSERT_EQ(m.labels.size(), 99u);
    EXPECT_EQ(m.labels.front().name, "L0");
    EXPECT_EQ(m.labels[5].name, "L5");
    EXPECT_EQ(m.labels.back().name, "L98");
    EXPECT_LE(m.recordCount(), kMaxRecords);
    EXPECT_TRUE(parseMap(mapText(m)).problems.empty());
}

TEST(MapFile, LinesAcrossTheDateLineAreNotDrawnAroundTheWorld) {
    const Layer l{colour::kWater, {{{179.5, -17}, {-179.5, -17.2}}}, 1};
    // Centred on the date line the line is one short piece ...
    const MapFile pacific = buildMap({"FIJI.MAP", -17, -180, 128, "fiji"}, {l}, {});
    // One colour record and two points: the line was not broken.
    ASSERT_EQ(pacific.records.size(), 3u);
    EXPECT_LT(std::abs(pacific.records[1].x - pacific.records[2].x), 2 * pacific.scale);
    // ... centred on Greenwich it is split rather than crossing the whole map.
    const MapFile world = buildMap({"W.MAP", 0, 0, 8192, "world"}, {l}, {});
    for (size_t i = 1; i + 1 < world.records.size(); ++i)
        if (world.records[i].x != 0 && world.records[i + 1].x != 0) {
            // Pairs with a colour record between pieces are passed over. Joined straight across,
            // 179.5 and -179.5 would lie 359 degrees apart.
            EXPECT_LT(std::abs(world.records[i].x - world.records[i + 1].x), 180 * world.scale);
        }
}

TEST(MapFile, DosNames) {
    for (const char* good : {"MD.MAP", "CHESBAY.MAP", "WORLD", "A_B-1.X"}) {
        EXPECT_TRUE(isDosName(good)) << good;
    }
    // Up to eight characters and an extension of up to three, in capitals. Refusing dots and a
    // backslash in front also keeps a name from pointing to another directory.
    for (const char* bad : {"md.map", "TOOLONGNAME.MAP", "A.MAPS", "", "A B.MAP", "..\\X.MAP"})
        EXPECT_FALSE(isDosName(bad)) << bad;
}

TEST(MapFile, DecimalText) {
    EXPECT_EQ(decimalText(38.98), "38.98");
    EXPECT_EQ(decimalText(-76), "-76");
    EXPECT_EQ(decimalText(-0.0), "0");
    EXPECT_EQ(decimalText(0.125), "0.125");
    // A value that rounds to nothing must lose its sign too, or the text would be "-0".
    EXPECT_EQ(decimalText(-0.0000001), "0");
}

}  // namespace
}  // namespace mapgen
