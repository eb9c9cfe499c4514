#include "mapgen/shore_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mapgen {
namespace {

// A map made for 2-mile views near Annapolis, where a pixel is 0.0002 degrees high.
const MapSpec kSpec{"T.MAP", 38.98, 76.48, 4, "", 2};
constexpr double kPx = 0.0002;

// A shore running east across the map with bays of `bay` pixels and ripples of `ripple`,
// a point every half pixel; and an islet of `islet` pixels.
std::vector<Polyline> shore(double bay, double ripple, double islet) {
    Polyline coast;
    for (int i = -800; i <= 800; ++i) {
        const double x = i * 0.5;
        const double y = bay * std::sin(x / 20) + ripple * ((i % 2) ? 1 : -1);
        coast.push_back(
            {-76.48 + x * kPx / std::cos(38.98 * M_PI / 180) / kPixelAspect, 38.98 + y * kPx});
    }
    Polyline island;
    for (int k = 0; k <= 8; ++k)
        island.push_back({-76.46 + islet * kPx / 2 * std::cos(k * M_PI / 4) / 0.7775,
                          39.0 + islet * kPx / 2 * std::sin(k * M_PI / 4)});
    return {coast, island};
}

TEST(ShoreCheck, AMapMadeForTheViewIsWithinAPixelOfTheShore) {
    const auto ref = shore(6, 0.2, 0.5);
    const MapFile m = buildMap(kSpec, {{colour::kWater, ref, 1}}, {});
    // Ripples and the islet are finer than a pixel: the map leaves them out.
    EXPECT_LT(m.recordCount(), 400);
    const ShoreComparison c = compareShore(m, kSpec, ref, ref);
    EXPECT_GT(c.mapPoints, 20u);
    EXPECT_GT(c.referencePoints, 1000u);
    EXPECT_LE(c.mapOff, 0.25);
    EXPECT_LE(c.referenceOff, 1.05);
}

TEST(ShoreCheck, ShoresMovedOrLeftOutAreCaught) {
    const auto ref = shore(6, 0, 6);  // an islet of six pixels the map has to show
    MapFile m = buildMap(kSpec, {{colour::kWater, ref, 1}}, {});
    EXPECT_LE(compareShore(m, kSpec, ref, ref).referenceOff, 1.05);

    MapFile moved = m;
    moved.originLat += 3 * kPx;
    const ShoreComparison c = compareShore(moved, kSpec, ref, ref);
    EXPECT_NEAR(c.mapOff, 3, 0.5);
    EXPECT_GT(c.referenceOff, 2);  // three pixels, give or take the simplification
    EXPECT_LT(c.referenceOff, 4.1);

    // Without the islet's polyline (the last one) its shore is far from anything drawn.
    MapFile without = m;
    size_t last = 0;
    for (size_t i = 0; i < without.records.size(); ++i)
        if (without.records[i].x == 0) last = i;
    without.records.resize(last);
    EXPECT_GT(compareShore(without, kSpec, ref, ref).referenceOff, 2);
    EXPECT_LE(compareShore(without, kSpec, ref, ref).mapOff, 0.25);

    // Lines of other colours are not shore.
    MapFile borders = m;
    for (auto& r : borders.records)
        if (r.x == 0) r.y = colour::kBorder;
    EXPECT_EQ(compareShore(borders, kSpec, ref, ref).mapPoints, 0u);
}

}  // namespace
}  // namespace mapgen
