// The station configuration as zolt-maps reads the own position and the map list's name from
// it, and the home point of its command line: a position found is a real one, and a home
// point taken is within the ranges the area maps are made for.
#include <cmath>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_target.h"
#include "mapgen/home_point.h"

using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(zolt_maps_home) {
    const std::string text(bytes);
    const mapgen::ConfiguredHome h = mapgen::homeFromConfig(text);
    if (h.found) {
        require(std::isfinite(h.lat) && std::fabs(h.lat) <= 85, "latitude within 85");
        require(std::isfinite(h.lonE) && std::fabs(h.lonE) <= 180, "longitude within 180");
        require(h.lat != 0 || h.lonE != 0, "0, 0 is no position");
    }
    try {
        auto [lat, lon] = mapgen::parseHome(text.substr(0, 64));
        require(std::fabs(lat) <= 85 && std::fabs(lon) <= 180, "home point in range");
    } catch (const std::runtime_error&) {
    }
}
