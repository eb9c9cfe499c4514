// What `gmt coast -M` prints, as the map generator reads it: segments of "lon lat" lines
// between ">" lines, joined where the database cut them. Every line it keeps has at least
// two points, all finite and at real latitudes.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "mapgen/gmt_source.h"

using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(mapgen_gmt) {
    auto lines = mapgen::joinNearEnds(mapgen::parseGmtSegments(std::string(bytes)), 1e-4);
    for (const auto& l : lines) {
        require(l.size() >= 2, "lines of two points or more");
        for (const auto& p : l)
            require(std::isfinite(p.x) && std::isfinite(p.y) && p.y >= -90 && p.y <= 90,
                    "points finite and at real latitudes");
    }
}
