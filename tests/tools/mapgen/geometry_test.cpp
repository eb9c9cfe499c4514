#include "mapgen/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mapgen {
namespace {

double distanceToPolyline(Pt p, const Polyline& l) {
    double best = 1e18;
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        const Pt a = l[i], b = l[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

TEST(Simplify, KeepsEndpointsAndStaysWithinTheTolerance) {
    Polyline wave;
    for (int i = 0; i <= 1000; ++i) wave.push_back({i * 0.1, 5 * std::sin(i * 0.05)});
    for (double tol : {0.01, 0.3, 2.0, 50.0}) {
        const Polyline s = simplify(wave, tol);
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.front(), wave.front());
        EXPECT_EQ(s.back(), wave.back());
        for (const auto& p : wave) EXPECT_LE(distanceToPolyline(p, s), tol + 1e-9) << tol;
    }
    EXPECT_EQ(simplify(wave, 50.0).size(), 2u);
    // A closed ring keeps its shape rather than collapsing onto its start.
    Polyline ring;
    for (int a = 0; a <= 36; ++a)
        ring.push_back({10 * std::cos(a * M_PI / 18), 10 * std::sin(a * M_PI / 18)});
    EXPECT_GE(simplify(ring, 1).size(), 5u);
}

TEST(Clip, SplitsALineThatLeavesAndComesBack) {
    const Rect r{0, 10, 0, 10};
    const auto parts = clipPolyline({{-5, 5}, {5, 5}, {15, 5}, {15, 8}, {5, 8}}, r);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (Polyline{{0, 5}, {5, 5}, {10, 5}}));
    EXPECT_EQ(parts[1], (Polyline{{10, 8}, {5, 8}}));
    EXPECT_TRUE(clipPolyline({{20, 20}, {30, 30}}, r).empty());
    // A diagonal through the box leaves its chord; one passing a corner outside leaves nothing.
    EXPECT_EQ(clipPolyline({{-1, 12}, {12, -1}}, r).size(), 1u);
    EXPECT_TRUE(clipPolyline({{-5, 8}, {2, 15}}, r).empty());
}

TEST(Stitch, JoinsArcsMeetingEndToEndInEitherDirection) {
    // Three arcs of one border, the middle one stored backwards, and an unrelated arc.
    auto out = stitch({{{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}, {{2, 0}, {3, 1}}, {{9, 9}, {8, 8}}});
    ASSERT_EQ(out.size(), 2u);
    Polyline joined = out[0].size() == 4 ? out[0] : out[1];
    if (joined.front() == Pt{3, 1}) std::reverse(joined.begin(), joined.end());
    EXPECT_EQ(joined, (Polyline{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
    // A closed ring is left alone, not chained into the arc touching it.
    out = stitch({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {-1, -1}}});
    EXPECT_EQ(out.size(), 2u);
}

}  // namespace
}  // namespace mapgen
