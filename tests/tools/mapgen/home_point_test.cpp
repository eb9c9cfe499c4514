/*
 * Checks two ways of getting a home position. Typed text has to parse whole or parseHome throws,
 * while homeFromConfig reads the station's own line and reports a position it cannot use through a
 * flag. Both give signed degrees, north and east positive.
 */
#include "mapgen/home_point.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mapgen {
namespace {

TEST(HomePoint, GivenAsLatLon) {
    auto [lat, lon] = parseHome("47.6,-122.3");
    EXPECT_DOUBLE_EQ(lat, 47.6);
    EXPECT_DOUBLE_EQ(lon, -122.3);
    // Besides broken syntax the list holds values out of range, and nan, which the standard
    // conversions accept as a number.
    for (const char* bad : {"", "47.6", "47.6,", ",-122.3", "47.6;-122.3", "86,0", "0,181",
                            "47.6,-122.3x", "north,west", "nan,0"})
        EXPECT_THROW(parseHome(bad), std::runtime_error) << bad;
}

TEST(HomePoint, FromTheConfigurationsOwnLine) {
    struct Case {
        const char* name;
        std::string text;
        bool found;
        double lat, lonE;
    };
    const std::string tail = "\r\nN0ABC     201200 @201200/ZOLT on line.\r\nMAPLIST.ZLT\r\n";
    // Degrees and minutes become decimal degrees: 4736.00N is 47 + 36/60 = 47.6, and 12218.00W is
    // -(122 + 18/60) = -122.3. All zeros count as no position.
    const Case cases[] = {
        {"west and north", "N0ABC     201200 @201200/4736.00N/12218.00W-home" + tail, true, 47.6,
         -122.3},
        {"east and south", "N0ABC     201200 @201200/3354.00S/01824.00E-home" + tail, true, -33.9,
         18.4},
        {"no position yet", "N0ABC     201200 @201200/0000.00N/00000.00W-home" + tail, false, 0,
         0},
        {"a damaged field", "N0ABC     201200 @201200/47x6.00N/12218.00W-home" + tail, false, 0,
         0},
        {"a short line", "N0ABC     201200 @201200/4736.00N" + tail, false, 0, 0},
        {"no hemisphere", "N0ABC     201200 @201200/4736.00X/12218.00W-home" + tail, false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConfiguredHome h = homeFromConfig(c.text);
        EXPECT_EQ(h.found, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(h.lat, c.lat, 1e-9);
        EXPECT_NEAR(h.lonE, c.lonE, 1e-9);
        EXPECT_EQ(h.mapList, "MAPLIST.ZLT");
    }
}

}  // namespace
}  // namespace mapgen
