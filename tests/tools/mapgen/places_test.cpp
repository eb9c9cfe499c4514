/*
 * Exercises the path from gazetteer text to map labels: names are shortened to fit a label, JSON
 * entries are read and filtered by a box, and the resulting places get ranges that keep crowded
 * names apart. Shortening feeds the last step too, so the labels looked up there carry cut names
 * such as "$/BHillsmere". Each test calls one step with literal data, so a failure points at that
 * step alone.
 */
#include "mapgen/places.h"

#include <gtest/gtest.h>

#include "mapgen/labels.h"

namespace mapgen {
namespace {

TEST(Places, NamesFitNineCharactersOfPlainText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Annapolis", "Annapolis"},
        {"Severna Park", "SevernaPk"},
        {"Glen Burnie", "GlenBurni"},
        {"Selby-on-the-Bay", "Selby Bay"},
        {"Saint Michaels", "StMichael"},
        {"S\xC3\xA3o Paulo", "Sao Paulo"},  // São Paulo
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Lodz"},  // Łódź
        {"Sant Juli\xC3\xA0 de L\xC3\xB2ria", "SantJulia"},
        {"North Beach", "N Beach"},
        {"Deale", "Deale"},
        {"City of Sammamish", "Sammamish"},
        {"\xE5\x8C\x97\xE4\xBA\xAC", ""},  // no Latin letters at all
        {"\"Quoted\", Town", "QuotedTow"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Words are abbreviated or joined before letters are cut: "Glen Burnie" loses its space to
        // become ten letters, then its last one. "North Beach" fits as "N Beach", so it keeps its
        // space.
        const std::string s = shortPlaceName(c.in, 9);
        EXPECT_EQ(s, c.out) << c.in;
        // An empty result means the name has nothing to show, so there is no label to check.
        if (!s.empty()) {
            EXPECT_EQ(labelNameProblem("$/B" + s), "") << s;
        }
    }
}

TEST(Places, ReadsGazetteerEntriesInsideTheBox) {
    const auto places = readPlaces(R"([
        {"name":"Annapolis","lat":"38.97845","lng":"-76.49218","country":"US"},
        {"name":"Numbers","lat":38.5,"lng":-76.5},
        {"name":"Far","lat":"45","lng":"-76.5"},
        {"name":"Broken","lat":"x","lng":"-76.5"},
        {"lat":"38.9","lng":"-76.5"},
        "not an object",
        {"name":"Pole","lat":"91","lng":"-76.5"}
    ])",
                                   Rect{-77, -76, 38, 40});
    // Numeric and quoted coordinates both count. Latitude 45 lies north of the box's 40, and the
    // other four entries are malformed or out of range; one bad entry does not lose its
    // neighbours.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].name, "Annapolis");
    // Places count longitude positive to the west, while the box and the JSON count it positive to
    // the east, so the sign flips here.
    EXPECT_DOUBLE_EQ(places[0].lonW, 76.49218);
    EXPECT_DOUBLE_EQ(places[1].lat, 38.5);
    EXPECT_TRUE(readPlaces("{ not json", Rect{-180, 180, -90, 90}).empty());
    EXPECT_TRUE(readPlaces("{}", Rect{-180, 180, -90, 90}).empty());
}

TEST(Places, CrowdedNamesWaitForCloserViews) {
    const std::vector<Label> fixed = {{"$/BEdgewater", 38.96, 76.55, 16}};
    const std::vector<Place> places = {
        {"Edgewater", 38.957, 76.549},  // the table has it already
        {"Hillsmere Shores", 38.93, 76.49}, {"Arnold", 39.03, 76.50},
        {"Annapolis Neck", 38.935, 76.49},  // next to Hillsmere
        {"Far Away", 39.5, 75.0},
    };
    const auto labels = placeLabels(places, fixed);
    ASSERT_EQ(labels.size(), 4u);
    auto range = [&](const std::string& name) {
        for (const auto& l : labels)
            if (l.name == name) return l.maxRange;
        // Zero stands for a name that got no label.
        return 0.0;
    };
    EXPECT_EQ(range("$/BHillsmere"), 16);
    EXPECT_EQ(range("$/BArnold"), 16);
    EXPECT_EQ(range("$/BFar Away"), 16);
    // 0.005 degrees apart: clear of each other from the two-mile view down.
    EXPECT_EQ(range("$/BAnnapolis"), 2);
    EXPECT_EQ(range("$/BEdgewater"), 0);
    EXPECT_EQ(labels.back().name, "$/BAnnapolis");  // the largest ranges come first
}

}  // namespace
}  // namespace mapgen
