/*
 * Follows shoreline and border data from the arguments given to GMT to the finished lines. Most
 * tests run on fixed text and points, so they need no installation; the last one asks a real gmt
 * and is skipped where there is none. Points are longitude first, then latitude, both in the text
 * and in the parsed lines.
 */
#include "mapgen/gmt_source.h"

#include <gtest/gtest.h>

namespace mapgen {
namespace {

TEST(GmtSource, ReadsSegmentsAndSkipsWhatIsNotAPoint) {
    const std::vector<Polyline> lines = parseGmtSegments(
        "# comment\n"
        "> Shore Bin # 18283, Level 1\n"
        "-76.40\t39.00\n"
        "-76.41 39.01\r\n"
        "-76.42\t39.02\n"
        "> Shore Bin # 18284, Level 2\n"
        "-76.50\t38.90\n"  // a segment of one point is no line
        ">\n"
        "-76.60\t38.80\n"
        "-76.61\t38.81\n"
        "NaN garbage\n"  // breaks the line in two
        "-76.62\t38.82\n"
        "-76.63\t95\n"  // no such latitude
        "-76.64\t38.84\n"
        "-76.65\t38.85\n");
    // The bad rows cut the last segment: 38.80 and 38.81 stand before the garbage, 38.82 is left
    // alone between it and latitude 95 and is dropped as a single point, and 38.84 and 38.85 make
    // the third line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Polyline{{-76.40, 39.00}, {-76.41, 39.01}, {-76.42, 39.02}}));
    EXPECT_EQ(lines[1], (Polyline{{-76.60, 38.80}, {-76.61, 38.81}}));
    EXPECT_EQ(lines[2], (Polyline{{-76.64, 38.84}, {-76.65, 38.85}}));
    EXPECT_TRUE(parseGmtSegments("").empty());
}

TEST(GmtSource, JoinsLinesCutAtBinEdges) {
    // The database prints the two halves with the shared point in its last digits apart.
    std::vector<Polyline> pieces = {{{-76.5, 38.9}, {-76.45, 39.0000000001}},
                                    {{-76.4, 39.1}, {-76.45000000002, 39.0}},
                                    {{-70, 40}, {-70.1, 40.1}}};
    // The second piece runs towards the shared point, so it must be turned round before it is
    // added. Two points and two points with one in common make three.
    const auto joined = joinNearEnds(pieces);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].size(), 3u);
    EXPECT_NEAR(joined[0].front().x, -76.5, 1e-9);
    EXPECT_NEAR(joined[0].back().x, -76.4, 1e-9);
}

TEST(GmtSource, AsksGmtForEachFeatureWithoutAShell) {
    GmtQuery q;
    q.region = {-76.6, -76.36, 38.9, 39.06};
    q.minAreaKm2 = 0.0005;
    EXPECT_EQ(gmtArguments(q),
              (std::vector<std::string>{"coast", "-R-76.600000/-76.360000/38.900000/39.060000",
                                        "-Df", "-M", "-W", "-A0.000500"}));
    const struct {
        GmtFeature f;
        const char* option;
    } others[] = {{GmtFeature::Rivers, "-Ir"},
                  {GmtFeature::NationalBorders, "-N1"},
                  {GmtFeature::StateBorders, "-N2"}};
    for (const auto& o : others) {
        q.feature = o.f;
        q.resolution = 'h';
        const auto a = gmtArguments(q);
        // The places in the list are fixed: a feature's option takes the slot that -W has for the
        // shore.
        EXPECT_EQ(a[2], "-Dh");
        EXPECT_EQ(a[4], o.option);
    }
}

TEST(GmtSource, ReportsAProgramThatCannotRun) {
    GmtQuery q;
    q.region = {0, 1, 0, 1};
    EXPECT_THROW(gmtLines(q, "/nonexistent/gmt"), std::runtime_error);
    // A failing exit status must throw as well, or it would pass for a region with no lines.
    EXPECT_THROW(gmtLines(q, "false"), std::runtime_error);  // runs, and fails
    EXPECT_FALSE(gmtAvailable("/nonexistent/gmt"));
}

TEST(GmtSource, FullResolutionShoreOfAnnapolis) {
    if (!gmtAvailable()) GTEST_SKIP() << "gmt with the full-resolution GSHHG data is not installed";
    GmtQuery q;
    q.region = {-76.55, -76.40, 38.92, 39.02};
    const auto lines = gmtLines(q);
    size_t points = 0;
    for (const auto& l : lines) {
        points += l.size();
        for (const auto& p : l) {
            // A longitude counted from 0 to 360 would come out near 283.5 and fail here.
            EXPECT_GT(p.x, -77);
            EXPECT_LT(p.x, -76);
        }
    }
    // The Severn and the South River in full detail: hundreds of points.
    EXPECT_GT(points, 300u);
}

}  // namespace
}  // namespace mapgen
