#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "dx/dx_cluster.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

// Degrees north and WEST of a position text "/DDMM   N/DDDMM   W".
bool degreesOf(const std::string& pos, double& lat, double& lon) {
    if (pos.size() != 19) return false;
    lat = valueOf(pos.substr(1, 2));
    if (pos[8] == 'S') lat = -lat;
    lon = valueOf(pos.substr(10, 3));
    if (pos[18] == 'E') lon = -lon;
    return true;
}

bool near(const std::string& pos, double lat, double lon) {
    double a, o;
    if (!degreesOf(pos, a, o)) return false;
    return std::fabs(a - lat) <= 2 && std::fabs(std::remainder(o - lon, 360.0)) <= 3;
}

void shipTable(TestStation& t) {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/data/dxcalls.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    t.writeFile("dxcalls.dat", text.str());
}

TEST(PrefixTable, EveryShippedRecordIsFoundByItsOwnPrefix) {
    TestStation t;
    shipTable(t);
    Station& s = t.st();
    prefixPosition(s, "JA1XXA");
    ASSERT_GT(s.dx.prefixCount, 400);
    ASSERT_LE(s.dx.prefixCount, 450);
    // In character order, so that the walk stops at the right record.
    for (int i = 0; i < s.dx.prefixCount; ++i) {
        const PrefixRecord r = s.dx.prefixes[i];
        std::string pos = prefixPosition(s, rtrim(r.prefix));
        if (r.lat == 0 && r.lon == 0)
            EXPECT_EQ(pos, "") << r.prefix;
        else
            EXPECT_TRUE(near(pos, r.lat, r.lon)) << r.prefix << " " << pos;
        if (i > 0) {
            EXPECT_LT(s.dx.prefixes[i - 1].prefix, r.prefix);
        }
    }
}

// Each record holds the series up to the next one: calls from the middle of series, and
// series that follow a far-away place, land in their own country.
TEST(PrefixTable, ShippedSeriesLandInTheirCountry) {
    TestStation t;
    shipTable(t);
    Station& s = t.st();
    struct Case {
        const char* call;
        bool placed;
        double lat, lon;
    } cases[] = {
        {"JA1XXA", true, 36, -140},  {"7K1XXA", true, 36, -140},  // Japan, two series
        {"3D2XXA", true, -18, -178}, {"3DA0XX", true, -27, -31},  // Fiji, Eswatini
        {"HC8XXA", true, -1, 90},    {"9M6XXA", true, 4, -115},   // Galapagos, Borneo
        {"9M2XXA", true, 3, -102},   {"KH6XXH", true, 21, 158},   // Malaya, Hawaii
        {"KH2XXA", true, 13, -145},  {"T30XXA", true, 1, -173},   // Guam, West Kiribati
        {"T32XXA", true, 2, 157},    {"UA9XXA", true, 56, -70},   // East Kiribati, Siberia
        {"UA3XXA", true, 56, -38},   {"YV5XXA", true, 8, 66},     // Moscow, Venezuela
        {"4Z5XXA", true, 31, -35},   {"GJ3XXA", true, 49, 2},     // Israel, Jersey
        {"MJ0XXA", true, 49, 2},     {"GI4XXA", true, 55, 6},     // Jersey, Northern Ireland
        {"HW5XXA", true, 47, -2},    {"TH9XXA", true, 47, -2},    // France, twice
        {"VC3XXA", true, 46, 75},    {"YZ1XXA", true, 44, -21},   // Canada, Serbia
        {"HD1XXA", true, -2, 78},    {"EA8XXA", true, 28, 16},    // Ecuador, Canaries
        {"CE0XXA", false, 0, 0},     {"CE9XXA", false, 0, 0},     // islands far apart
        {"VK9XXA", false, 0, 0},     {"QQ1XXV", false, 0, 0},     // and no one's series
    };
    for (const auto& c : cases) {
        std::string pos = prefixPosition(s, c.call);
        if (c.placed)
            EXPECT_TRUE(near(pos, c.lat, c.lon)) << c.call << " " << pos;
        else
            EXPECT_EQ(pos, "") << c.call;
    }
}

TEST(PrefixTable, ARecordFileIsReadOnceToItsEndAndBadRecordsAreSkipped) {
    TestStation t;
    Station& s = t.st();
    // No file: said once, and no position.
    EXPECT_EQ(prefixPosition(s, "JA1XXA"), "");
    EXPECT_EQ(t.row(1).substr(59, 20), "dxcalls.dat-NotFound");
    t.writeFile("dxcalls.dat", "JA ,36,-140\r\n");
    EXPECT_EQ(prefixPosition(s, "JA1XXA"), "");  // read once per run

    TestStation u;
    std::string file =
        "   ,10,10\n"  // no prefix: it would match everything
        "g  ,52,1\n"   // lower case
        "GM,57,4\n"    // not padded
        "GN ,52,1\n"
        "JA ,136,-140\n"  // off the globe
        "JAXY,36,-140\n"  // cut to three characters
        "JB ,36,-140\n"
        "END,0,0\n"
        "ZL ,-41,-174\n";  // after the end
    u.writeFile("dxcalls.dat", file);
    Station& v = u.st();
    EXPECT_TRUE(near(prefixPosition(v, "gm4xxc"), 57, 4));
    EXPECT_EQ(v.dx.prefixCount, 5);
    EXPECT_EQ(v.dx.prefixes[3].prefix, "JAX");
    EXPECT_TRUE(near(prefixPosition(v, "G4XXC"), 52, 1));
    EXPECT_TRUE(near(prefixPosition(v, "ZL2XXD"), 36, -140));  // the last record before it
    EXPECT_EQ(prefixPosition(v, "A4XXA"), "");                 // before the first record

    // A position text: whole degrees, the minutes' decimals and point blanked.
    std::string pos = prefixPosition(v, "JB1XXA");
    EXPECT_EQ(pos.substr(0, 1) + pos.substr(5, 4) + pos.substr(9, 1) + pos.substr(15, 4),
              "/   N/   E");
}

TEST(PrefixTable, NoMoreThanFourHundredFiftyRecords) {
    TestStation t;
    std::string file;
    for (int i = 0; i < 500; ++i) file += "A" + zeroPad(i % 100, 2) + ",10,10\r\n";
    t.writeFile("dxcalls.dat", file);
    Station& s = t.st();
    prefixPosition(s, "A0");
    EXPECT_EQ(s.dx.prefixCount, 450);
}

TEST(PrefixTable, TheSpreadStaysOnTheGlobe) {
    TestStation t;
    t.writeFile("dxcalls.dat", "AB ,89,179\r\nAC ,-89,-180\r\nEND,0,0\r\n");
    Station& s = t.st();
    for (int i = 0; i < 40; ++i) {
        t.clock().advance(1);
        for (const char* call : {"AB1", "AC1"}) {
            double lat, lon;
            ASSERT_TRUE(degreesOf(prefixPosition(s, call), lat, lon));
            EXPECT_LE(std::fabs(lat), 89);
            EXPECT_LE(std::fabs(lon), 180);
        }
    }
}

}  // namespace
}  // namespace zolt::testing
