/*
 * Decodes small TopoJSON and GeoJSON sources and checks the lines, bounds and errors that come
 * out. A source is parsed into shared arcs plus named objects whose shapes refer to those arcs.
 * Line picking then counts which shapes use an arc to tell borders from outlines, so the tests
 * compare its results with the decoded arcs themselves.
 */
#include "mapgen/topology.h"

#include <gtest/gtest.h>

namespace mapgen {
namespace {

// Two squares A and B sharing the edge x = 1: arc 0 is the shared edge, arcs 1 and 2 the
// outer parts; quantized with a transform, arcs delta-encoded.
const char* const kSquares = R"({"type":"Topology",
  "transform":{"scale":[0.5,0.25],"translate":[-10,40]},
  "arcs":[[[2,0],[0,4]], [[2,4],[-2,0],[0,-4],[2,0]], [[2,0],[2,0],[0,4],[-2,0]]],
  "objects":{"land":{"type":"GeometryCollection","geometries":[
    {"type":"Polygon","id":"A","arcs":[[0,1]]},
    {"type":"Polygon","id":"B","arcs":[[-1,2]]}]},
   "coast":{"type":"GeometryCollection","geometries":[{"type":"Polygon","arcs":[[1]]}]}}})";

TEST(Topology, DecodesArcsAndPicksBordersAndOutlines) {
    const Topology t = readSource(nlohmann::json::parse(kSquares));
    ASSERT_EQ(t.arcs.size(), 3u);
    // Arc 0 starts at (2,0), which scales to (2*0.5-10, 0*0.25+40) = (-9,40). Its second pair is a
    // step of (0,4), giving (2,4) and so (-9,41).
    EXPECT_EQ(t.arcs[0], (Polyline{{-9, 40}, {-9, 41}}));
    // A uses arc 0 forwards and B uses it as -1, the same arc reversed. Two users make it
    // interior; arcs 1 and 2 have one each.
    const auto border = pickLines(t, "land", {ArcSet::Interior, {}, ""});
    ASSERT_EQ(border.size(), 1u);
    EXPECT_EQ(border[0], t.arcs[0]);
    EXPECT_EQ(pickLines(t, "land", {ArcSet::Exterior, {}, ""}).size(), 2u);
    // The listed id is left out, so A's outer arc 1 goes and B's arc 2 stays.
    const auto notA = pickLines(t, "land", {ArcSet::Exterior, {"A"}, ""});
    ASSERT_EQ(notA.size(), 1u);
    EXPECT_EQ(notA[0], t.arcs[2]);
    // Arcs used by "coast" are taken away: of the three, arc 1 goes.
    EXPECT_EQ(pickLines(t, "land", {ArcSet::All, {}, "coast"}).size(), 2u);
    EXPECT_EQ(shapeBounds(t, t.objects.at("land")[1]).xmax, -8);
}

TEST(Topology, ShapeAcrossTheDateLineHasContinuousBounds) {
    const Topology t = readSource(nlohmann::json::parse(R"({"type":"Topology",
      "arcs":[[[179,50],[-179,51],[-178,52]]],
      "objects":{"x":{"type":"LineString","arcs":[0]}}})"));
    const Rect b = shapeBounds(t, t.objects.at("x")[0]);
    // The start at 179 is counted as -181 to join up with -179. Plain minimum and maximum would
    // give a box almost round the globe.
    EXPECT_DOUBLE_EQ(b.xmin, -181);
    EXPECT_DOUBLE_EQ(b.xmax, -178);
}

TEST(Topology, GeoJsonPolygonsBecomeRings) {
    const Topology t = readSource(nlohmann::json::parse(R"({"type":"Feature","id":7,
      "properties":{"name":"Isle"},"geometry":{"type":"MultiPolygon","coordinates":
      [[[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[6,5],[5,6],[5,5]]]]}})"));
    // A lone feature is filed under "features", and its numeric id becomes text.
    const auto& f = t.objects.at("features");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, "7");
    EXPECT_EQ(f[0].name, "Isle");
    EXPECT_EQ(pickLines(t, "features", {}).size(), 2u);
}

TEST(Topology, RejectsBrokenSources) {
    const char* bad[] = {
        R"({"type":"Topology"})",
        R"({"type":"Topology","arcs":[[[0,0],[1,1]]],"objects":{"x":{"type":"LineString","arcs":[5]}}})",
        R"({"type":"Topology","arcs":[[[0,"a"]]]})",
        R"({"type":"FeatureCollection"})",
        R"({"type":"LineString","coordinates":[[0]]})",
    };
    for (const char* b : bad) EXPECT_THROW(readSource(nlohmann::json::parse(b)), SourceError) << b;
    const Topology t = readSource(nlohmann::json::parse(kSquares));
    // A misspelt object name is an error too, not an empty list of lines.
    EXPECT_THROW(pickLines(t, "rivers", {}), SourceError);
    EXPECT_THROW(readSourceFile("/nonexistent/x.json"), SourceError);
}

}  // namespace
}  // namespace mapgen
